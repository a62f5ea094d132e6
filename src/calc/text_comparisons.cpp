#include "calc/text_comparisons.h"

#include <exception>
#include <ixion/cell.hpp>
#include <ixion/formula_result.hpp>
#include <optional>
#include <string>

#include "numerics/vb_text.h"

namespace qel::calc {

namespace {

bool Comparison(ixion::fopcode_t op) {
  return op == ixion::fop_equal || op == ixion::fop_not_equal || op == ixion::fop_less ||
         op == ixion::fop_greater || op == ixion::fop_less_equal || op == ixion::fop_greater_equal;
}

// The text a token stands for when it is a text constant or a cell that
// holds a text.
std::optional<std::string> TextOf(const ixion::formula_token& token, const ixion::model_context& cxt,
                                  const ixion::abs_address_t& at) {
  if (token.get_opcode() == ixion::fop_string) {
    const std::string* s = cxt.get_string(token.get_uint32());
    return s != nullptr ? std::optional<std::string>(*s) : std::nullopt;
  }
  if (token.get_opcode() != ixion::fop_single_ref) return std::nullopt;
  const ixion::abs_address_t a = token.get_single_ref().to_abs(at);
  switch (cxt.get_celltype(a)) {
    case ixion::celltype_t::string:
      return std::string(cxt.get_string_value(a));
    case ixion::celltype_t::formula:
      try {
        const ixion::formula_result r =
            cxt.get_formula_cell(a)->get_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
        if (r.get_type() == ixion::formula_result::result_type::string) return r.get_string();
      } catch (const std::exception&) {
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

bool EmptyCell(const ixion::formula_token& token, const ixion::model_context& cxt, const ixion::abs_address_t& at) {
  return token.get_opcode() == ixion::fop_single_ref && cxt.is_empty(token.get_single_ref().to_abs(at));
}

// Letters, digits and blanks: the characters whose order the two agree on
// once the case is set aside.
bool Plain(const std::string& s) {
  for (const char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ')) return false;
  return true;
}

int Sign(int x) { return (x > 0) - (x < 0); }

bool Agree(ixion::fopcode_t op, const std::string& a, const std::string& b) {
  const bool sameCase = a == b;
  const bool same = UCase(a) == UCase(b);
  if (op == ixion::fop_equal || op == ixion::fop_not_equal) return sameCase == same;
  if (sameCase) return true;
  return Plain(a) && Plain(b) && Sign(a.compare(b)) == Sign(UCase(a).compare(UCase(b)));
}

bool Alone(const ixion::formula_tokens_t& t, std::size_t k, bool left) {
  if (left) {
    if (k == 0) return true;
    const ixion::fopcode_t op = t[k - 1]->get_opcode();
    return op == ixion::fop_open || op == ixion::fop_sep || Comparison(op);
  }
  if (k + 1 >= t.size()) return true;
  const ixion::fopcode_t op = t[k + 1]->get_opcode();
  return op == ixion::fop_close || op == ixion::fop_sep || Comparison(op);
}

}  // namespace

bool ComparesTextsAsASpreadsheet(const ixion::formula_tokens_t& tokens, const ixion::model_context& cxt,
                                 const ixion::abs_address_t& at) {
  for (std::size_t k = 1; k + 1 < tokens.size(); ++k) {
    const ixion::fopcode_t op = tokens[k]->get_opcode();
    if (!Comparison(op) || !Alone(tokens, k - 1, true) || !Alone(tokens, k + 1, false)) continue;
    const std::optional<std::string> a = TextOf(*tokens[k - 1], cxt, at);
    const std::optional<std::string> b = TextOf(*tokens[k + 1], cxt, at);
    if (a && b && !Agree(op, *a, *b)) return false;
    // An empty cell is the empty text to a spreadsheet beside a text; the
    // library reads it as a number ("" = an empty cell is false to it).
    if ((a && EmptyCell(*tokens[k + 1], cxt, at)) || (b && EmptyCell(*tokens[k - 1], cxt, at))) return false;
  }
  return true;
}

}  // namespace qel::calc
