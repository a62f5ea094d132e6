#pragma once
// A defined name of a workbook: a name its formulas may use for a cell, a
// range, a constant or a formula. Its name and formula are UTF-8: names
// that differ only in characters Windows-1252 lacks stay two.
#include <cstddef>
#include <optional>

#include "numerics/vb_types.h"

namespace qel {

struct DefinedName {
  Text name;
  // The sheet whose formulas see it (it hides a workbook's name of the
  // same spelling there); none: the formulas of every sheet.
  std::optional<std::size_t> sheet;
  // The cell its relative references count from.
  std::size_t baseSheet = 0;
  Long baseRow = 1, baseColumn = 1;
  Text formula;  // what it stands for, in A1 notation, without "="
};

}  // namespace qel
