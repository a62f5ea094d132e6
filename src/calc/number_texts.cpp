#include "calc/number_texts.h"

#include <cstdio>
#include <exception>
#include <ixion/cell.hpp>
#include <ixion/formula_function_opcode.hpp>
#include <ixion/formula_result.hpp>
#include <optional>
#include <string>
#include <vector>

namespace qel::calc {

namespace {

using ixion::formula_function_t;

std::string Printed(const char* format, double x) {
  char text[64];
  std::snprintf(text, sizeof text, format, x);
  return text;
}

bool Comparison(ixion::fopcode_t op) {
  return op == ixion::fop_equal || op == ixion::fop_not_equal || op == ixion::fop_less ||
         op == ixion::fop_greater || op == ixion::fop_less_equal || op == ixion::fop_greater_equal;
}

std::optional<formula_function_t> FunctionAt(const ixion::formula_tokens_t& t, std::size_t k) {
  if (t[k]->get_opcode() != ixion::fop_function) return std::nullopt;
  return static_cast<formula_function_t>(t[k]->get_uint32());
}

class Check {
 public:
  Check(const ixion::formula_tokens_t& t, const ixion::model_context& cxt, const ixion::abs_address_t& at)
      : t_(t), cxt_(cxt), at_(at), match_(t.size(), kNone) {
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < t.size(); ++k) {
      if (t[k]->get_opcode() == ixion::fop_open) open.push_back(k);
      if (t[k]->get_opcode() == ixion::fop_close && !open.empty()) {
        match_[open.back()] = k;
        match_[k] = open.back();
        open.pop_back();
      }
    }
  }

  bool all() const {
    for (std::size_t k = 0; k < t_.size(); ++k) {
      const ixion::fopcode_t op = t_[k]->get_opcode();
      if (op == ixion::fop_concat) {
        if (!operand(leftOf(k), k) || !operand(k + 1, rightOf(k))) return false;
        continue;
      }
      const std::optional<formula_function_t> f = FunctionAt(t_, k);
      if (!f || k + 1 >= t_.size() || match_[k + 1] == kNone) continue;
      const std::vector<std::pair<std::size_t, std::size_t>> args = arguments(k + 1);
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
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Where the operand left of the token at k begins: after the nearest
  // token of its depth that binds less than "&", or its parenthesis.
  std::size_t leftOf(std::size_t k) const {
    std::size_t j = k;
    while (j > 0) {
      const ixion::fopcode_t op = t_[j - 1]->get_opcode();
      if (op == ixion::fop_close && match_[j - 1] != kNone) {
        j = match_[j - 1];
        continue;
      }
      if (op == ixion::fop_open || op == ixion::fop_sep || op == ixion::fop_concat || Comparison(op)) break;
      --j;
    }
    return j;
  }
  // Where the operand right of the token at k ends (one past it).
  std::size_t rightOf(std::size_t k) const {
    std::size_t j = k + 1;
    while (j < t_.size()) {
      const ixion::fopcode_t op = t_[j]->get_opcode();
      if (op == ixion::fop_open && match_[j] != kNone) {
        j = match_[j] + 1;
        continue;
      }
      if (op == ixion::fop_close || op == ixion::fop_sep || op == ixion::fop_concat || Comparison(op)) break;
      ++j;
    }
    return j;
  }

  // The arguments of the call whose parenthesis opens at `open`, each from
  // its first token to one past its last.
  std::vector<std::pair<std::size_t, std::size_t>> arguments(std::size_t open) const {
    std::vector<std::pair<std::size_t, std::size_t>> args;
    const std::size_t close = match_[open];
    std::size_t from = open + 1;
    for (std::size_t j = open + 1; j < close; ++j) {
      if (t_[j]->get_opcode() == ixion::fop_open && match_[j] != kNone) {
        j = match_[j];
        continue;
      }
      if (t_[j]->get_opcode() == ixion::fop_sep) {
        args.emplace_back(from, j);
        from = j + 1;
      }
    }
    if (from < close) args.emplace_back(from, close);
    return args;
  }

  // Whether the operand from..to-1, written as text, is written alike.
  bool operand(std::size_t from, std::size_t to) const {
    if (from >= to) return true;
    const ixion::fopcode_t first = t_[from]->get_opcode();
    if (first == ixion::fop_open && match_[from] == to - 1) return operand(from + 1, to - 1);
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
    for (std::size_t j = from; j < to; ++j) {
      if (t_[j]->get_opcode() == ixion::fop_open && match_[j] != kNone) {
        j = match_[j];
        continue;
      }
      if (t_[j]->get_opcode() == ixion::fop_concat) return true;
    }
    // A call as a whole: one that gives a text, LEN's count (a whole
    // number), or IF's branches.
    const std::optional<formula_function_t> f = FunctionAt(t_, from);
    if (!f || from + 1 >= to || match_[from + 1] != to - 1) return false;
    switch (*f) {
      case formula_function_t::func_concatenate:
      case formula_function_t::func_left:
      case formula_function_t::func_len:
        return true;
      case formula_function_t::func_if: {
        const auto args = arguments(from + 1);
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
  std::vector<std::size_t> match_;  // the other parenthesis of each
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
