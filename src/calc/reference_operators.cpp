#include "calc/reference_operators.h"

#include <ixion/formula_function_opcode.hpp>
#include <vector>

#include "calc/token_operands.h"

namespace qel::calc {

namespace {

bool IsReference(ixion::fopcode_t op) {
  return op == ixion::fop_single_ref || op == ixion::fop_range_ref || op == ixion::fop_table_ref ||
         op == ixion::fop_named_expression;
}

bool IsNameCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         u >= 0x80;
}

bool SeveralCells(const ixion::formula_token& token, const ixion::abs_address_t& at) {
  if (token.get_opcode() != ixion::fop_range_ref) return false;
  const ixion::range_t range = token.get_range_ref();
  if (range.all_rows() || range.all_columns()) return true;
  const ixion::abs_range_t cells = range.to_abs(at);
  return !(cells.first == cells.last);
}

// The functions the calculation admits that want one value of each
// argument: a range given whole to one is read as its first cell. The
// others read a range as its cells (SUM, COUNT, ...) or are refused, each
// with its own warning.
bool WantsOneValue(const ixion::formula_token& token) {
  if (token.get_opcode() != ixion::fop_function) return false;
  switch (static_cast<ixion::formula_function_t>(token.get_uint32())) {
    case ixion::formula_function_t::func_if:
    case ixion::formula_function_t::func_int:
    case ixion::formula_function_t::func_left:
    case ixion::formula_function_t::func_len:
    case ixion::formula_function_t::func_concatenate:
    case ixion::formula_function_t::func_iserror:
    case ixion::formula_function_t::func_iserr:
    case ixion::formula_function_t::func_isna:
    case ixion::formula_function_t::func_iferror:
    case ixion::formula_function_t::func_ifna:
      return true;
    default:
      return false;
  }
}

bool NoBounds(ixion::fopcode_t) { return false; }

}  // namespace

bool JoinsReferences(const ixion::formula_tokens_t& tokens) {
  std::vector<bool> call;  // per open parenthesis: whether a function's
  ixion::fopcode_t previous = ixion::fop_unknown;
  for (const auto& token : tokens) {
    const ixion::fopcode_t op = token->get_opcode();
    if (IsReference(op) && IsReference(previous)) return true;
    if (op == ixion::fop_open) call.push_back(previous == ixion::fop_function);
    if (op == ixion::fop_close && !call.empty()) call.pop_back();
    if (op == ixion::fop_sep && (call.empty() || !call.back())) return true;
    previous = op;
  }
  return false;
}

bool IsWholeRange(const ixion::formula_tokens_t& tokens, const ixion::abs_address_t& at) {
  // Only parentheses around the one reference: all the opening ones first.
  std::size_t opened = 0;
  while (opened < tokens.size() && tokens[opened]->get_opcode() == ixion::fop_open) ++opened;
  if (tokens.size() != 2 * opened + 1 || tokens[opened]->get_opcode() != ixion::fop_range_ref) return false;
  for (std::size_t k = opened + 1; k < tokens.size(); ++k)
    if (tokens[k]->get_opcode() != ixion::fop_close) return false;
  return SeveralCells(*tokens[opened], at);
}

bool TakesRangeAsOneValue(const ixion::formula_tokens_t& tokens, const ixion::abs_address_t& at) {
  if (JoinsReferences(tokens)) return false;  // refused as such, with its own warning
  const TokenOperands operands(tokens, NoBounds);
  // The parenthesis each token stands within, the innermost (kNone: none).
  std::vector<std::size_t> within(tokens.size(), TokenOperands::kNone);
  std::vector<std::size_t> open;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k]->get_opcode() == ixion::fop_close && !open.empty() && operands.partner(k) == open.back())
      open.pop_back();
    within[k] = open.empty() ? TokenOperands::kNone : open.back();
    if (operands.opensPair(k)) open.push_back(k);
  }
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (!SeveralCells(*tokens[k], at)) continue;
    // Out through the parentheses that only enclose it.
    std::size_t from = k, to = k + 1;
    while (from > 0 && operands.enclosed(from - 1, to + 1) &&
           (from - 1 == 0 || tokens[from - 2]->get_opcode() != ixion::fop_function)) {
      --from;
      ++to;
    }
    const std::size_t call = within[from];
    if (call == TokenOperands::kNone || call == 0 || tokens[call - 1]->get_opcode() != ixion::fop_function ||
        WantsOneValue(*tokens[call - 1]))
      return true;
    bool wholeArgument = false;
    for (const auto& [first, last] : operands.arguments(call))
      if (first == from && last == to) wholeArgument = true;
    if (!wholeArgument) return true;
  }
  return false;
}

bool RefersAcrossSheets(std::string_view formula) {
  bool inText = false;
  for (std::size_t k = 0; k < formula.size(); ++k) {
    const char c = formula[k];
    if (c == '"') inText = !inText;
    if (inText || c != '!' || k == 0) continue;
    std::size_t start = k;
    if (formula[k - 1] == '\'') {
      // A quoted name, its quotes doubled inside: back to its opening quote.
      std::size_t j = k - 1;
      while (j > 0) {
        --j;
        if (formula[j] != '\'') continue;
        if (j > 0 && formula[j - 1] == '\'') {
          --j;
          continue;
        }
        break;
      }
      start = j;
    } else {
      while (start > 0 && (IsNameCharacter(formula[start - 1]) || formula[start - 1] == ':')) --start;
    }
    if (formula.substr(start, k - start).find(':') != std::string_view::npos) return true;
  }
  return false;
}

bool UsesPercent(std::string_view formula) {
  bool inText = false, inName = false;
  for (const char c : formula) {
    if (c == '"' && !inName) inText = !inText;
    if (c == '\'' && !inText) inName = !inName;  // a quoted sheet name may hold one
    if (c == '%' && !inText && !inName) return true;
  }
  return false;
}

}  // namespace qel::calc
