#pragma once
// A small stand-in for the spreadsheet-style Variant: empty, a number (with
// the width it was made with, which decides its text form) or a text.
// Empty reads as 0 and as "".
#include <variant>

#include "numerics/vb_types.h"

namespace qel {

enum class NumberKind { Integer, Long, Single, Double, Boolean };

class Variant {
 public:
  Variant() = default;
  // Implicit, as a Variant takes any value assigned to it.
  Variant(double v) : value_(NumberValue{v, NumberKind::Double}) {}
  Variant(float v) : value_(NumberValue{v, NumberKind::Single}) {}
  Variant(int v) : value_(NumberValue{static_cast<double>(v), NumberKind::Long}) {}
  Variant(Integer v) : value_(NumberValue{static_cast<double>(v), NumberKind::Integer}) {}
  Variant(bool v) : value_(NumberValue{v ? -1.0 : 0.0, NumberKind::Boolean}) {}
  Variant(const Text& t) : value_(t) {}
  Variant(const char* t) : value_(Text(t)) {}
  // A Single kind holds v as a Single: the overflow error when v is beyond
  // the Single range.
  static Variant MakeNumber(double v, NumberKind kind);

  bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
  bool isNumber() const { return std::holds_alternative<NumberValue>(value_); }
  bool isText() const { return std::holds_alternative<Text>(value_); }
  // The width of a number; Double for empty and texts.
  NumberKind numberKind() const;

  // Number value: empty is 0; a text is read as a plain number with a point
  // (blanks round it allowed), and a text that is no number raises the
  // type-mismatch error.
  double toDouble() const;
  // Text value: empty is "", a number its general text form ("True"/"False"
  // for a truth value), a text itself.
  Text toText() const;

  // Numbers compare by value, texts by bytes; empty equals 0 and "".
  friend bool operator==(const Variant& a, const Variant& b);

 private:
  struct NumberValue {
    double v;
    NumberKind kind;
  };
  std::variant<std::monostate, NumberValue, Text> value_;
};

}  // namespace qel
