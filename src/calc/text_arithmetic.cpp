#include "calc/text_arithmetic.h"

#include <exception>
#include <ixion/cell.hpp>
#include <ixion/formula_function_opcode.hpp>
#include <ixion/formula_result.hpp>
#include <utility>
#include <vector>

namespace qel::calc {

namespace {

using ixion::formula_function_t;

bool Arithmetic(ixion::fopcode_t op) {
  return op == ixion::fop_plus || op == ixion::fop_minus || op == ixion::fop_multiply || op == ixion::fop_divide ||
         op == ixion::fop_exponent;
}

bool HoldsText(const ixion::formula_token& token, const ixion::model_context& cxt, const ixion::abs_address_t& at) {
  if (token.get_opcode() == ixion::fop_string) return true;
  if (token.get_opcode() != ixion::fop_single_ref) return false;
  const ixion::abs_address_t a = token.get_single_ref().to_abs(at);
  switch (cxt.get_celltype(a)) {
    case ixion::celltype_t::string:
      return true;
    case ixion::celltype_t::formula:
      try {
        return cxt.get_formula_cell(a)->get_result_cache(ixion::formula_result_wait_policy_t::throw_exception).get_type() ==
               ixion::formula_result::result_type::string;
      } catch (const std::exception&) {
        return false;
      }
    default:
      return false;
  }
}

bool EndsCondition(ixion::fopcode_t op) { return op == ixion::fop_sep || op == ixion::fop_close; }

// The arguments of the call whose parenthesis opens at `open`, each from
// its first token to one past its last; none when it is not closed.
std::vector<std::pair<std::size_t, std::size_t>> Arguments(const ixion::formula_tokens_t& t, std::size_t open) {
  std::vector<std::pair<std::size_t, std::size_t>> args;
  std::size_t depth = 0, from = open + 1;
  for (std::size_t j = open; j < t.size(); ++j) {
    const ixion::fopcode_t op = t[j]->get_opcode();
    if (op == ixion::fop_open) ++depth;
    if (op == ixion::fop_close && --depth == 0) {
      if (from < j) args.emplace_back(from, j);
      return args;
    }
    if (op == ixion::fop_sep && depth == 1) {
      args.emplace_back(from, j);
      from = j + 1;
    }
  }
  return {};
}

// A number below zero a single token gives: a constant (after a sign) or a
// cell's value.
bool Negative(const ixion::formula_tokens_t& t, std::size_t from, std::size_t to, const ixion::model_context& cxt,
              const ixion::abs_address_t& at) {
  if (to - from == 2 && t[from]->get_opcode() == ixion::fop_minus && t[from + 1]->get_opcode() == ixion::fop_value)
    return t[from + 1]->get_value() > 0;
  if (to - from != 1) return false;
  if (t[from]->get_opcode() == ixion::fop_value) return t[from]->get_value() < 0;
  if (t[from]->get_opcode() != ixion::fop_single_ref) return false;
  const ixion::abs_address_t a = t[from]->get_single_ref().to_abs(at);
  return cxt.get_celltype(a) == ixion::celltype_t::numeric && cxt.get_numeric_value(a) < 0;
}

}  // namespace

std::optional<std::string> TextReadAsNumber(const ixion::formula_tokens_t& tokens, const ixion::model_context& cxt,
                                            const ixion::abs_address_t& at) {
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const ixion::formula_token& token = *tokens[k];
    if (token.get_opcode() == ixion::fop_function) {
      const auto f = static_cast<formula_function_t>(token.get_uint32());
      if (f == formula_function_t::func_true) return "TRUE";
      if (f == formula_function_t::func_false) return "FALSE";
      if (k + 1 >= tokens.size() || tokens[k + 1]->get_opcode() != ixion::fop_open) continue;
      // The numbers INT and LEFT's count take: a text read as 0, a
      // negative count as the whole text.
      const auto args = Arguments(tokens, k + 1);
      const auto number = f == formula_function_t::func_int ? 0 : f == formula_function_t::func_left ? 1 : 2;
      if (number >= 2 || args.size() <= static_cast<std::size_t>(number)) continue;
      const auto [from, to] = args[static_cast<std::size_t>(number)];
      if (to - from == 1 && HoldsText(*tokens[from], cxt, at)) return "a text read as a number";
      if (f == formula_function_t::func_left && Negative(tokens, from, to, cxt, at)) return "a negative count";
      continue;
    }
    if (!HoldsText(token, cxt, at)) continue;
    const bool afterOperator = k > 0 && Arithmetic(tokens[k - 1]->get_opcode());
    const bool beforeOperator = k + 1 < tokens.size() && Arithmetic(tokens[k + 1]->get_opcode());
    // IF( text , ...: the condition alone.
    const bool condition = k >= 2 && tokens[k - 1]->get_opcode() == ixion::fop_open &&
                           tokens[k - 2]->get_opcode() == ixion::fop_function &&
                           static_cast<formula_function_t>(tokens[k - 2]->get_uint32()) == formula_function_t::func_if &&
                           k + 1 < tokens.size() && EndsCondition(tokens[k + 1]->get_opcode());
    if (afterOperator || beforeOperator || condition) return "a text read as a number";
  }
  return std::nullopt;
}

}  // namespace qel::calc
