// The answer's table of reasons: each text once, cut at a character
// within its bound, and never beyond the count the program reads (a
// workbook may hold thousands of names, each a reason of its own).
#include "calc/reason_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc_contract/calc_protocol.h"

namespace qel::calc {
namespace {

TEST(ReasonTable, EachReasonOnceAndTheTableWithinItsBounds) {
  std::vector<std::string> reasons;
  ReasonTable table(reasons);
  EXPECT_EQ(table.index("it refers to itself through a circle of references"), 0u);
  EXPECT_EQ(table.index("the calculation cannot evaluate it"), 1u);
  EXPECT_EQ(table.index("it refers to itself through a circle of references"), 0u);
  EXPECT_EQ(reasons.size(), 2u);

  // "é" is two bytes: the bound falls within the last one.
  const std::string cut = std::string(calc_contract::kMaxCalcReasonBytes - 1, 'x');
  EXPECT_EQ(reasons[table.index(cut + "é and more")], cut);

  std::vector<std::uint32_t> given;
  for (int k = 0; k < 1000; ++k) given.push_back(table.index("it uses the defined name N" + std::to_string(k)));
  ASSERT_EQ(reasons.size(), calc_contract::kMaxCalcReasons);
  const std::uint32_t last = calc_contract::kMaxCalcReasons - 1;
  EXPECT_EQ(given[0], 3u);
  EXPECT_EQ(reasons[given[last - 4]], "it uses the defined name N" + std::to_string(last - 4));
  // Beyond the table's room, the last entry stands for the rest in general words.
  EXPECT_EQ(given[last - 3], last);
  EXPECT_EQ(given.back(), last);
  EXPECT_EQ(reasons[last].find("it uses the defined name"), std::string::npos) << reasons[last];
  // An empty reason is none: it reads in general words.
  std::vector<std::string> other;
  EXPECT_EQ(ReasonTable(other).index(""), 0u);
  EXPECT_FALSE(other[0].empty());
}

}  // namespace
}  // namespace qel::calc
