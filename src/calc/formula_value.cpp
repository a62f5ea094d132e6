#include "calc/formula_value.h"

#include <iterator>

#include "calc_contract/calc_protocol.h"

namespace qel::calc {
namespace {

using calc_contract::kCalcErrorNames;

// The names are the contract's, in the order of ErrorValue.
static_assert(std::size(kCalcErrorNames) == kErrorValues);

// What brings each error about, in the order of ErrorValue.
constexpr std::string_view kCauses[] = {
    "references that do not meet",
    "a division by zero",
    "a value of the wrong kind",
    "a reference to no cell",
    "a name the calculation does not know",
    "a number beyond those calculated",
    "a value not available",
};
static_assert(std::size(kCauses) == kErrorValues);

}  // namespace

std::string_view ErrorText(ErrorValue e) { return kCalcErrorNames[static_cast<std::size_t>(e)]; }

std::string_view ErrorCauseOf(ErrorValue e) { return kCauses[static_cast<std::size_t>(e)]; }

std::optional<ErrorValue> ErrorNamed(std::string_view text) {
  for (std::size_t k = 0; k < std::size(kCalcErrorNames); ++k)
    if (kCalcErrorNames[k] == text) return static_cast<ErrorValue>(k);
  return std::nullopt;
}

}  // namespace qel::calc
