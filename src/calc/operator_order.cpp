#include "calc/operator_order.h"

#include <vector>

#include "calc/token_operands.h"

namespace qel::calc {

namespace {

enum class Level { Comparison, Join, Sum, Product, Power, None };

Level LevelOf(ixion::fopcode_t op) {
  switch (op) {
    case ixion::fop_equal:
    case ixion::fop_not_equal:
    case ixion::fop_less:
    case ixion::fop_greater:
    case ixion::fop_less_equal:
    case ixion::fop_greater_equal:
      return Level::Comparison;
    case ixion::fop_concat:
      return Level::Join;
    case ixion::fop_plus:
    case ixion::fop_minus:
      return Level::Sum;
    case ixion::fop_multiply:
    case ixion::fop_divide:
      return Level::Product;
    case ixion::fop_exponent:
      return Level::Power;
    default:
      return Level::None;
  }
}

// What ends an operand: an operator or a separator.
bool EndsOperand(ixion::fopcode_t op) { return op == ixion::fop_sep || LevelOf(op) != Level::None; }

struct Span {
  std::size_t from, to;
};

class Reorder {
 public:
  Reorder(ixion::formula_tokens_t& in, const Parentheses& parentheses)
      : in_(in), parentheses_(parentheses), operands_(in, EndsOperand) {}

  bool balanced() const { return operands_.balanced(); }
  bool changed() const { return changed_; }

  ixion::formula_tokens_t run() {
    arguments(0, in_.size());
    return std::move(out_);
  }

 private:
  void take(std::size_t k) { out_.push_back(std::move(in_[k])); }
  void open() {
    auto [o, c] = parentheses_();
    out_.push_back(std::move(o));
    closes_.push_back(std::move(c));
    changed_ = true;
  }
  void close() {
    out_.push_back(std::move(closes_.back()));
    closes_.pop_back();
  }

  // Expressions separated by ",", each written out.
  void arguments(std::size_t from, std::size_t to) {
    const auto pieces = operands_.pieces(from, to);
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      if (p > 0) take(pieces[p].first - 1);
      expression(pieces[p].first, pieces[p].second);
    }
  }

  // One operand: signs, then a parenthesis, a call or a single token.
  std::size_t operandEnd(std::size_t j, std::size_t to) const {
    while (j < to && (in_[j]->get_opcode() == ixion::fop_minus || in_[j]->get_opcode() == ixion::fop_plus)) ++j;
    if (j >= to) return j;
    if (operands_.opensPair(j)) return operands_.partner(j) + 1;
    if (in_[j]->get_opcode() == ixion::fop_function && j + 1 < to && operands_.opensPair(j + 1))
      return operands_.partner(j + 1) + 1;
    return j + 1;
  }

  void operand(const Span& s) {
    std::size_t j = s.from;
    while (j < s.to && (in_[j]->get_opcode() == ixion::fop_minus || in_[j]->get_opcode() == ixion::fop_plus))
      take(j++);
    if (j >= s.to) return;
    std::size_t open = j;
    if (in_[j]->get_opcode() == ixion::fop_function && j + 1 < s.to) take(open++);
    if (operands_.enclosed(open, s.to)) {
      take(open);
      arguments(open + 1, s.to - 1);
      take(s.to - 1);
      return;
    }
    for (; j < s.to; ++j) take(j);
  }

  void expression(std::size_t from, std::size_t to) {
    std::vector<Span> operands;
    std::vector<std::size_t> ops;
    for (std::size_t j = from; j < to;) {
      const std::size_t end = operandEnd(j, to);
      operands.push_back({j, end});
      j = end;
      if (j < to) {
        if (LevelOf(in_[j]->get_opcode()) == Level::None) {
          // Not an operator: written out as it stands.
          for (std::size_t k = from; k < to; ++k) take(k);
          return;
        }
        ops.push_back(j++);
      }
    }
    if (operands.size() != ops.size() + 1) {
      for (std::size_t k = from; k < to; ++k) take(k);
      return;
    }
    join(operands, ops, 0, operands.size());
  }

  // Operands first..last-1 and the operators between them (ops[first ..
  // last-2]), at the comparison level: written from the left as both read
  // them; each side a join.
  void join(const std::vector<Span>& x, const std::vector<std::size_t>& ops, std::size_t first, std::size_t last) {
    split(x, ops, first, last, Level::Comparison);
  }

  // Splits the run at the operators of `level` and writes each part at the
  // level below.
  void split(const std::vector<Span>& x, const std::vector<std::size_t>& ops, std::size_t first, std::size_t last,
             Level level) {
    std::vector<std::pair<std::size_t, std::size_t>> parts;
    std::size_t start = first;
    for (std::size_t k = first; k + 1 < last; ++k)
      if (LevelOf(in_[ops[k]]->get_opcode()) == level) {
        parts.emplace_back(start, k + 1);
        start = k + 1;
      }
    parts.emplace_back(start, last);
    for (std::size_t p = 0; p < parts.size(); ++p) {
      if (p > 0) take(ops[parts[p].first - 1]);
      part(x, ops, parts[p].first, parts[p].second, level, parts.size() > 1);
    }
  }

  void part(const std::vector<Span>& x, const std::vector<std::size_t>& ops, std::size_t first, std::size_t last,
            Level level, bool amongOthers) {
    switch (level) {
      case Level::Comparison:
        split(x, ops, first, last, Level::Join);
        return;
      case Level::Join: {
        // A sum joined with others: the library would join first.
        const bool wrap = amongOthers && last - first > 1;
        if (wrap) open();
        split(x, ops, first, last, Level::Sum);
        if (wrap) close();
        return;
      }
      case Level::Sum:
        product(x, ops, first, last);
        return;
      default:
        for (std::size_t k = first; k < last; ++k) {
          if (k > first) take(ops[k - 1]);
          operand(x[k]);
        }
        return;
    }
  }

  // Operands joined by "*", "/" and "^": the powers first, then the
  // products, each from the left.
  void product(const std::vector<Span>& x, const std::vector<std::size_t>& ops, std::size_t first,
               std::size_t last) {
    if (last - first <= 2) {  // one operator at most: read alike
      for (std::size_t k = first; k < last; ++k) {
        if (k > first) take(ops[k - 1]);
        operand(x[k]);
      }
      return;
    }
    std::vector<std::pair<std::size_t, std::size_t>> factors;  // runs of operands joined by "^"
    std::size_t start = first;
    for (std::size_t k = first; k + 1 < last; ++k)
      if (LevelOf(in_[ops[k]]->get_opcode()) == Level::Product) {
        factors.emplace_back(start, k + 1);
        start = k + 1;
      }
    factors.emplace_back(start, last);
    for (std::size_t k = 1; k + 1 < factors.size(); ++k) open();
    for (std::size_t f = 0; f < factors.size(); ++f) {
      if (f > 0) take(ops[factors[f].first - 1]);
      const auto [a, b] = factors[f];
      const bool wrap = factors.size() > 1 && b - a > 1;
      if (wrap) open();
      for (std::size_t k = a + 2; k < b; ++k) open();
      for (std::size_t k = a; k < b; ++k) {
        if (k > a) take(ops[k - 1]);
        operand(x[k]);
        if (k > a && k + 1 < b) close();
      }
      if (wrap) close();
      if (f > 0 && f + 1 < factors.size()) close();
    }
  }

  ixion::formula_tokens_t& in_;
  const Parentheses& parentheses_;
  TokenOperands operands_;
  bool changed_ = false;
  ixion::formula_tokens_t out_;
  std::vector<std::unique_ptr<ixion::formula_token>> closes_;
};

std::size_t Depth(const ixion::formula_tokens_t& tokens) {
  std::size_t depth = 0, deepest = 0;
  for (const auto& t : tokens) {
    if (t->get_opcode() == ixion::fop_open) deepest = std::max(deepest, ++depth);
    if (t->get_opcode() == ixion::fop_close && depth > 0) --depth;
  }
  return deepest;
}

}  // namespace

bool OrderOperatorsAsASpreadsheet(ixion::formula_tokens_t& tokens, const Parentheses& parentheses,
                                  std::size_t deepest) {
  Reorder r(tokens, parentheses);
  if (!r.balanced()) return true;  // the library reads it as it will
  ixion::formula_tokens_t ordered = r.run();
  tokens = std::move(ordered);
  return !r.changed() || Depth(tokens) <= deepest;
}

}  // namespace qel::calc
