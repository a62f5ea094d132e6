#pragma once
// The one table of the spreadsheet functions a formula may call: for each,
// who calculates it, how many arguments it takes and of which kinds, and
// what bounds the cost of its result. Every treatment of a function (its
// refusal, its reach, the texts it joins, which evaluator runs it) is
// decided from its row here, and nowhere else.
#include <cstdint>
#include <span>
#include <string_view>

#include "calc/formula_value.h"

namespace qel::calc {

class CallArguments;
using FunctionImpl = Value (*)(CallArguments&);

enum class Calculator : std::uint8_t {
  // The helper's own evaluator.
  Helper,
  // The calculation library, within a formula it is given whole (one of
  // numbers alone: library_formulas.h); the helper's own evaluator where
  // the formula is the helper's.
  Library,
  // Not calculated: the formula that calls it is left out, with `refusal`.
  Refused,
};

// What bounds the cost of the function's result (pending formula bounds).
enum class ResultCost : std::uint8_t {
  Constant,    // a number, a truth value or a text of bounded length
  Reach,       // reads the cells its references reach (counted as the reach)
  Join,        // joins texts: its arguments' lengths together
  ResultText,  // passes on a text of one of its arguments
};

// Argument kinds, one letter a position (the last one repeated for the
// rest): 'v' one value (a one-cell reference read as its value), 'r' a
// reference, 'a' a value or a reference whose cells are read, 'l' a value
// evaluated only when the function asks for it (IF's branches).
struct FunctionRow {
  std::string_view name;  // as a spreadsheet shows it, upper case
  Calculator by;
  std::uint8_t minArgs, maxArgs;
  std::string_view argKinds;
  ResultCost cost;
  FunctionImpl impl;          // Helper and Library rows
  std::string_view refusal;   // Refused rows: why, in a warning's words
  char argKind(std::size_t i) const {
    return argKinds.empty() ? 'v' : argKinds[i < argKinds.size() ? i : argKinds.size() - 1];
  }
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

}  // namespace qel::calc
