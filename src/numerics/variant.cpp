#include "numerics/variant.h"

#include <cerrno>
#include <cstdlib>

#include "numerics/general_format.h"
#include "numerics/vb_error.h"

namespace qel {

Variant Variant::MakeNumber(double v, NumberKind kind) {
  Variant r;
  // A Single holds only what a Single can hold.
  r.value_ = NumberValue{kind == NumberKind::Single ? static_cast<double>(CSng(v)) : v, kind};
  return r;
}

NumberKind Variant::numberKind() const {
  if (const auto* n = std::get_if<NumberValue>(&value_)) return n->kind;
  return NumberKind::Double;
}

double Variant::toDouble() const {
  if (const auto* n = std::get_if<NumberValue>(&value_)) return n->v;
  if (const auto* t = std::get_if<Text>(&value_)) {
    std::size_t b = t->find_first_not_of(' ');
    std::size_t e = t->find_last_not_of(' ');
    if (b == Text::npos) throw TypeMismatchError();
    Text s = t->substr(b, e - b + 1);
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) throw TypeMismatchError();
    if (errno == ERANGE && (v > 1 || v < -1)) throw OverflowError();
    return v;
  }
  return 0.0;
}

Text Variant::toText() const {
  if (const auto* n = std::get_if<NumberValue>(&value_)) {
    if (n->kind == NumberKind::Boolean) return n->v != 0 ? "True" : "False";
    return GeneralNumberText(n->v, n->kind == NumberKind::Single);
  }
  if (const auto* t = std::get_if<Text>(&value_)) return *t;
  return Text();
}

bool operator==(const Variant& a, const Variant& b) {
  if (a.isText() && b.isText()) return a.toText() == b.toText();
  if (a.isText() || b.isText()) {
    const Variant& t = a.isText() ? a : b;
    const Variant& o = a.isText() ? b : a;
    if (o.isEmpty()) return t.toText().empty();
    return t.toText() == o.toText();
  }
  return a.toDouble() == b.toDouble();
}

}  // namespace qel
