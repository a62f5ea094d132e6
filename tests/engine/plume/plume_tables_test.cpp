/*
 * Tests the tabulated thruster model, code 1000, whose density, energy and ratio tables PutTables
 * writes into the record after TD(24). Each test lays out cells by angle and distance, runs the
 * plume, and reads per-cell fields 13 to 17, 33, 34 and 61. Bad tables, and spectrum steps on a
 * model without tables, are shown in boxes once and only logged after that, until
 * out.tableChecksShown or out.spectrumChecksShown is cleared. An Abort answer throws
 * AbortRequested.
 */
#include "engine/plume/plume_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/constants.h"
#include "numerics/vb_error.h"
#include "plume_record_fixture.h"

namespace qel {
namespace {

using test::kCharge;
using test::PlumeRig;
using test::PutTables;
using test::Speed;

// Preset in field 61 to show which cells the plume leaves unwritten.
constexpr float kUntouched = 7;
const char* const kNotTabulated =
    "Spectrum limit: the thruster model shall be 1000. Please modify the input with a thruster MODEL 1000. The "
    "program will abort";
const char* const kTooFewPairs =
    "Spectrum limit: the thruster model shall use \"table-in-cell\" tables for density, energy, ratioXe+. Please "
    "modify the input with a thruster defined by tables. The program will abort";

class TabulatedPlume : public ::testing::Test, public PlumeRig {
 protected:
  TabulatedPlume() {
    TD = test::XenonRecord(1000);
    TD(15) = 90.0;
    TD(19) = 500.0;  // what the reading of the ratio table's text as a number gave
    TD(23) = 50.0;
    // Each table is a list of angle and value pairs: density 1, 0.5 and 0.1 at 0, 30 and 60
    // degrees; energy 300 to 200 eV; ratio 0.9 to 0.7.
    PutTables(TD, {{0, 1.0, 30, 0.5, 60, 0.1}, {0, 300, 60, 200}, {0, 0.9, 60, 0.7}});
  }
  // Density table of ten rows: angles 5, 15, .., 95, values 1, 2, .., 10.
  void TenRowDensity() {
    std::vector<double> density;
    for (int i = 1; i <= 10; ++i) {
      density.push_back(5 + 10 * (i - 1));
      density.push_back(i);
    }
    PutTables(TD, {density, {0, 300, 60, 300}, {}});
    TD(15) = 120.0;
  }
};

// Gives the current share of singly charged ions when a share R of the density is singly charged.
// Doubly charged ions carry twice the charge at sqrt(2) times the speed, which gives the factor
// 2^1.5; R = 0.9 gives 0.9 / 1.1828, about 0.761.
double SinglyChargedShare(double R) { return R / (R + (1 - R) * std::pow(2.0, 1.5)); }

TEST_F(TabulatedPlume, CellsFromTheThreeTables) {
  row(1, {0, 15, 70, 95}, 2);
  for (Long i = 1; i <= 4; ++i) t.cells.set(1, i, 1, 61, kUntouched);
  run();
  EXPECT_EQ(90, maxAngle);
  struct Expected {
    double N, E, R;
  };
  // At 15 degrees every table is interpolated, giving 0.75, 275 and 0.85. At 70 degrees density
  // and ratio hold their last values, while the expected energy is the table read at 50 degrees,
  // the value of TD(23): 300 - 100 * 50 / 60, about 216.7 eV.
  const Expected cells[] = {{1, 300, 0.9}, {0.75, 275, 0.85}, {0.1, 300 - 100 * 50 / 60.0, 0.7}};
  for (Long i = 1; i <= 3; ++i) {
    const Expected& e = cells[i - 1];
    SCOPED_TRACE(i);
    EXPECT_NEAR(e.N, f(1, i, 14), 1e-6);
    EXPECT_NEAR(e.N / 4, f(1, i, 15), 1e-6);
    EXPECT_NEAR(e.E, f(1, i, 16), 1e-4);
    EXPECT_NEAR(Speed(1, e.E), f(1, i, 17), 1e-6 * Speed(1, 300));
    EXPECT_NEAR(SinglyChargedShare(e.R), f(1, i, 61), 1e-6);
    // The ratio table is the singly charged share of the density.
    EXPECT_NEAR(e.R, f(1, i, 33) / f(1, i, 13), 1e-6);
    const double carried = kCharge * f(1, i, 33) * Speed(1, e.E) + 2 * kCharge * f(1, i, 34) * Speed(2, e.E);
    // Field 15, the density over the squared distance, must equal e n1 v1 + 2 e n2 v2, with both
    // species at the cell's energy.
    EXPECT_NEAR(f(1, i, 15), carried, 1e-5 * carried);
  }
  for (int field = 13; field <= 17; ++field) EXPECT_EQ(0, f(1, 4, field)) << "c15 bounds the cone, not c19";
  EXPECT_EQ(kUntouched, f(1, 4, 61));
  EXPECT_TRUE(port.prompts.empty());
}

TEST_F(TabulatedPlume, SharesOfTheRecordWithoutRatioTable) {
  PutTables(TD, {{0, 1.0, 60, 0.1}, {0, 300, 60, 200}, {}});
  row(1, {30});
  run();
  // Without a ratio table the share is the record's TD(5). At 30 degrees the energy is 250 eV,
  // halfway along its table.
  EXPECT_NEAR(0.76088, f(1, 1, 61), 1e-6);
  EXPECT_NEAR(f(1, 1, 15), kCharge * f(1, 1, 33) * Speed(1, 250) / 0.76088, 1e-5 * f(1, 1, 15));
  EXPECT_TRUE(port.prompts.empty());
}

TEST_F(TabulatedPlume, OnePairHeldAtEveryAngleOutsideASpectrum) {
  PutTables(TD, {{20, 0.4}, {0, 300, 60, 200}, {}});
  row(1, {0, 50});
  run();
  EXPECT_NEAR(0.4, f(1, 1, 14), 1e-6);
  EXPECT_NEAR(0.4, f(1, 2, 14), 1e-6);
  EXPECT_TRUE(port.prompts.empty());
}

TEST_F(TabulatedPlume, ResidualEnergiesAndShares) {
  // No energy left and every ion singly charged; then none singly charged.
  PutTables(TD, {{0, 1.0, 60, 1.0}, {0, 0, 60, 0}, {0, 1, 60, 0}});
  row(1, {0, 60});
  run();
  EXPECT_EQ(1, f(1, 1, 61));
  EXPECT_EQ(0, f(1, 1, 13));
  EXPECT_EQ(0, f(1, 1, 33));
  EXPECT_EQ(0, f(1, 1, 34));
  EXPECT_EQ(0, f(1, 2, 61));
  EXPECT_EQ(0, f(1, 2, 33));
  EXPECT_GT(f(1, 2, 15), 0);
  PutTables(TD, {{0, 1.0, 60, 1.0}, {0, 300, 60, 300}, {0, 0, 60, 0}});
  run();
  EXPECT_EQ(0, f(1, 1, 33)) << "no singly charged ions";
  EXPECT_GT(f(1, 1, 34), 0);
  EXPECT_TRUE(port.prompts.empty());
  EXPECT_TRUE(port.warnings.empty());
}

TEST_F(TabulatedPlume, OddValueCountsReportedThenWholePairsUsed) {
  PutTables(TD, {{0, 1.0, 60, 0.5, 99}, {0, 300, 7}, {0, 1, 60, 1}});
  // The density table has five values and the energy table three, so each is reported. Ignore on
  // the abort question lets the run use the whole pairs: density at 30 degrees is 0.75, and energy
  // holds 300.
  port.answer(MsgAnswer::OK).answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  row(1, {30});
  run();
  ASSERT_EQ(3u, port.prompts.size());
  EXPECT_EQ("error table density thruster Model 1000 ", port.prompts[0].prompt);
  EXPECT_EQ(MsgIcon::Critical, port.prompts[0].icon);
  EXPECT_EQ("error table energy thruster Model 1000 ", port.prompts[1].prompt);
  EXPECT_EQ("Do you want to abort? See Tavrin if the error cannot be solved ", port.prompts[2].prompt);
  EXPECT_NEAR(0.75, f(1, 1, 14), 1e-6);
  EXPECT_EQ(300, f(1, 1, 16));

  // The plume runs again at every rotation step of the run: the same
  // reports only go to the log.
  port.prompts.clear();
  run();
  EXPECT_TRUE(port.prompts.empty());
  EXPECT_EQ(port.warnings, (std::vector<Text>{"_error table density thruster Model 1000 ",
                                              "_error table energy thruster Model 1000 "}));
  EXPECT_NEAR(0.75, f(1, 1, 14), 1e-6);

  // A new run shows them again.
  out.tableChecksShown = false;
  // Only the ratio table is odd now, and Abort on the question that follows its report throws.
  PutTables(TD, {{0, 1.0}, {0, 300}, {0, 1, 2}});
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Abort);
  EXPECT_THROW(run(), AbortRequested);
  EXPECT_EQ("error table IonPlus density ratio  thruster Model 1000 ", port.prompts[0].prompt);
}

TEST_F(TabulatedPlume, SpectrumStepOneKeepsTheOutermostBin) {
  TenRowDensity();
  // With ten rows, step s keeps the bin that starts at row 10 - s. Step 1 keeps rows 9 and 10,
  // from 85 to 95 degrees. Below the bin the density is 0, and beyond row 10 it holds up to the
  // cone of TD(15).
  row(1, {60, 84.9995, 85, 90, 95, 110});
  run(0, 1);
  EXPECT_EQ(85, spectrumAngle);
  EXPECT_EQ(0, f(1, 1, 14));
  EXPECT_NEAR(4.5, f(1, 2, 14), 0.05) << "rising over 0.001 degree below the bin";
  EXPECT_NEAR(9, f(1, 3, 14), 1e-6);
  EXPECT_NEAR(9.5, f(1, 4, 14), 1e-6);
  EXPECT_NEAR(10, f(1, 5, 14), 1e-6);
  EXPECT_NEAR(10, f(1, 6, 14), 1e-6) << "the last value is held up to the cone";
  EXPECT_TRUE(port.prompts.empty());

  // The record keeps the whole table for the next step.
  run(0, 2);
  // Step 2 keeps rows 8 and 9, from 75 to 85 degrees.
  EXPECT_EQ(75, spectrumAngle);
  EXPECT_NEAR(9, f(1, 3, 14), 1e-6) << "the bin's upper edge, falling to 0 at 85.001";
  EXPECT_EQ(0, f(1, 4, 14));
  EXPECT_EQ(0, f(1, 6, 14));
}

TEST_F(TabulatedPlume, SpectrumStepBeyondTheTable) {
  TenRowDensity();
  row(1, {2, 5, 5.0005, 10, 50});
  run(0, 10);  // k = 0: row 1 alone keeps its value
  // Step 10 keeps row 1 alone, spectrumAngle is -1, and the density falls to 0 just past 5
  // degrees.
  EXPECT_EQ(-1, spectrumAngle);
  EXPECT_NEAR(1, f(1, 1, 14), 1e-6) << "held below the first angle";
  EXPECT_NEAR(1, f(1, 2, 14), 1e-6);
  EXPECT_NEAR(0.5, f(1, 3, 14), 0.05);
  EXPECT_EQ(0, f(1, 4, 14));
  EXPECT_EQ(0, f(1, 5, 14));

  // Reset so that the next check shows step 12 itself writing -1.
  spectrumAngle = -7;
  run(0, 12);  // k < 0: nothing left
  EXPECT_EQ(-1, spectrumAngle);
  for (Long i = 1; i <= 5; ++i) EXPECT_EQ(0, f(1, i, 14)) << i;
  EXPECT_TRUE(port.prompts.empty());
}

TEST_F(TabulatedPlume, SpectrumNeedsTheTabulatedModel) {
  // An analytic model has no tables: both refusals, one abort prompt, and the
  // model's own law at this step.
  TD = test::XenonRecord(0);
  TD(12) = 1.5;
  TD(13) = 2.0;
  TD(15) = 60.0;
  row(1, {0});
  port.answer(MsgAnswer::OK).answer(MsgAnswer::OK).answer(MsgAnswer::Retry);
  run(0, 3);
  ASSERT_EQ(3u, port.prompts.size());
  EXPECT_EQ(kNotTabulated, port.prompts[0].prompt);
  EXPECT_EQ(MsgIcon::Critical, port.prompts[0].icon);
  EXPECT_EQ(kTooFewPairs, port.prompts[1].prompt);
  EXPECT_EQ(MsgButtons::AbortRetryIgnore, port.prompts[2].buttons);
  // Neither refusal sets spectrumAngle, and the cell follows the analytic law: 1.5 / kPi on the
  // axis at 1 m.
  EXPECT_EQ(-7, spectrumAngle);
  EXPECT_NEAR(1.5 / kPi, f(1, 1, 14), 1e-6);

  // The next step of the same run only logs both refusals.
  port.prompts.clear();
  run(0, 4);
  EXPECT_TRUE(port.prompts.empty());
  EXPECT_EQ(port.warnings, (std::vector<Text>{"_" + Text(kNotTabulated), "_" + Text(kTooFewPairs)}));
  EXPECT_NEAR(1.5 / kPi, f(1, 1, 14), 1e-6);

  // A tabulated model of one pair, in a new run.
  out.spectrumChecksShown = false;
  TD = test::XenonRecord(1000);
  TD(15) = 60.0;
  PutTables(TD, {{0, 1.0}, {0, 300, 60, 200}, {}});
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Abort);
  EXPECT_THROW(run(0, 1), AbortRequested);
  EXPECT_EQ(kTooFewPairs, port.prompts[0].prompt);
}

}  // namespace
}  // namespace qel
