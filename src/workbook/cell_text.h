#pragma once
// How a cell reads as text: its value (as the link converts cell values, by
// the user locale) and its formula, in the model's UTF-8 (the automation
// objects give the engine its Windows-1252).
#include "workbook/sheet_model.h"

namespace qel {

// The shortest text that reads back as the same number, at most 15
// significant digits, with the decimal mark given and no grouping
// ("0.1", "-2.5", "12", "1E+20", "1.5E-07").
Text CellNumberText(double v, char decimalMark);

// The value as text: "" for an empty cell, numbers by CellNumberText,
// "True"/"False" for truth values, texts as they are, error values by name.
Text CellValueText(const CellContent& cell, char decimalMark);

// The text the sheet shows, as a copy puts it on the clipboard: truth values
// "TRUE"/"FALSE", every other value as CellValueText.
Text CellShownText(const CellContent& cell, char decimalMark);

// The formula as the workbook shows it: "" for an empty cell, "=..." for a
// formula, a constant as text (numbers with a point, truth values
// "TRUE"/"FALSE").
Text CellFormulaText(const CellContent& cell);

}  // namespace qel
