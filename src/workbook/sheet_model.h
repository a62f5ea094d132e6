#pragma once
// A workbook held in memory: its sheets, their cells and the cell the user
// left active on each. The link reads and writes only this copy; the file it
// came from is never written.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calc_contract/calc_bounds.h"
#include "numerics/vb_types.h"

namespace qel {

enum class CellKind { Empty, Number, Text, Boolean, Error };

struct CellContent {
  CellKind kind = CellKind::Empty;
  double number = 0;  // Number; Boolean 1 (true) or 0
  Text text;          // Text; Error: the error's name as the sheet shows it ("#DIV/0!")
  Text formula;       // "=" and the formula (A1 notation) for a formula cell, else ""
};

struct SheetModel {
  Text name;
  // Row-major order, rows and columns from 1: the order in which Find walks.
  std::map<std::pair<Long, Long>, CellContent> cells;
  Long activeRow = 1;
  Long activeColumn = 1;

  // Nothing for an empty cell.
  const CellContent* find(Long row, Long column) const;
  // Stores the content; an empty content without formula removes the cell.
  void put(Long row, Long column, CellContent content);
};

struct WorkbookModel {
  std::filesystem::path file;
  std::vector<SheetModel> sheets;
  std::size_t activeSheet = 0;
  // What the reader left out of the file, for the warning log (UTF-8).
  std::vector<std::string> warnings;
};

}  // namespace qel
