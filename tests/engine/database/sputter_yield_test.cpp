/*
 * Tests two routines. SputtYieldVsEnergy fills one row per gas of atEnergy at a given energy,
 * reading either numeric rows (energy, Y0, Ym, thetam, B) or text tables held in cells.
 * SputtYield_at_ion then turns such a row into a yield at an incidence angle. The fixture builds
 * the (gas, row, column) table and its per-gas counts with SetRows, runs the energy step through
 * AtEnergy, and reads results back with Y. ScriptedPort records every box and log line and
 * supplies scripted answers, so a test queues one answer for each box it expects, including the
 * abort prompt that follows a critical error.
 */
#include "engine/database/sputter_yield.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "numerics/vb_error.h"
#include "numerics/warning_log.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

using test::ScriptedPort;
using Row = std::array<double, 5>;  // energy, Y0, Ym, thetam, B

// Expected text of the box raised when the energy lies above the highest tabulated row.
const char* const kExtrapolation =
    "Warning : Extrapolation in energy for sputtering Yield: there should be always a max value. HERE we use the "
    "Square root law";

// Members are built in declaration order, so port and state already exist when env is built from
// them in the constructor.
class SputterYieldTest : public ::testing::Test {
 protected:
  SputterYieldTest() : env{port, state} {
    port.separators = {".", ""};
    rows.redim(Bounds{1, 2});
    // Eight result columns per gas: the numeric path fills 1 to 5, and the text path also uses 6
    // and 7.
    atEnergy.redim(Bounds{1, 2}, Bounds{1, 8});
  }
  // Numeric yield rows for both gases (gas 2 gets its own list, or none).
  void SetRows(const std::vector<Row>& gas1, const std::vector<Row>& gas2) {
    // At least one row is always sized, so a gas with no rows still leaves a valid table; for
    // example, three rows and none gives r = 3.
    const Long r = static_cast<Long>(std::max<std::size_t>({gas1.size(), gas2.size(), 1}));
    table.redim(Bounds{1, 2}, Bounds{0, r}, Bounds{1, 5});
    // Counts are kept apart from the table; later tests set a count of -1 to select text tables in
    // cells instead.
    rows(1) = static_cast<int>(gas1.size());
    rows(2) = static_cast<int>(gas2.size());
    const std::vector<Row>* gases[] = {&gas1, &gas2};
    for (int g = 1; g <= 2; ++g)
      for (std::size_t i = 0; i < gases[g - 1]->size(); ++i)
        for (int c = 1; c <= 5; ++c) table(g, static_cast<Long>(i) + 1, c) = (*gases[g - 1])[i][c - 1];
  }
  void AtEnergy(double E) { SputtYieldVsEnergy(env, plume, E, rows, table, atEnergy); }
  double Y(int g, int c) const { return atEnergy(g, c).toDouble(); }

  ScriptedPort port;
  LibraryState state;
  Env env;
  DatabaseState plume;
  VbArray<Variant, 1> rows;
  VbArray<Variant, 3> table;
  VbArray<Variant, 2> atEnergy;
};

// Three rows at 100, 200 and 300, with Y0, Ym, thetam and B all rising.
const std::vector<Row> kAl{{100, 0.1, 0.2, 50, 1}, {200, 0.2, 0.3, 55, 2}, {300, 0.3, 0.4, 60, 3}};

TEST_F(SputterYieldTest, TabulatedEnergyGivesItsRowExactly) {
  // Gas 2 gets the same rows shuffled, so the lookup cannot rely on sorted energies.
  SetRows(kAl, {{300, 0.3, 0.4, 60, 3}, {100, 0.1, 0.2, 50, 1}, {200, 0.2, 0.3, 55, 2}});
  AtEnergy(200);
  for (int g = 1; g <= 2; ++g) {
    EXPECT_EQ(Y(g, 1), 0.2);
    EXPECT_EQ(Y(g, 2), 0.3);
    EXPECT_EQ(Y(g, 3), 55);
    EXPECT_EQ(Y(g, 4), 2);
    // Column 5 is derived: Ym/Y0 = 0.3/0.2 = 1.5 and thetam = 55 degrees converted to radians,
    // giving -ln 1.5 / ln cos 55°.
    EXPECT_DOUBLE_EQ(Y(g, 5), -std::log(1.5) / std::log(std::cos(55 * 0.017453292519943295)));
  }
}

TEST_F(SputterYieldTest, BetweenRowsInTheSquareRootOfEnergyWhateverTheOrder) {
  SetRows(kAl, {kAl[2], kAl[0], kAl[1]});
  AtEnergy(150);
  // Y0 is interpolated in sqrt(E) with 0.001 added to the upper root, and thetam in 1/sqrt(E) with
  // 1e-6 added. At 150 that is about 0.1 + 0.1 × 2.247/4.143 ≈ 0.154.
  const double s = std::sqrt(150.0), sL = 10, sU = std::sqrt(200.0);
  EXPECT_DOUBLE_EQ(Y(1, 1), 0.1 + 0.1 * (s - sL) / (sU + 0.001 - sL));
  EXPECT_DOUBLE_EQ(Y(1, 3), 50 + 5 * (1 / s - 1 / sL) / (1 / sU + 1e-6 - 1 / sL));
  // B goes linearly in E, with 0.001 added to the span: 1 + 1 × 50/100.001.
  EXPECT_DOUBLE_EQ(Y(1, 4), 1 + 50 / 100.001);
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(Y(2, c), Y(1, c)) << "column " << c;
}

TEST_F(SputterYieldTest, OutsideTheRowsSquareRootAboveWarnedOncePerProcessSquareBelow) {
  SetRows(kAl, kAl);
  port.answer(MsgAnswer::OK);
  AtEnergy(1200);
  // Above 300 the yields scale by sqrt(1200/300) = 2, while thetam and B stay at the last row.
  EXPECT_DOUBLE_EQ(Y(1, 1), 0.3 * 2);
  EXPECT_DOUBLE_EQ(Y(1, 2), 0.4 * 2);
  EXPECT_EQ(Y(1, 3), 60);
  EXPECT_EQ(Y(1, 4), 3);
  ASSERT_EQ(port.prompts.size(), 1u);
  EXPECT_EQ(port.prompts[0].prompt, kExtrapolation);
  EXPECT_EQ(port.prompts[0].title, "Required to update the sputtering DATABASE");
  EXPECT_EQ(port.prompts[0].icon, MsgIcon::Information);

  AtEnergy(900);  // announced already: no box
  EXPECT_EQ(port.prompts.size(), 1u);

  AtEnergy(50);
  // Below 100 the yields scale by (50/100)² = 0.25, with no box.
  EXPECT_DOUBLE_EQ(Y(1, 1), 0.1 * 0.25);
  EXPECT_DOUBLE_EQ(Y(1, 2), 0.2 * 0.25);
  EXPECT_EQ(Y(1, 3), 50);

  // At zero energy both yields are 0 and column 5 becomes -1.
  AtEnergy(0);
  EXPECT_EQ(Y(1, 1), 0);
  EXPECT_EQ(Y(1, 2), 0);
  EXPECT_EQ(Y(1, 5), -1);
}

// Gas 1 is written before the throw, and gas 2 stays empty.
TEST_F(SputterYieldTest, GasWithoutRowsRaisesAfterTheFirstGas) {
  SetRows(kAl, {});
  EXPECT_THROW(AtEnergy(200), VbError);
  EXPECT_EQ(Y(1, 1), 0.2);
  EXPECT_TRUE(atEnergy(2, 1).isEmpty());
}

// A thruster of one ion species needs no second gas, in either form.
TEST_F(SputterYieldTest, OneGasNeedsNoSecondGasData) {
  // The trailing 1 limits the work to one gas, so gas 2 is never read, whether its rows are
  // numeric or its count is missing.
  YieldPort context(env, plume);
  SetRows(kAl, {});
  SputtYieldVsEnergy(context, 200, rows, table, atEnergy, 1);
  EXPECT_EQ(Y(1, 1), 0.2);
  EXPECT_TRUE(atEnergy(2, 1).isEmpty());

  // Count -1 selects "energy value;energy value" tables in cells; at 100, "0 0;200 4" interpolates
  // linearly to 2.
  table.redim(Bounds{1, 2}, Bounds{0, 1}, Bounds{1, 5});
  rows(1) = -1;
  table(1, 1, 1) = "0 0;200 4";
  table(1, 1, 2) = "0 1;90 0";
  table(1, 1, 3) = "0 2;200 2";
  SputtYieldVsEnergy(context, 100, rows, table, atEnergy, 1);
  EXPECT_DOUBLE_EQ(Y(1, 1), 2);
  EXPECT_TRUE(atEnergy(2, 6).isEmpty());
  EXPECT_TRUE(port.prompts.empty());
}

// With a once-per-pass state the angle boxes and the empty-table warning come
// once, their repeats go to the log.
TEST_F(SputterYieldTest, OncePerPassBoxesThenTheLog) {
  // OncePerCall shows the first box of each kind. Its repeats go to the log with a leading
  // underscore, so three angles above 90 give two boxes and two log lines.
  OncePerCall once(port);
  YieldPort context(env, plume, &once);
  SetRows({{100, 1, 2, 60, 0.5}}, {{100, 1, 2, 60, 0.5}});
  SputtYieldVsEnergy(context, 100, rows, table, atEnergy);
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  for (int k = 0; k < 3; ++k) SputtYield_at_ion(context, 95, 1, atEnergy, 0);
  ASSERT_EQ(port.prompts.size(), 2u);
  EXPECT_EQ(port.prompts[0].prompt, "error SputtYield_at_ion If th > 90  ");
  EXPECT_EQ(port.prompts[1].buttons, MsgButtons::AbortRetryIgnore);
  EXPECT_EQ(port.warnings, std::vector<Text>(2, "_error SputtYield_at_ion If th > 90  "));

  // Empty yield tables leave the yield columns at 0 and raise the interpolation box once, answered
  // OK and then Ignore, bringing the box count from 2 to 4. The second pass adds only log lines.
  table.redim(Bounds{1, 2}, Bounds{0, 1}, Bounds{1, 5});
  rows(1) = -1;
  table(1, 1, 1) = "";
  table(1, 1, 2) = "0 1;90 0";
  table(1, 1, 3) = "";
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  SputtYieldVsEnergy(context, 100, rows, table, atEnergy, 1);
  SputtYieldVsEnergy(context, 100, rows, table, atEnergy, 1);
  EXPECT_EQ(Y(1, 1), 0);
  EXPECT_EQ(Y(1, 4), 0);
  ASSERT_EQ(port.prompts.size(), 4u);
  EXPECT_EQ(port.prompts[2].prompt, "Warning Interpolation This should never occur Except big wrong database");
  EXPECT_EQ(port.warnings.size(), 5u);
  EXPECT_EQ(port.warnings.back(), "_Warning Interpolation This should never occur Except big wrong database");
}

// Messages kept on a worker come out in their order when replayed.
TEST_F(SputterYieldTest, RecordedMessagesReplayInOrder) {
  // The record shows nothing while the work runs. Replay sends the extrapolation box, the angle
  // error and its abort prompt to the real context in that order.
  YieldNoticeRecord record;
  SetRows(kAl, kAl);
  SputtYieldVsEnergy(record, 1200, rows, table, atEnergy);
  SputtYield_at_ion(record, 95, 1, atEnergy, 0);
  EXPECT_TRUE(port.prompts.empty());
  EXPECT_EQ(Y(1, 1), 0.3 * 2);
  YieldPort context(env, plume);
  port.answer(MsgAnswer::OK).answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  record.replay(context);
  EXPECT_EQ(port.boxTexts(),
            (std::vector<Text>{kExtrapolation, "error SputtYield_at_ion If th > 90  ", kAbortPromptText}));
}

TEST_F(SputterYieldTest, IncidenceLawAndFormulation) {
  struct Case {
    double ym;
    Single formulation;
    double theta, expected;
  };
  // Each row uses Y0 = 1 and thetam = 60. With formulation 0 the yield is Y0 at 0 degrees, Ym at
  // thetam and 0 at 90.
  const Case cases[] = {
      {2, 0, 0, 1},
      {2, 0, 60, 2},
      {2, 0, 75, 1},
      {2, 0, 90, 0},
      {2, 3, 60, 2},  // f = 1 is its own inverse
      {4, 0, 60, 4},
      {4, 3, 60, std::sqrt(2.0)},
      {4, 1, 60, std::sqrt(2.0)},
      {4, 3, 75, 2},  // the straight fall still starts from Ym
  };
  for (const auto& c : cases) {
    SetRows({{100, 1, c.ym, 60, 0.5}}, {{100, 1, c.ym, 60, 0.5}});
    AtEnergy(100);
    EXPECT_NEAR(SputtYield_at_ion(env, c.theta, 1, atEnergy, c.formulation), c.expected, 1e-12)
        << "Ym " << c.ym << " F " << c.formulation << " theta " << c.theta;
  }
}

TEST_F(SputterYieldTest, IncidenceAbove90IsReported) {
  SetRows({{100, 1, 2, 60, 0.5}}, {{100, 1, 2, 60, 0.5}});
  AtEnergy(100);
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  SputtYield_at_ion(env, 95, 1, atEnergy, 0);
  ASSERT_EQ(port.prompts.size(), 2u);
  EXPECT_EQ(port.prompts[0].prompt, "error SputtYield_at_ion If th > 90  ");
  EXPECT_EQ(port.prompts[0].icon, MsgIcon::Critical);
  EXPECT_EQ(port.prompts[1].buttons, MsgButtons::AbortRetryIgnore);
}

TEST_F(SputterYieldTest, TablesInCellsServeBothGases) {
  table.redim(Bounds{1, 2}, Bounds{0, 2}, Bounds{1, 5});
  rows(1) = -1;
  // rows(1) = -1 sends both gases to the cell tables, although gas 2 has a numeric count.
  rows(2) = 2;  // numeric count for gas 2: the first gas decides
  table(1, 1, 1) = "0 0;100 1;200 3";
  table(1, 1, 2) = "0 1;90 0";
  table(1, 1, 3) = "0 0.5;200 1.5";
  table(2, 1, 1) = "0 0;200 4";
  table(2, 1, 2) = "0 1;60 2";
  table(2, 1, 3) = "0 2;200 2";
  AtEnergy(150);
  // At 150, "0 0;100 1;200 3" gives 1 + 0.5 × 2 = 2, and "0 0.5;200 1.5" gives 0.5 + 150/200 =
  // 1.25.
  EXPECT_DOUBLE_EQ(Y(1, 1), 2);
  EXPECT_DOUBLE_EQ(Y(1, 4), 1.25);
  EXPECT_DOUBLE_EQ(Y(2, 1), 3);
  EXPECT_DOUBLE_EQ(Y(2, 4), 2);
  // The angular table is carried to column 7 as text, and column 2 stays empty.
  EXPECT_EQ(atEnergy(2, 7).toText(), "0 1;60 2");
  EXPECT_TRUE(atEnergy(1, 2).isEmpty());
  // The result is the yield times the angular factor: at 45 degrees "0 1;90 0" gives 0.5, so 2 ×
  // 0.5. Gas 2 at 30 gives 1.5 from "0 1;60 2", so 3 × 1.5.
  EXPECT_DOUBLE_EQ(SputtYield_at_ion(env, 45, 1, atEnergy, 0), 2 * 0.5);
  EXPECT_DOUBLE_EQ(SputtYield_at_ion(env, 30, 2, atEnergy, 3), 3 * 1.5);
}

}  // namespace
}  // namespace qel
