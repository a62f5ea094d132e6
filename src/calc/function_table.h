#pragma once
// The one table of the spreadsheet functions a formula may call: for each,
// whether the helper calculates it (and with which function) or refuses
// it, and why; and how many arguments it takes. The reader refuses a
// formula and counts its arguments from its row here, and the evaluator
// runs the row's function.
#include <cstdint>
#include <span>
#include <string_view>

#include "calc/formula_value.h"

namespace qel::calc {

class CallArguments;
using FunctionImpl = Value (*)(CallArguments&);

enum class Calculator : std::uint8_t {
  // The helper's own evaluator, with `impl`.
  Helper,
  // Not calculated: the formula that calls it is left out, with `refusal`.
  Refused,
};

struct FunctionRow {
  std::string_view name;  // as a spreadsheet shows it, upper case
  Calculator by;
  std::uint8_t minArgs, maxArgs;
  FunctionImpl impl;         // Helper rows
  std::string_view refusal;  // Refused rows: why, in a warning's words
};
inline constexpr std::uint8_t kAnyArgs = 255;

// Every row, in the order of the table.
std::span<const FunctionRow> FunctionRows();
// The row of a function as a formula names it: letter case aside, and
// without the "_xlfn." or "_xlws." marks with which an .xlsx saves the
// newer ones (and "_xlfn._xlws."), or as an .ods saves those it names
// after the other spreadsheet ("COM.MICROSOFT.TEXTJOIN"). None for a name
// the table lacks.
const FunctionRow* FindFunction(std::string_view name);

// Whether the function reads its third argument (SUMIF's summed range,
// AVERAGEIF's averaged one) at the shape of its first, from the third's
// first cell, whatever the third's own shape: the cells it reaches.
bool ResizesThirdArgument(const FunctionRow& row);

}  // namespace qel::calc
