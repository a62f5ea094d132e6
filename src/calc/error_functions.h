#pragma once
// The functions that look at an error value, which the calculation library
// does not implement (ISERROR, ISERR, ISNA, IFERROR, IFNA), and IF, whose
// branch not taken spoils the library's result with its error. Before the
// library calculates a formula, each call of them, innermost first, is
// replaced by what it makes of its first argument, which the library works
// out at the formula's own cell (the cells it reads are calculated before
// the formula): a truth value (1 or 0), or the argument chosen in
// parentheses (an IF's condition that is an error stands for the call).
#include <cstdint>
#include <ixion/address.hpp>
#include <ixion/formula_name_resolver.hpp>
#include <ixion/model_context.hpp>

namespace qel::calc {

// The calls replaced in the formula at `at`; where an argument cannot be
// worked out, the calls left stand and the library refuses the formula.
// `looked` is RestoreLostError's count (saved_errors.h).
void ReduceErrorCalls(ixion::model_context& cxt, const ixion::abs_address_t& at,
                      const ixion::formula_name_resolver& resolver, std::uint64_t& looked);

}  // namespace qel::calc
