#include "numerics/vb_error.h"

#include <cmath>
#include <limits>

#include "numerics/vb_types.h"

namespace qel {

VbError SubscriptError() { return VbError(err::SubscriptOutOfRange, "Subscript out of range"); }
VbError OverflowError() { return VbError(err::Overflow, "Overflow"); }
VbError OutOfMemoryError() { return VbError(err::OutOfMemory, "Out of memory"); }
VbError DivisionByZeroError() { return VbError(err::DivisionByZero, "Division by zero"); }
VbError TypeMismatchError() { return VbError(err::TypeMismatch, "Type mismatch"); }
VbError InvalidProcedureCallError() {
  return VbError(err::InvalidProcedureCall, "Invalid procedure call or argument");
}

bool IsSubscriptError(const std::exception& e) {
  return std::string(e.what()).find("ubsc") != std::string::npos;
}

namespace {
double RoundHalfEven(double v) {
  if (!std::isfinite(v)) throw OverflowError();
  return std::nearbyint(v);  // default rounding mode: to nearest, ties to even
}
}  // namespace

Integer CInt(double v) {
  double r = RoundHalfEven(v);
  if (r < -32768.0 || r > 32767.0) throw OverflowError();
  return static_cast<Integer>(r);
}

Long CLng(double v) {
  double r = RoundHalfEven(v);
  if (r < -2147483648.0 || r > 2147483647.0) throw OverflowError();
  return static_cast<Long>(r);
}

Single CSng(double v) {
  // Converting a finite double beyond the float range is undefined behaviour
  // in C++, and would give an infinity the formatters cannot write.
  if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
    throw OverflowError();
  }
  return static_cast<Single>(v);
}

}  // namespace qel
