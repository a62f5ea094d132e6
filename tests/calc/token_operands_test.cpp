// A formula's tokens read as nested operands: the span of the operand
// either side of an operator, bounded by what the caller says ends one,
// and the arguments of a call.
#include "calc/token_operands.h"

#include <gtest/gtest.h>

#include <ixion/formula.hpp>
#include <ixion/formula_name_resolver.hpp>
#include <ixion/model_context.hpp>
#include <memory>
#include <string>
#include <vector>

#include "calc_contract/calc_bounds.h"

namespace qel::calc {
namespace {

bool EndsJoined(ixion::fopcode_t op) {
  return op == ixion::fop_sep || op == ixion::fop_concat || IsComparison(op);
}
bool EndsCompared(ixion::fopcode_t op) { return op == ixion::fop_sep || IsComparison(op); }

class TokenOperandsTest : public ::testing::Test {
 protected:
  TokenOperandsTest() : cxt_(ixion::rc_size_t{calc_contract::kSheetRows, 1024}) {
    cxt_.append_sheet("S");
    resolver_ = ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, &cxt_);
  }

  ixion::formula_tokens_t Parse(const std::string& formula) {
    return ixion::parse_formula_string(cxt_, at_, *resolver_, formula);
  }
  // The tokens from..to-1 of the formula written out as a formula's text
  // (taken from tokens of their own: a token is not copied).
  std::string Written(const std::string& formula, std::size_t from, std::size_t to) {
    ixion::formula_tokens_t all = Parse(formula), span;
    for (std::size_t k = from; k < to; ++k) span.push_back(std::move(all[k]));
    return ixion::print_formula_tokens(cxt_, at_, *resolver_, span);
  }
  // Where the nth (from 0) token of the opcode stands.
  static std::size_t Nth(const ixion::formula_tokens_t& tokens, ixion::fopcode_t op, int nth) {
    for (std::size_t k = 0; k < tokens.size(); ++k)
      if (tokens[k]->get_opcode() == op && nth-- == 0) return k;
    ADD_FAILURE() << "no such token";
    return 0;
  }

  ixion::model_context cxt_;
  std::unique_ptr<ixion::formula_name_resolver> resolver_;
  const ixion::abs_address_t at_{0, 9, 9};
};

TEST_F(TokenOperandsTest, TheOperandsOfAnOperatorEndWhereTheBoundsSayOrAtTheirParentheses) {
  const struct {
    const char* formula;
    TokenOperands::Bounds bounds;
    ixion::fopcode_t op;
    int nth;
    const char* left;
    const char* right;
  } cases[] = {
      {"1+2&3*4", EndsJoined, ixion::fop_concat, 0, "1+2", "3*4"},
      {"A1&B1&C1", EndsJoined, ixion::fop_concat, 1, "B1", "C1"},
      {"(A1+1)&LEN(B1)", EndsJoined, ixion::fop_concat, 0, "(A1+1)", "LEN(B1)"},
      {"SUM(1,A1&B1)=C1", EndsJoined, ixion::fop_concat, 0, "A1", "B1"},
      {"IF(A1=B1&\"x\",1,0)", EndsJoined, ixion::fop_concat, 0, "B1", "\"x\""},
      {"IF(A1=B1&\"x\",1,0)", EndsCompared, ixion::fop_equal, 0, "A1", "B1&\"x\""},
      {"A1&\"a\"=B1", EndsCompared, ixion::fop_equal, 0, "A1&\"a\"", "B1"},
      {"(A1)=(B1+2)*3", EndsCompared, ixion::fop_equal, 0, "(A1)", "(B1+2)*3"},
      {"A1<B1=C1", EndsCompared, ixion::fop_equal, 0, "B1", "C1"},
  };
  for (const auto& c : cases) {
    const ixion::formula_tokens_t tokens = Parse(c.formula);
    const TokenOperands operands(tokens, c.bounds);
    const std::size_t k = Nth(tokens, c.op, c.nth);
    EXPECT_EQ(Written(c.formula, operands.leftOf(k), k), c.left) << c.formula;
    EXPECT_EQ(Written(c.formula, k + 1, operands.rightOf(k)), c.right) << c.formula;
  }
}

TEST_F(TokenOperandsTest, ACallsArgumentsAreSplitAtItsOwnSeparatorsOnly) {
  const struct {
    const char* formula;
    int nthOpen;
    std::vector<std::string> arguments;
  } cases[] = {
      {"SUM(1,MAX(2,3),(4))", 0, {"1", "MAX(2,3)", "(4)"}},
      {"SUM(1,MAX(2,3),(4))", 1, {"2", "3"}},
      {"IF(A1,\"a,b\",)", 0, {"A1", "\"a,b\"", ""}},
      {"LEN(B1)", 0, {"B1"}},
  };
  for (const auto& c : cases) {
    const ixion::formula_tokens_t tokens = Parse(c.formula);
    const TokenOperands operands(tokens, EndsJoined);
    std::vector<std::string> written;
    for (const auto& [from, to] : operands.arguments(Nth(tokens, ixion::fop_open, c.nthOpen)))
      written.push_back(Written(c.formula, from, to));
    EXPECT_EQ(written, c.arguments) << c.formula;
  }
}

TEST_F(TokenOperandsTest, ParenthesesAroundAWholeSpanAndOperatorsAtItsDepthAreTold) {
  const struct {
    const char* formula;
    bool enclosed;
    bool joinsAtItsDepth;
  } cases[] = {
      {"(A1&B1)", true, false},
      {"(A1)&(B1)", false, true},
      {"((1)+(2))", true, false},
      {"LEN(A1&B1)+1", false, false},
      {"A1&B1+1", false, true},
  };
  for (const auto& c : cases) {
    const ixion::formula_tokens_t tokens = Parse(c.formula);
    const TokenOperands operands(tokens, EndsJoined);
    EXPECT_TRUE(operands.balanced()) << c.formula;
    EXPECT_EQ(operands.enclosed(0, tokens.size()), c.enclosed) << c.formula;
    EXPECT_EQ(operands.holdsAtItsDepth(0, tokens.size(), ixion::fop_concat), c.joinsAtItsDepth) << c.formula;
  }
}

}  // namespace
}  // namespace qel::calc
