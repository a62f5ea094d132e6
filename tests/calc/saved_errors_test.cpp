// A cell that stands with an error is held as that error: a formula that
// reads it reads the error, as a spreadsheet gives it, and the functions
// that look at errors see it.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "calc/formula_calculation.h"
#include "calc/result_reading.h"

namespace qel::calc {
namespace {

using calc_contract::CalcValueCell;
using calc_contract::CalcValueKind;

struct Case {
  const char* formula;
  const char* reads;
};

// Calculates every case in column F against A1 = 5, B2 = #N/A,
// C2 = #DIV/0! and D1 = 1/0 calculated, and checks what each one reads.
void ExpectReadings(std::span<const Case> cases, std::uint64_t resultTextBudget) {
  calc_contract::CalcRequest q;
  q.columns = 1024;
  q.sheetNames = {"S"};
  q.resultTextBudget = resultTextBudget;
  q.pending.push_back({0, 1, 4, "1/0"});
  for (std::size_t k = 0; k < cases.size(); ++k)
    q.pending.push_back({0, static_cast<std::int32_t>(k + 1), 6, cases[k].formula});
  const std::vector<calc_contract::CalcValueCell> cells = {{0, 1, 1, calc_contract::CalcValueKind::Number, 5, ""},
                                            {0, 2, 2, calc_contract::CalcValueKind::Error, 0, "#N/A"},
                                            {0, 2, 3, calc_contract::CalcValueKind::Error, 0, "#DIV/0!"}};
  const calc_contract::CalcResponse a = Calculate(q, cells);
  for (std::size_t k = 0; k < cases.size(); ++k) EXPECT_EQ(Read(a.results[k + 1]), cases[k].reads) << cases[k].formula;
}

TEST(SavedErrors, AFormulaReadsTheErrorItMeets) {
  const Case cases[] = {
      {"B2*2", "#N/A"},          {"1-B2", "#N/A"},    {"C2<1", "#DIV/0!"},      {"MAX(A1:C2)", "#N/A"},
      {"MAX(A1,C2)", "#DIV/0!"}, {"A1+D1", "#DIV/0!"}, {"SUM(A1:C2)+1", "#N/A"}, {"B2*C2", "#N/A"},
      {"A1+1", "6"},
      // Two kinds met: the first one, as a spreadsheet gives it.
      {"B2+C2", "#N/A"},
  };
  ExpectReadings(cases, 0);
}

TEST(SavedErrors, FunctionsThatLookAtErrorsSeeThem) {
  // Z9 is empty.
  const Case cases[] = {
      {"ISERROR(B2)", "TRUE"},
      {"ISERROR(A1)", "FALSE"},
      {"ISERROR(Z9)", "FALSE"},
      {"ISERROR(B2*2)", "TRUE"},
      {"ISERROR(1-C2)", "TRUE"},
      {"ISERROR(D1)", "TRUE"},
      {"ISNA(B2)", "TRUE"},
      {"ISNA(1-B2)", "TRUE"},
      {"ISNA(C2)", "FALSE"},
      {"ISERR(B2)", "FALSE"},
      {"ISERR(C2)", "TRUE"},
      {"IFERROR(B2,-1)", "-1"},
      {"IFERROR(A1,-1)", "5"},
      {"IFERROR(A1/0,\"none\")", "\"none\""},
      {"IFERROR(1-B2,7)+1", "8"},
      {"IFNA(B2,3)", "3"},
      {"IFNA(C2,3)", "#DIV/0!"},
      {"IF(ISERROR(B2),0,B2*2)", "0"},
      {"IF(ISERROR(A1),0,A1*2)", "10"},
      {"ISERROR(IFERROR(B2,C2))", "TRUE"},
      {"IFERROR(IFERROR(B2,C2),9)", "9"},
      {"SUM(IFERROR(B2,1),IFERROR(A1,1))", "6"},
      {"IF(A1>9,B2*2,7)", "7"},  // the branch not taken makes no error
      {"IF(A1>1,A1/0,B2)", "#DIV/0!"},
      {"IF(A1=0,0,10/A1)", "2"},
      {"IF(A1>9,1)", "FALSE"},
      {"IF(B2,1,2)", "#N/A"},  // a condition that is an error
      {"IF(A1>1,IF(C2,1,2),B2*2)", "#DIV/0!"},
      {"IFERROR(B2)", "not calculated"},  // one argument short: refused, naming the function
  };
  ExpectReadings(cases, 1000);
}

}  // namespace
}  // namespace qel::calc
