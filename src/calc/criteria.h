#pragma once
// The criteria of SUMIF and COUNTIF as a spreadsheet reads them: a number
// or truth value (equal), or a text with an operator before it (">2",
// "<>x", "=abc", "<=1E-3"), equal letter case aside and with the wildcards
// * and ? (~ taking the next as it is). "" takes empty cells and empty
// texts, "=" empty cells alone, "<>" every cell that is not empty.
#include <cstdint>
#include <optional>
#include <string>

#include "calc/formula_value.h"
#include "calc/spreadsheet_rules.h"

namespace qel::calc {

class Criterion {
 public:
  // By the workbook's rules: a truth value the number 1 or 0, and patterns
  // matched against numbers too, where its spreadsheet has them so; else
  // truth values match truth values alone and patterns texts alone.
  Criterion(const Value& criterion, const SpreadsheetRules& rules);
  // Whether a cell's value matches; Empty for an empty cell.
  bool matches(const Value& cell) const;

  // An equality without wildcards ("abc", "=12", 12, TRUE): a cell that
  // matches holds a number equal to number() within its last bits, a text
  // equal to text() letter case aside, or a truth value. What an index of
  // a range looks up.
  bool plainEquality() const;
  const std::optional<double>& number() const { return number_; }
  const std::string& text() const { return text_; }

 private:
  enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
  bool equalMatch(const Value& cell) const;  // as if the operator were =
  bool outcome(int comparison) const;
  Op op_ = Op::Equal;
  std::optional<double> number_;  // the operand read as a number
  std::optional<bool> truth_;     // a truth value sought, where it is no number
  std::string text_;              // the operand as text
  bool wildcards_ = false;
  std::optional<ErrorValue> error_;  // an error's name ("#N/A")
  bool fromText_ = false;            // the operand was written as text
  bool operatorWritten_ = false;     // "=" before an empty operand: empty cells alone
  bool truthValuesAreNumbers_;
  bool patternsMatchNumbers_;
};

// Whether a text matches a pattern with * and ? (and ~), letter case aside.
bool WildcardMatch(const std::string& pattern, const std::string& text);

}  // namespace qel::calc
