#pragma once
// Material cells of the model lines ("Al|Cu") and the look-up of a material
// in the materials list.
#include "numerics/user_port.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// Splits a list at its first separator ("|", or ";", "%", "$", "@"): first
// gets the trimmed item before it, rest the trimmed remainder ("" without a
// separator). first may be the same variable as text.
void ParseCellList(const Text& text, Text& first, Text& rest);

// The box's text for a material the list lacks, before the material's name.
inline constexpr const char* kMaterialNotFound =
    "Database wrong: material not found. Note in case of 2 materials, please separate with a pipe | ";

// The first i in 1..count whose name equals name, both trimmed and
// upper-cased; -1 when none. Shows nothing.
int MaterialIndex(const VbArray<Text, 1>& names, int count, const Text& name);

// index receives MaterialIndex; -1 when none, after a critical box and the
// abort prompt.
void FindMaterial(UserPort& port, const VbArray<Text, 1>& names, int count, const Text& name, int& index);

}  // namespace qel
