#pragma once
// The primitive text of a model line: "name type [size v...]
// [cells Nx Ny] terms...", e.g. "MyBeam cyl size 1  3.5    5 cells 32   32  T -2   0  -0.8".
#include "engine/geometry/geometry_tables.h"
#include "numerics/library_state.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// Reads the line text in modelTable(row, column): stores the user name
// into primNames(row) and writes into spec the type keyword (upper case), the
// size values its type reads, the cell counts and the remaining terms (lower
// case), with the words the sizes and the counts were read from (sizeWords,
// countWords). Values the type does not read keep what spec held. A line text
// with no blank after the name or after the type raises the invalid-argument
// error (number 5); the name is stored when it could be cut.
void ParsePrimSpecification(Env& env, const VbArray<Text, 2>& modelTable, Long row, Long column,
                            VbArray<Text, 1>& primNames, ParsedSpec& spec);

// What follows the type keyword (sizes, counts and terms as written),
// trimmed; "" when the text cannot be cut after the name and the type.
Text PrimSpecificationAfterType(const VbArray<Text, 2>& modelTable, Long row, Long column);

// The type keyword alone, trimmed and in upper case; the same error as above.
Text GetPrimTypeKeyword(const VbArray<Text, 2>& modelTable, Long row, Long column);

}  // namespace qel
