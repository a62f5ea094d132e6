#include "calc/error_functions.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <ixion/cell.hpp>
#include <ixion/formula.hpp>
#include <ixion/formula_function_opcode.hpp>
#include <ixion/formula_opcode.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/formula_tokens.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "calc/saved_errors.h"
#include "calc/token_operands.h"

namespace qel::calc {
namespace {

using ixion::formula_function_t;
using ixion::formula_tokens_t;

bool LooksAtErrors(const ixion::formula_token& t) {
  if (t.get_opcode() != ixion::fop_function) return false;
  switch (static_cast<formula_function_t>(t.get_uint32())) {
    case formula_function_t::func_iserror:
    case formula_function_t::func_iserr:
    case formula_function_t::func_isna:
    case formula_function_t::func_iferror:
    case formula_function_t::func_ifna:
    case formula_function_t::func_if:
      return true;
    default:
      return false;
  }
}

bool EndsArgument(ixion::fopcode_t op) { return op == ixion::fop_sep; }

// A call: its function's token, and its arguments' tokens as [first, end).
struct Call {
  std::size_t function = 0, close = 0;
  std::vector<std::pair<std::size_t, std::size_t>> arguments;
};

// The call whose function's token is at `f`, if its parentheses close.
std::optional<Call> CallAt(const formula_tokens_t& tokens, std::size_t f) {
  if (f + 1 >= tokens.size()) return std::nullopt;
  const TokenOperands operands(tokens, EndsArgument);
  if (!operands.opensPair(f + 1)) return std::nullopt;
  return Call{f, operands.partner(f + 1), operands.arguments(f + 1)};
}

// What the library makes of tokens at the cell: its result, or none when
// it cannot work them out. The cell's own tokens stand again after.
std::optional<ixion::formula_result> WorkOut(ixion::model_context& cxt, const ixion::abs_address_t& at,
                                             ixion::formula_cell& cell, formula_tokens_t& tokens,
                                             std::uint64_t& looked) {
  formula_tokens_t& own = cell.get_tokens()->get();
  std::swap(own, tokens);
  std::optional<ixion::formula_result> result;
  try {
    ixion::calculate_sorted_cells(cxt, {ixion::abs_range_t(at)}, 0);
    RestoreLostError(cxt, at, looked);
    result = cell.get_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
  } catch (const std::exception&) {
  }
  std::swap(own, tokens);
  cell.reset();
  return result;
}

void Move(formula_tokens_t& from, std::size_t first, std::size_t end, formula_tokens_t& to) {
  for (std::size_t k = first; k < end; ++k) to.push_back(std::move(from[k]));
}

}  // namespace

void ReduceErrorCalls(ixion::model_context& cxt, const ixion::abs_address_t& at,
                      const ixion::formula_name_resolver& resolver, std::uint64_t& looked) {
  ixion::formula_cell* cell = cxt.get_formula_cell(at);
  if (cell == nullptr) return;
  for (;;) {
    formula_tokens_t& tokens = cell->get_tokens()->get();
    // The last call of them has none of them inside it.
    std::size_t f = tokens.size();
    while (f > 0 && !LooksAtErrors(*tokens[f - 1])) --f;
    if (f == 0) return;
    const std::optional<Call> call = CallAt(tokens, f - 1);
    const auto function = static_cast<formula_function_t>(tokens[f - 1]->get_uint32());
    const bool branches = function == formula_function_t::func_if;
    const bool chooses = function == formula_function_t::func_iferror || function == formula_function_t::func_ifna;
    if (!call) return;
    const std::size_t arguments = call->arguments.size();
    if (branches ? arguments < 2 || arguments > 3 : arguments != (chooses ? 2u : 1u)) return;
    const auto [first, end] = call->arguments[0];
    if (first == end) return;

    formula_tokens_t all;
    std::swap(all, tokens);
    formula_tokens_t argument;
    Move(all, first, end, argument);
    // The formula as it stood, for a call left to the library.
    const auto putBack = [&, first = first, end = end] {
      for (std::size_t k = first; k < end; ++k) all[k] = std::move(argument[k - first]);
      std::swap(all, cell->get_tokens()->get());
    };
    const std::optional<ixion::formula_result> value = WorkOut(cxt, at, *cell, argument, looked);
    if (!value) {
      putBack();
      return;
    }
    const bool error = value->get_type() == ixion::formula_result::result_type::error;
    const bool notAvailable = error && ErrorName(value->get_error()) == "#N/A";
    // A condition of text (or a matrix) is the library's to judge, as it stands.
    if (branches && !error && value->get_type() != ixion::formula_result::result_type::value) {
      putBack();
      return;
    }
    formula_tokens_t replaced;
    Move(all, 0, call->function, replaced);
    if (branches && !error && value->get_value() == 0 && arguments == 2) {
      // No branch for a false condition: FALSE, a truth value as 0.
      formula_tokens_t constant = ixion::parse_formula_string(cxt, at, resolver, "0");
      replaced.push_back(std::move(constant[0]));
    } else if (branches || chooses) {
      // The argument chosen, alone: the library works out only that one,
      // as a spreadsheet does (its IF works out both branches, and an
      // error in the one not taken spoils the result).
      formula_tokens_t parentheses = ixion::parse_formula_string(cxt, at, resolver, "(0)");
      replaced.push_back(std::move(parentheses[0]));
      std::size_t chosen = 0;
      if (branches && !error) chosen = value->get_value() != 0 ? 1 : 2;
      if (function == formula_function_t::func_iferror && error) chosen = 1;
      if (function == formula_function_t::func_ifna && notAvailable) chosen = 1;
      if (chosen == 0 && value->get_type() == ixion::formula_result::result_type::value &&
          std::isfinite(value->get_value())) {
        // Its number as worked out, not worked out again.
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", value->get_value());
        for (auto& t : ixion::parse_formula_string(cxt, at, resolver, text)) replaced.push_back(std::move(t));
      } else if (chosen == 0)
        Move(argument, 0, argument.size(), replaced);
      else
        Move(all, call->arguments[chosen].first, call->arguments[chosen].second, replaced);
      replaced.push_back(std::move(parentheses[2]));
    } else {
      bool truth = error;
      if (function == formula_function_t::func_iserr) truth = error && !notAvailable;
      if (function == formula_function_t::func_isna) truth = notAvailable;
      formula_tokens_t constant = ixion::parse_formula_string(cxt, at, resolver, truth ? "1" : "0");
      replaced.push_back(std::move(constant[0]));
    }
    Move(all, call->close + 1, all.size(), replaced);
    std::swap(replaced, cell->get_tokens()->get());
  }
}

}  // namespace qel::calc
