#include "calc/saved_errors.h"

#include <ixion/cell.hpp>
#include <ixion/formula.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/formula_tokens.hpp>
#include <utility>

namespace qel::calc {
namespace {

using ixion::formula_error_t;

// The code of "no value available" from the library's later versions on.
constexpr auto kNotAvailable = static_cast<formula_error_t>(7);

constexpr std::pair<std::string_view, formula_error_t> kErrors[] = {
    {"#NULL!", formula_error_t::no_range_intersection}, {"#DIV/0!", formula_error_t::division_by_zero},
    {"#VALUE!", formula_error_t::invalid_value_type},   {"#REF!", formula_error_t::ref_result_not_available},
    {"#NAME?", formula_error_t::name_not_found},        {"#NUM!", formula_error_t::invalid_expression},
    {"#N/A", kNotAvailable},
};

}  // namespace

std::optional<formula_error_t> SavedError(std::string_view name) {
  for (const auto& [shown, error] : kErrors)
    if (shown == name) return error;
  return std::nullopt;
}

std::string ErrorName(formula_error_t error) {
  for (const auto& [shown, e] : kErrors)
    if (e == error) return std::string(shown);
  return std::string(ixion::get_formula_error_name(error));
}

void HoldError(ixion::model_context& cxt, const ixion::abs_address_t& at, formula_error_t error) {
  // Tokens that make an error of their own, should anything calculate it.
  ixion::formula_tokens_store_ptr_t tokens = ixion::formula_tokens_store::create();
  tokens->get() = ixion::create_formula_error_tokens(cxt, ErrorName(error), "a cell that stands with an error");
  ixion::formula_cell* cell = cxt.set_formula_cell(at, tokens, ixion::formula_result(error));
  // Without the mark, a formula that reads it would take it for part of a
  // circle of references and read #REF!.
  cell->check_circular(cxt, at);
}

}  // namespace qel::calc
