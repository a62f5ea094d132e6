/*
 * Tests InterpolateTable, which reads a table whose column 1 holds abscissas and column 2
 * ordinates in rows 1 to a given count, and returns the ordinate for x by straight-line
 * interpolation between neighbouring rows, or the end row's ordinate outside the covered range.
 * Ascending, descending and mixed row orders give the same results here, and with a repeated
 * abscissa the first such row is used. A count of zero or less brings a critical warning and then
 * an abort/retry/ignore question; a count past the table's rows raises VbError.
 */
#include "numerics/interpolate_table.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/scripted_port.h"

namespace qel {
namespace {

using test::ScriptedPort;

// Bounds run 0 to n+1, so rows 0 and n+1 exist and can be read; the spare row's X of 5 lies inside
// 0..30, so for "between 0 and the second" reading it would pull the result far from 2.5.
VbArray<double, 2> Table(const std::vector<std::pair<double, double>>& rows) {
  // Row 0 and a spare row hold junk that must never be read.
  VbArray<double, 2> t(Bounds{0, static_cast<Long>(rows.size()) + 1}, Bounds{0, 2});
  t(0, 1) = -1e9;
  t(0, 2) = 1e9;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    t(static_cast<Long>(i) + 1, 1) = rows[i].first;
    t(static_cast<Long>(i) + 1, 2) = rows[i].second;
  }
  t(static_cast<Long>(rows.size()) + 1, 1) = 5;
  t(static_cast<Long>(rows.size()) + 1, 2) = 1e9;
  return t;
}

TEST(InterpolateTable, Cases) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> rows;
    double x, expected;
  };
  const std::vector<std::pair<double, double>> angles{{0, 1}, {30, 4}, {60, 10}};
  // Worked values: 15 between (0,1) and (30,4) gives 1 + 15/30*3 = 2.5; 45 between (30,4) and
  // (60,10) gives 4 + 0.5*6 = 7; with the repeated 10, x = 15 uses (10,3) and (20,5) for 4, where
  // (10,9) would give 7.
  const Case cases[] = {
      {"one row, below", {{10, 7}}, -3, 7},
      {"one row, above", {{10, 7}}, 30, 7},
      {"below the table", angles, -10, 1},
      {"above the table", angles, 90, 10},
      {"on the abscissa 0", angles, 0, 1},
      {"on an inner abscissa", angles, 30, 4},
      {"between 0 and the second", angles, 15, 2.5},
      {"between inner rows", angles, 45, 7},
      {"descending rows", {{60, 10}, {30, 4}, {0, 1}}, 45, 7},
      {"mixed rows", {{30, 4}, {60, 10}, {0, 1}}, 15, 2.5},
      {"repeated X: the first row wins on it", {{0, 1}, {10, 3}, {10, 9}, {20, 5}}, 10, 3},
      {"repeated X: interpolates from the first", {{0, 1}, {10, 3}, {10, 9}, {20, 5}}, 15, 4},
      {"negative abscissas", {{-20, 2}, {-10, 4}}, -15, 3},
  };
  for (const auto& c : cases) {
    ScriptedPort port;
    auto t = Table(c.rows);
    // The count is the number of real rows, not the table's upper bound, so the spare row stays
    // outside it.
    EXPECT_DOUBLE_EQ(InterpolateTable(port, t, static_cast<Long>(c.rows.size()), c.x), c.expected) << c.what;
  }
}

TEST(InterpolateTable, VariantTableReadsNumbers) {
  ScriptedPort port;
  VbArray<Variant, 2> t(Bounds{0, 3}, Bounds{0, 2});
  t(1, 1) = 100.0;
  t(1, 2) = 0.5;
  t(2, 1) = 200.0;
  t(2, 2) = 1.5;
  // Row 3 is left unset; 150 lies midway between 100 and 200, so 0.5 + 0.5 * (1.5 - 0.5) = 1.0.
  EXPECT_DOUBLE_EQ(InterpolateTable(port, t, 2, 150), 1.0);
}

TEST(InterpolateTable, EmptyTableWarnsAndGivesZero) {
  ScriptedPort port;
  // Answers are used in order: OK for the critical warning, then Ignore, which lets the call go on
  // and give 0.
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  auto t = Table({{1, 2}});
  EXPECT_EQ(InterpolateTable(port, t, 0, 1), 0);
  ASSERT_EQ(port.prompts.size(), 2u);
  EXPECT_EQ(port.prompts[0].prompt, "Warning Interpolation This should never occur Except big wrong database");
  EXPECT_EQ(port.prompts[0].icon, MsgIcon::Critical);
  EXPECT_EQ(port.prompts[1].buttons, MsgButtons::AbortRetryIgnore);

  ScriptedPort aborting;
  aborting.answer(MsgAnswer::OK).answer(MsgAnswer::Abort);
  // A negative count takes the same path, and Abort turns into AbortRequested.
  EXPECT_THROW(InterpolateTable(aborting, t, -1, 1), AbortRequested);
}

TEST(InterpolateTable, CountBeyondTheTableRaisesTheSubscriptError) {
  ScriptedPort port;
  auto t = Table({{1, 2}});
  // The table made for one pair ends at row 2, so a count of 5 reads beyond it.
  EXPECT_THROW(InterpolateTable(port, t, 5, 1), VbError);
}

}  // namespace
}  // namespace qel
