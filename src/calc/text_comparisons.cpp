#include "calc/text_comparisons.h"

#include <exception>
#include <ixion/cell.hpp>
#include <ixion/formula_function_opcode.hpp>
#include <ixion/formula_result.hpp>
#include <optional>
#include <string>

#include "calc/token_operands.h"
#include "numerics/vb_text.h"

namespace qel::calc {

namespace {

// What ends a side of a comparison: a separator or another comparison.
bool EndsComparedSide(ixion::fopcode_t op) { return op == ixion::fop_sep || IsComparison(op); }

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

bool Cased(const std::string& s) { return UCase(s) != LCase(s); }

// What one side of a comparison is, as far as it is known before the
// formula runs.
enum class Side { KnownText, EmptyCell, MadeText, Other };

class Sides {
 public:
  Sides(const ixion::formula_tokens_t& t, const ixion::model_context& cxt, const ixion::abs_address_t& at)
      : t_(t), cxt_(cxt), at_(at), operands_(t, EndsComparedSide) {}

  // Whether the comparison at k is read alike.
  bool alike(std::size_t k) const {
    std::string a, b;
    const Side left = side(operands_.leftOf(k), k, a);
    const Side right = side(k + 1, operands_.rightOf(k), b);
    const ixion::fopcode_t op = t_[k]->get_opcode();
    const bool equality = op == ixion::fop_equal || op == ixion::fop_not_equal;
    auto madeBeside = [&](Side other, const std::string& text) {
      switch (other) {
        case Side::KnownText:
          return equality ? !Cased(text) : text.empty();
        case Side::EmptyCell:
        case Side::MadeText:
          return false;
        case Side::Other:
          return true;
      }
      return true;
    };
    if (left == Side::KnownText && right == Side::KnownText) return Agree(op, a, b);
    if ((left == Side::KnownText && right == Side::EmptyCell) || (left == Side::EmptyCell && right == Side::KnownText))
      return false;
    if (left == Side::MadeText) return madeBeside(right, b);
    if (right == Side::MadeText) return madeBeside(left, a);
    return true;
  }

 private:
  Side side(std::size_t from, std::size_t to, std::string& text) const {
    while (to - from > 2 && operands_.enclosed(from, to)) {
      ++from;
      --to;
    }
    if (to <= from) return Side::Other;
    if (to - from == 1) {
      if (const std::optional<std::string> known = TextOf(*t_[from], cxt_, at_)) {
        text = *known;
        return Side::KnownText;
      }
      if (EmptyCell(*t_[from], cxt_, at_)) return Side::EmptyCell;
      return Side::Other;
    }
    if (operands_.holdsAtItsDepth(from, to, ixion::fop_concat)) return Side::MadeText;
    if (t_[from]->get_opcode() == ixion::fop_function && operands_.enclosed(from + 1, to)) {
      switch (static_cast<ixion::formula_function_t>(t_[from]->get_uint32())) {
        case ixion::formula_function_t::func_left:
        case ixion::formula_function_t::func_concatenate:
        case ixion::formula_function_t::func_if:
          return Side::MadeText;
        default:
          return Side::Other;
      }
    }
    return Side::Other;
  }

  const ixion::formula_tokens_t& t_;
  const ixion::model_context& cxt_;
  ixion::abs_address_t at_;
  TokenOperands operands_;
};

}  // namespace

bool ComparesTextsAsASpreadsheet(const ixion::formula_tokens_t& tokens, const ixion::model_context& cxt,
                                 const ixion::abs_address_t& at) {
  const Sides sides(tokens, cxt, at);
  for (std::size_t k = 0; k < tokens.size(); ++k)
    if (IsComparison(tokens[k]->get_opcode()) && !sides.alike(k)) return false;
  return true;
}

}  // namespace qel::calc
