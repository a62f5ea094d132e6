#pragma once
// The order of a formula's operators as a spreadsheet has it, written out
// for the calculation library. The library reads "^", "*" and "/" from the
// right and as one level ("8/2/2" as 8/(2/2), "2^3*2" as 2^(3*2)), and "&"
// before "+" and "-"; a spreadsheet reads "^" before "*" and "/", both
// from the left, and "+" and "-" before "&". Parentheses are added where
// the two would differ.
#include <functional>
#include <ixion/formula_tokens.hpp>
#include <memory>
#include <utility>

namespace qel::calc {

// A new pair of parenthesis tokens.
using Parentheses = std::function<std::pair<std::unique_ptr<ixion::formula_token>,
                                            std::unique_ptr<ixion::formula_token>>()>;

// Rewrites the tokens with the parentheses that give the spreadsheet's
// order; false (the tokens then not to be calculated) when that would nest
// them deeper than `deepest`.
bool OrderOperatorsAsASpreadsheet(ixion::formula_tokens_t& tokens, const Parentheses& parentheses,
                                  std::size_t deepest);

}  // namespace qel::calc
