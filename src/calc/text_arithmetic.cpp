#include "calc/text_arithmetic.h"

#include <exception>
#include <ixion/cell.hpp>
#include <ixion/formula_function_opcode.hpp>
#include <ixion/formula_result.hpp>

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

}  // namespace

std::optional<std::string> TextReadAsNumber(const ixion::formula_tokens_t& tokens, const ixion::model_context& cxt,
                                            const ixion::abs_address_t& at) {
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const ixion::formula_token& token = *tokens[k];
    if (token.get_opcode() == ixion::fop_function) {
      const auto f = static_cast<formula_function_t>(token.get_uint32());
      if (f == formula_function_t::func_true) return "TRUE";
      if (f == formula_function_t::func_false) return "FALSE";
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
