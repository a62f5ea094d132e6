#include "calc/token_operands.h"

namespace qel::calc {

bool IsComparison(ixion::fopcode_t op) {
  return op == ixion::fop_equal || op == ixion::fop_not_equal || op == ixion::fop_less ||
         op == ixion::fop_greater || op == ixion::fop_less_equal || op == ixion::fop_greater_equal;
}

TokenOperands::TokenOperands(const ixion::formula_tokens_t& tokens, Bounds bounds)
    : t_(tokens), bounds_(bounds), partner_(tokens.size(), kNone) {
  std::vector<std::size_t> open;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k]->get_opcode() == ixion::fop_open) open.push_back(k);
    if (tokens[k]->get_opcode() == ixion::fop_close && !open.empty()) {
      partner_[open.back()] = k;
      partner_[k] = open.back();
      open.pop_back();
    }
  }
  balanced_ = open.empty();
}

std::size_t TokenOperands::leftOf(std::size_t k) const {
  std::size_t j = k;
  while (j > 0) {
    const ixion::fopcode_t op = t_[j - 1]->get_opcode();
    if (op == ixion::fop_close && partner_[j - 1] != kNone) {
      j = partner_[j - 1];
      continue;
    }
    if (op == ixion::fop_open || bounds_(op)) break;
    --j;
  }
  return j;
}

std::size_t TokenOperands::rightOf(std::size_t k) const {
  std::size_t j = k + 1;
  while (j < t_.size()) {
    const ixion::fopcode_t op = t_[j]->get_opcode();
    if (op == ixion::fop_open && partner_[j] != kNone) {
      j = partner_[j] + 1;
      continue;
    }
    if (op == ixion::fop_close || bounds_(op)) break;
    ++j;
  }
  return j;
}

std::vector<std::pair<std::size_t, std::size_t>> TokenOperands::pieces(std::size_t from, std::size_t to) const {
  std::vector<std::pair<std::size_t, std::size_t>> found;
  std::size_t start = from;
  for (std::size_t j = from; j < to; ++j) {
    if (opensPair(j)) {
      j = partner_[j];
      continue;
    }
    if (t_[j]->get_opcode() == ixion::fop_sep) {
      found.emplace_back(start, j);
      start = j + 1;
    }
  }
  found.emplace_back(start, to);
  return found;
}

bool TokenOperands::holdsAtItsDepth(std::size_t from, std::size_t to, ixion::fopcode_t op) const {
  for (std::size_t j = from; j < to; ++j) {
    if (opensPair(j)) {
      j = partner_[j];
      continue;
    }
    if (t_[j]->get_opcode() == op) return true;
  }
  return false;
}

}  // namespace qel::calc
