#include "calc/formula_value.h"

#include <array>

namespace qel::calc {
namespace {

struct ErrorWords {
  std::string_view text, cause;
};
// In the order of ErrorValue.
constexpr std::array<ErrorWords, kErrorValues> kErrors{{
    {"#NULL!", "references that do not meet"},
    {"#DIV/0!", "a division by zero"},
    {"#VALUE!", "a value of the wrong kind"},
    {"#REF!", "a reference to no cell"},
    {"#NAME?", "a name the calculation does not know"},
    {"#NUM!", "a number beyond those calculated"},
    {"#N/A", "a value not available"},
}};

}  // namespace

std::string_view ErrorText(ErrorValue e) { return kErrors[static_cast<std::size_t>(e)].text; }

std::string_view ErrorCauseOf(ErrorValue e) { return kErrors[static_cast<std::size_t>(e)].cause; }

std::optional<ErrorValue> ErrorNamed(std::string_view text) {
  for (std::size_t k = 0; k < kErrors.size(); ++k)
    if (kErrors[k].text == text) return static_cast<ErrorValue>(k);
  return std::nullopt;
}

}  // namespace qel::calc
