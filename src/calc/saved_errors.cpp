#include "calc/saved_errors.h"

#include <ixion/cell.hpp>
#include <ixion/formula.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/formula_tokens.hpp>
#include <algorithm>
#include <cstdint>
#include <exception>
#include <utility>

namespace qel::calc {
namespace {

using ixion::formula_error_t;

// The code of "no value available" from the library's later versions on.
constexpr auto kNotAvailable = static_cast<formula_error_t>(7);
// A cell that stands with "#REF!": the library's own #REF! marks a circle
// of references, which the calculation tells apart from the error read.
constexpr auto kReferenceRead = static_cast<formula_error_t>(8);

// As the cells stand with them; the first of a name is the one held.
constexpr std::pair<std::string_view, formula_error_t> kErrors[] = {
    {"#NULL!", formula_error_t::no_range_intersection}, {"#DIV/0!", formula_error_t::division_by_zero},
    {"#VALUE!", formula_error_t::invalid_value_type},   {"#REF!", kReferenceRead},
    {"#REF!", formula_error_t::ref_result_not_available}, {"#NAME?", formula_error_t::name_not_found},
    {"#NUM!", formula_error_t::invalid_expression},     {"#N/A", kNotAvailable},
};

// An error the library made of another it met, which has no name in the
// sheet (its general, stack or missing-result error).
bool Lost(formula_error_t e) {
  for (const auto& [shown, error] : kErrors)
    if (error == e) return false;
  return true;
}

std::optional<formula_error_t> ErrorIn(const ixion::model_context& cxt, const ixion::abs_address_t& a) {
  if (cxt.get_celltype(a) != ixion::celltype_t::formula) return std::nullopt;
  try {
    const ixion::formula_result r =
        cxt.get_formula_cell(a)->get_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
    if (r.get_type() == ixion::formula_result::result_type::error && !Lost(r.get_error())) return r.get_error();
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// The rows (or columns) of a reference that hold something: within the
// sheet's data, all of them for a whole column (or row).
std::pair<std::int32_t, std::int32_t> Within(bool whole, std::int32_t first, std::int32_t last, std::int32_t dataFirst,
                                             std::int32_t dataLast) {
  if (whole) return {dataFirst, dataLast};
  return {std::max(std::min(first, last), dataFirst), std::min(std::max(first, last), dataLast)};
}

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

namespace qel::calc {

void RestoreLostError(ixion::model_context& cxt, const ixion::abs_address_t& at, std::uint64_t& looked) {
  ixion::formula_cell* cell = cxt.get_formula_cell(at);
  if (cell == nullptr) return;
  try {
    const ixion::formula_result r = cell->get_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
    if (r.get_type() != ixion::formula_result::result_type::error || !Lost(r.get_error())) return;
  } catch (const std::exception&) {
    return;
  }
  for (const auto& token : cell->get_tokens()->get()) {
    std::optional<formula_error_t> met;
    if (++looked > kMostLookedAt) return;
    if (token->get_opcode() == ixion::fop_single_ref) {
      met = ErrorIn(cxt, token->get_single_ref().to_abs(at));
    } else if (token->get_opcode() == ixion::fop_range_ref) {
      const ixion::range_t range = token->get_range_ref();
      const ixion::abs_range_t a = range.to_abs(at);
      const ixion::sheet_t lastSheet = std::max(a.first.sheet, a.last.sheet);
      for (ixion::sheet_t s = std::min(a.first.sheet, a.last.sheet); !met && s <= lastSheet; ++s) {
        if (s < 0 || static_cast<std::size_t>(s) >= cxt.get_sheet_count()) break;
        // Only the cells that hold something: the sheet's data range.
        const ixion::abs_range_t data = cxt.get_data_range(s);
        if (!data.valid()) continue;
        const auto [r0, r1] = Within(range.all_rows(), a.first.row, a.last.row, data.first.row, data.last.row);
        const auto [c0, c1] =
            Within(range.all_columns(), a.first.column, a.last.column, data.first.column, data.last.column);
        for (std::int32_t row = r0; !met && row <= r1; ++row)
          for (std::int32_t column = c0; !met && column <= c1; ++column) {
            if (++looked > kMostLookedAt) return;
            met = ErrorIn(cxt, ixion::abs_address_t(s, row, column));
          }
      }
    }
    if (met) {
      cell->set_result_cache(ixion::formula_result(*met));
      return;
    }
  }
}

}  // namespace qel::calc
