#pragma once
// Calls of SUM, COUNT, COUNTA, MAX, MIN and AVERAGE whose arguments are each
// a reference or a number, worked out from the cells' values as a
// spreadsheet does. The calculation library throws on whole rows and
// columns in COUNTA, gives no value for MAX and MIN over a range, divides
// AVERAGE by the cells of a range whether they hold a number or not, and
// does not implement COUNT: each such call is replaced by its value before
// the library calculates the formula.
#include <cstdint>
#include <functional>
#include <ixion/formula_tokens.hpp>
#include <ixion/model_context.hpp>
#include <ixion/types.hpp>
#include <memory>
#include <optional>
#include <string>

#include "calc/formula_reach.h"

namespace qel::calc {

// What a call works out to: a number, or an error value.
struct AggregateValue {
  double number = 0;
  std::optional<ixion::formula_error_t> error;
};

// A token that reads the value (the model places it in a cell of its own).
using ValueToken = std::function<std::unique_ptr<ixion::formula_token>(const AggregateValue&)>;

// Replaces, innermost first, every such call in `tokens` (read from `at`)
// by a token of its value; the cells read are those of the workbook
// (`cells`), their values as the model holds them, the formulas among them
// calculated before. Gives the function of a call left with a reference
// that the library would misread (one of them whose argument is an
// expression, or a whole row or column outside them), when there is one;
// the tokens are then not to be calculated.
std::optional<std::string> ReduceAggregateCalls(ixion::formula_tokens_t& tokens, const ixion::model_context& cxt,
                                                const ixion::abs_address_t& at, const CellBounds& cells,
                                                const ValueToken& valueToken);

// Whether the tokens call any of these functions.
bool CallsAggregate(const ixion::formula_tokens_t& tokens);

}  // namespace qel::calc
