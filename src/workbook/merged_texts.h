#pragma once
// Two different texts of a workbook that the engine would read as one: in
// Windows-1252 each character the code page lacks reads "?", so "Mat-α" and
// "Mat-β" both read "Mat-?", and a run that looks materials, species or
// thrusters up by name would take the two for one. The engine compares names
// without the blanks around them and without letter case, and so are texts
// compared here.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "calc_contract/cell_place.h"
#include "workbook/sheet_model.h"

namespace qel::wbfile {

using calc_contract::CellPlace;

struct MergedText {
  CellPlace at;
  std::string text;  // UTF-8, whole
};
// Two cells whose texts differ and read the same in Windows-1252, the first
// met first.
struct MergedTexts {
  MergedText first, second;
};

// A rectangle of a sheet's cells, rows and columns from 1.
struct CellArea {
  Long row1, column1, row2, column2;
};

// The first two cells of the sheet within the areas (a cell two areas share
// counted once) whose texts merge; none when every text keeps its own.
std::optional<MergedTexts> FirstMergedWithin(const SheetModel& sheet, std::size_t sheetIndex,
                                             const std::vector<CellArea>& areas);

// The warning on the texts of the whole workbook that merge, once per read,
// naming the first two cells and their texts and counting the other cells
// whose text merges with one met before.
void WarnMergedTexts(WorkbookModel& model);

// "cells B5 and N12 of sheet S hold different texts, "Mat-α" (U+03B1) and
// "Mat-β" (U+03B2), that both read "Mat-?" in Windows-1252", UTF-8.
std::string MergedTextsSentence(const WorkbookModel& model, const MergedTexts& merged);

}  // namespace qel::wbfile
