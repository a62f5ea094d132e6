#pragma once
// A value as a spreadsheet's formula sees it: nothing (an empty cell), a
// number, a text (UTF-8, whole), a truth value, one of the sheet's error
// values, or a reference to a rectangle of cells (the argument of a
// function that reads ranges).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "calc_contract/cell_range.h"

namespace qel::calc {

enum class ErrorValue : std::uint8_t { Null, Div0, Value, Ref, Name, Num, NA };
inline constexpr int kErrorValues = 7;

// "#DIV/0!" for Div0, as the sheet shows it.
std::string_view ErrorText(ErrorValue e);
// The error a cell shows as that text, if it is one.
std::optional<ErrorValue> ErrorNamed(std::string_view text);
// What brings the error about, in a warning's words.
std::string_view ErrorCauseOf(ErrorValue e);

using calc_contract::CellRange;

struct Value {
  enum class Kind : std::uint8_t { Empty, Number, Text, Boolean, Error, Range };
  Kind kind = Kind::Empty;
  // A Number 0 that is a formula's read of an empty cell, where the
  // workbook's spreadsheet keeps it empty (SpreadsheetRules::emptyReadsStayEmpty).
  bool emptyRead = false;
  double number = 0;  // Number; Boolean 1 or 0
  ErrorValue error = ErrorValue::Value;
  std::string text;   // Text
  CellRange range;    // Range

  static Value Of(double x) { return Made(Kind::Number, x); }
  static Value Text(std::string t) {
    Value v = Made(Kind::Text, 0);
    v.text = std::move(t);
    return v;
  }
  static Value Bool(bool b) { return Made(Kind::Boolean, b ? 1.0 : 0.0); }
  static Value Error(ErrorValue e) {
    Value v = Made(Kind::Error, 0);
    v.error = e;
    return v;
  }
  static Value Reference(const CellRange& r) {
    Value v = Made(Kind::Range, 0);
    v.range = r;
    return v;
  }
  static Value Made(Kind k, double x) {
    Value v;
    v.kind = k;
    v.number = x;
    return v;
  }
  bool isError() const { return kind == Kind::Error; }
};

}  // namespace qel::calc
