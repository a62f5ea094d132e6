#pragma once
// A formula's tokens read as nested operands: each parenthesis paired with
// its other, the arguments between a pair, and where the operand either
// side of an operator begins and ends. What ends an operand besides its
// parentheses differs with what is looked for, and is given.
#include <cstddef>
#include <ixion/formula_tokens.hpp>
#include <utility>
#include <vector>

namespace qel::calc {

// The comparison operators ("=", "<>", "<", ">", "<=", ">=").
bool IsComparison(ixion::fopcode_t op);

class TokenOperands {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // The operators (and separators) that end an operand at its own depth.
  using Bounds = bool (*)(ixion::fopcode_t);

  // The tokens are read as the operands are asked for: they must outlive
  // this, with each token asked about still in place.
  TokenOperands(const ixion::formula_tokens_t& tokens, Bounds bounds);

  // Whether every opening parenthesis has its closing one (a closing one
  // without is passed over).
  bool balanced() const { return balanced_; }
  // The other parenthesis of the one at k, or kNone.
  std::size_t partner(std::size_t k) const { return partner_[k]; }
  // Whether the token at k opens a pair of parentheses.
  bool opensPair(std::size_t k) const { return t_[k]->get_opcode() == ixion::fop_open && partner_[k] != kNone; }
  // Whether from..to-1 is one pair of parentheses and what they enclose.
  bool enclosed(std::size_t from, std::size_t to) const {
    return from < to && opensPair(from) && partner_[from] == to - 1;
  }

  // Where the operand left of the operator at k begins.
  std::size_t leftOf(std::size_t k) const;
  // Where the operand right of the operator at k ends (one past it).
  std::size_t rightOf(std::size_t k) const;

  // The pieces of from..to-1 between the separators of its own depth, each
  // from its first token to one past its last (the last piece, empty or
  // not, included).
  std::vector<std::pair<std::size_t, std::size_t>> pieces(std::size_t from, std::size_t to) const;
  // The arguments of the call whose parenthesis opens (a pair) at `open`.
  std::vector<std::pair<std::size_t, std::size_t>> arguments(std::size_t open) const {
    return pieces(open + 1, partner_[open]);
  }

  // Whether a token `op` stands in from..to-1 at that span's own depth.
  bool holdsAtItsDepth(std::size_t from, std::size_t to, ixion::fopcode_t op) const;

 private:
  const ixion::formula_tokens_t& t_;
  Bounds bounds_;
  std::vector<std::size_t> partner_;
  bool balanced_ = true;
};

}  // namespace qel::calc
