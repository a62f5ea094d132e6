#pragma once
// The criteria of SUMIF and COUNTIF as a spreadsheet reads them: a number
// or truth value (equal), or a text with an operator before it (">2",
// "<>x", "=abc", "<=1E-3"), equal letter case aside and with the wildcards
// * and ? (~ taking the next as it is), "" for empty cells, "<>" for
// cells that are not.
#include <cstdint>
#include <optional>
#include <string>

#include "calc/formula_value.h"

namespace qel::calc {

class Criterion {
 public:
  // `truthValuesAreNumbers`: a truth value is the number 1 or 0 (an .ods).
  Criterion(const Value& criterion, bool truthValuesAreNumbers);
  // Whether a cell's value matches; Empty for an empty cell.
  bool matches(const Value& cell) const;

 private:
  enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
  Op op_ = Op::Equal;
  std::optional<double> number_;  // the operand read as a number
  std::optional<bool> truth_;     // a truth value given as the criterion (.xlsx)
  std::string text_;              // the operand as text
  bool wildcards_ = false;
  std::optional<ErrorValue> error_;  // an error's name ("#N/A")
  bool fromText_ = false;  // the operand was written as text ("2" matches the text "2" too)
  bool truthValuesAreNumbers_;
};

// Whether a text matches a pattern with * and ? (and ~), letter case aside.
bool WildcardMatch(const std::string& pattern, const std::string& text);

}  // namespace qel::calc
