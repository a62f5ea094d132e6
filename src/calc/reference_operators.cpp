#include "calc/reference_operators.h"

#include <vector>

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
  const ixion::range_t range = tokens[opened]->get_range_ref();
  if (range.all_rows() || range.all_columns()) return true;
  const ixion::abs_range_t cells = range.to_abs(at);
  return !(cells.first == cells.last);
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
