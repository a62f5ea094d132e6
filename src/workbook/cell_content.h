#pragma once
// What one cell of a workbook holds: its value and its formula. Its texts
// are UTF-8, whole as the file holds them; the engine takes them in its
// Windows-1252 through the automation objects (automation.h).
#include "numerics/vb_types.h"

namespace qel {

enum class CellKind { Empty, Number, Text, Boolean, Error };

struct CellContent {
  CellKind kind = CellKind::Empty;
  double number = 0;  // Number; Boolean 1 (true) or 0
  Text text;          // Text; Error: the error's name as the sheet shows it ("#DIV/0!")
  Text formula;       // "=" and the formula (A1 notation) for a formula cell, else ""
};

}  // namespace qel
