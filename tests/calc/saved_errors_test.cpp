// A cell that stands with an error is held as that error, and a formula
// that meets two errors reads the first it meets, as a spreadsheet gives
// it, where the library's operators and MAX lose the error's kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/formula_calculation.h"

namespace qel::calc {
namespace {

using wbfile::CalcResultKind;
using wbfile::CalcValueCell;
using wbfile::CalcValueKind;

TEST(SavedErrors, AFormulaReadsTheFirstErrorItMeets) {
  struct Case {
    const char* formula;
    const char* reads;
  };
  // A1 = 5, B2 = #N/A, C2 = #DIV/0!, D1 = 1/0 calculated (#DIV/0!).
  const Case cases[] = {
      {"B2+C2", "#N/A"},         {"C2+B2", "#DIV/0!"},       {"C2-B2", "#DIV/0!"},
      {"B2<C2", "#N/A"},         {"MAX(A1:C2)", "#N/A"},     {"MAX(A1,C2)", "#DIV/0!"},
      {"A1+D1", "#DIV/0!"},      {"B2*C2", "#N/A"},          {"SUM(A1:C2)+1", "#N/A"},
      {"A1+1", "6"},
  };
  wbfile::CalcRequest q;
  q.columns = 1024;
  q.sheetNames = {"S"};
  q.pending.push_back({0, 1, 4, "1/0"});
  for (std::size_t k = 0; k < std::size(cases); ++k)
    q.pending.push_back({0, static_cast<std::int32_t>(k + 1), 6, cases[k].formula});
  const std::vector<CalcValueCell> cells = {{0, 1, 1, CalcValueKind::Number, 5, ""},
                                            {0, 2, 2, CalcValueKind::Error, 0, "#N/A"},
                                            {0, 2, 3, CalcValueKind::Error, 0, "#DIV/0!"}};
  const wbfile::CalcResponse a = Calculate(q, cells);
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const wbfile::CalcResult& r = a.results[k + 1];
    const std::string read = r.kind == CalcResultKind::Number ? std::to_string(static_cast<int>(r.number)) : r.text;
    EXPECT_EQ(read, cases[k].reads) << cases[k].formula;
  }
}

}  // namespace
}  // namespace qel::calc
