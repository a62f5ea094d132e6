#pragma once
// The error values cells stand with, in the formula model. The library
// holds an error only as a formula's result, so a cell that stands with an
// error is a formula cell given that result and marked as referring to
// nothing: never calculated itself, a formula that reads it reads the
// error, as from any formula that failed. This library version has no
// error for "#N/A": it is held as the code later versions give it, which
// this one passes on like any other and names here; "#REF!" is held as a
// code of its own, apart from the library's, which marks a circle.
#include <cstdint>
#include <ixion/address.hpp>
#include <ixion/model_context.hpp>
#include <ixion/types.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace qel::calc {

// The error a cell shows as `name` ("#DIV/0!"), if it is one of the
// sheet's errors (kCalcErrorNames).
std::optional<ixion::formula_error_t> SavedError(std::string_view name);
// The name of an error result as the sheet shows it, "#N/A" included.
std::string ErrorName(ixion::formula_error_t error);
// The cell stands with the error.
void HoldError(ixion::model_context& cxt, const ixion::abs_address_t& at, ixion::formula_error_t error);

// The library loses an error's kind where an operator (+, -, a comparison)
// or MAX meets it: the formula reads an error of the library's own, which
// the sheet has no name for. A spreadsheet gives the error the formula met
// first. So a formula just calculated at `at` that reads such an error
// takes the first error among the cells it refers to (in the order of its
// references, a range's cells row by row), if any; those are calculated
// before it. `looked` counts the cells looked at over a calculation: beyond
// kMostLookedAt no error is named again.
inline constexpr std::uint64_t kMostLookedAt = std::uint64_t{1} << 22;
void RestoreLostError(ixion::model_context& cxt, const ixion::abs_address_t& at, std::uint64_t& looked);

}  // namespace qel::calc
