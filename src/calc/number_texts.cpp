#include "calc/number_texts.h"

#include <cstdio>
#include <exception>
#include <ixion/cell.hpp>
#include <ixion/formula_function_opcode.hpp>
#include <ixion/formula_result.hpp>
#include <optional>
#include <string>
#include <vector>

#include "calc/token_operands.h"

namespace qel::calc {

namespace {

using ixion::formula_function_t;

std::string Printed(const char* format, double x) {
  char text[64];
  std::snprintf(text, sizeof text, format, x);
  return text;
}

// What ends an operand of "&": a separator, a comparison or another "&".
bool EndsJoinedOperand(ixion::fopcode_t op) {
  return op == ixion::fop_sep || op == ixion::fop_concat || IsComparison(op);
}

std::optional<formula_function_t> FunctionAt(const ixion::formula_tokens_t& t, std::size_t k) {
  if (t[k]->get_opcode() != ixion::fop_function) return std::nullopt;
  return static_cast<formula_function_t>(t[k]->get_uint32());
}

class Check {
 public:
  Check(const ixion::formula_tokens_t& t, const ixion::model_context& cxt, const ixion::abs_address_t& at)
      : t_(t), cxt_(cxt), at_(at), operands_(t, EndsJoinedOperand) {}

  bool all() const {
    for (std::size_t k = 0; k < t_.size(); ++k) {
      const ixion::fopcode_t op = t_[k]->get_opcode();
      if (op == ixion::fop_concat) {
        if (!operand(operands_.leftOf(k), k) || !operand(k + 1, operands_.rightOf(k))) return false;
        continue;
      }
      const std::optional<formula_function_t> f = FunctionAt(t_, k);
      if (!f || k + 1 >= t_.size() || operands_.partner(k + 1) == TokenOperands::kNone) continue;
      const std::vector<std::pair<std::size_t, std::size_t>> args = operands_.arguments(k + 1);
      if (*f == formula_function_t::func_concatenate) {
        for (const auto& [from, to] : args)
          if (!operand(from, to)) return false;
      } else if ((*f == formula_function_t::func_len || *f == formula_function_t::func_left) && !args.empty()) {
        if (!operand(args[0].first, args[0].second)) return false;
      }
    }
    return true;
  }

 private:
  // Whether the operand from..to-1, written as text, is written alike.
  bool operand(std::size_t from, std::size_t to) const {
    if (from >= to) return true;
    const ixion::fopcode_t first = t_[from]->get_opcode();
    if (operands_.enclosed(from, to)) return operand(from + 1, to - 1);
    if (to - from == 1) {
      switch (first) {
        case ixion::fop_string:
          return true;
        case ixion::fop_value:
          return WrittenAlike(t_[from]->get_value());
        case ixion::fop_single_ref:
          return cell(t_[from]->get_single_ref().to_abs(at_));
        default:
          return false;
      }
    }
    // A text joined at this depth is a text whatever its pieces (checked
    // as pieces of their own).
    if (operands_.holdsAtItsDepth(from, to, ixion::fop_concat)) return true;
    // A call as a whole: one that gives a text, LEN's count (a whole
    // number), or IF's branches.
    const std::optional<formula_function_t> f = FunctionAt(t_, from);
    if (!f || !operands_.enclosed(from + 1, to)) return false;
    switch (*f) {
      case formula_function_t::func_concatenate:
      case formula_function_t::func_left:
      case formula_function_t::func_len:
        return true;
      case formula_function_t::func_if: {
        const auto args = operands_.arguments(from + 1);
        for (std::size_t a = 1; a < args.size(); ++a)
          if (!operand(args[a].first, args[a].second)) return false;
        return true;
      }
      default:
        return false;
    }
  }

  bool cell(const ixion::abs_address_t& a) const {
    switch (cxt_.get_celltype(a)) {
      case ixion::celltype_t::numeric:
        return WrittenAlike(cxt_.get_numeric_value(a));
      case ixion::celltype_t::boolean:
        return false;  // the library writes it as a number
      case ixion::celltype_t::formula:
        try {
          const ixion::formula_result r =
              cxt_.get_formula_cell(a)->get_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
          if (r.get_type() == ixion::formula_result::result_type::value) return WrittenAlike(r.get_value());
          return r.get_type() != ixion::formula_result::result_type::matrix;
        } catch (const std::exception&) {
          return false;
        }
      default:
        return true;
    }
  }

  const ixion::formula_tokens_t& t_;
  const ixion::model_context& cxt_;
  ixion::abs_address_t at_;
  TokenOperands operands_;
};

}  // namespace

bool WrittenAlike(double x) {
  const std::string library = Printed("%g", x);
  return library == Printed("%.15g", x) && library.find_first_of("eEni") == std::string::npos;
}

bool WritesNumbersAsASpreadsheet(const ixion::formula_tokens_t& tokens, const ixion::model_context& cxt,
                                 const ixion::abs_address_t& at) {
  return Check(tokens, cxt, at).all();
}

}  // namespace qel::calc
