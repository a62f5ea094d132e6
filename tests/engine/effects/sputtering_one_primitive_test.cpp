/*
 * Runs the one-primitive sputtering routine on hand-built cells and checks the fields it writes:
 * the erosion rate, field 31 (the incidence used), the yield and the emission. Each case builds a
 * fresh SputterRig, shapes one or two primitives, sets the thruster record td, the options and the
 * materials, calls run, then reads cells and the scripted port's prompts and warnings back.
 * Expected rates come from ErosionRate, which computes cos(theta)·share·Y·J/(Z·e) and converts it
 * with molar mass, Avogadro and density. Answers to boxes are queued on the port before the run
 * and are consumed in order.
 */
#include "engine/effects/sputtering_one_primitive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "heat_rig.h"
#include "sputter_rig.h"

namespace qel {
namespace {

namespace cf = cellfield;
using test::ErosionRate;
using test::kSputAvogadro;
using test::kSputCharge;
using test::SputterRig;

// The primitive index used by most cases; the log texts checked below name it as primitive 1.
constexpr Long kP = 1;

// The tolerance scales with |expected|, so an expected value of 0 demands an exact 0.
void ExpectRelative(double actual, double expected, double tol, const char* what) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * tol) << what;
}

// A cell whose Hidden field is nonzero keeps its rate and field 31 as they were, but its yield and
// emission are reset to 0.
TEST(SputteringOnePrimitive, HiddenCellsOnlyClearYieldAndEmission) {
  // All three values count as hidden, including one just above 2.
  for (float hidden : {0.25f, 0.5f, 2.001f}) {
    SputterRig rig;
    rig.primitive(kP, 1, 1);
    rig.fill(kP, cf::Hidden, hidden);
    rig.fill(kP, cf::Sputtering, 7e-9f);
    rig.fill(kP, cf::IncidenceUsed, 33);
    rig.fill(kP, cf::SputYield, 5);
    rig.fill(kP, cf::BetaEmission, 5);
    rig.run(kP);
    EXPECT_EQ(rig.f(kP, 1, 1, cf::Sputtering), 7e-9f) << hidden;
    EXPECT_EQ(rig.f(kP, 1, 1, cf::IncidenceUsed), 33) << hidden;
    EXPECT_EQ(rig.f(kP, 1, 1, cf::SputYield), 0) << hidden;
    EXPECT_EQ(rig.f(kP, 1, 1, cf::BetaEmission), 0) << hidden;
  }
}

// The side of the surface: which incidence is used and what field 31 shows.
TEST(SputteringOnePrimitive, RectoModesAndTheRotatingPrimitive) {
  // thetaUsed is the angle fed to ErosionRate for the expected rate; a negative value means the
  // cell must end with rate, yield and emission all 0.
  struct Case {
    double recto;
    float incidence;
    bool rotating;
    float before31;    // field 31 on entry
    float after31;     // field 31 on return
    double thetaUsed;  // < 0: no contribution
  };
  // These cases show the following. With Recto 0, an incidence above 90 folds to 180 minus the
  // incidence unless the primitive is the rotating one. With Recto 1, 120 is written as is and
  // adds nothing. With Recto 2, 30 becomes 150 and adds nothing, while 120 becomes 60 and counts.
  // Where field 31 is not replaced, a 0 turns into 1 and a 7 stays 7.
  const Case cases[] = {
      {0, 0, false, 0, 1, 0},                                // 31 = 1 at theta 0
      {0, 60, false, 0, 1, 60},                              // not folded: 31 keeps its value
      {0, 60, false, 7, 7, 60},   {0, 90, false, 0, 1, 90},  // computed: the yield counts, the rate nearly 0
      {0, 120, false, 0, 60, 60},                            // folded
      {0, 120, true, 0, 1, -1},                              // never folded on the rotating primitive
      {0, 120, true, 7, 7, -1},   {1, 120, false, 0, 120, -1}, {1, 30, true, 0, 30, 30},
      {2, 30, false, 0, 150, -1}, {2, 120, false, 0, 60, 60},  {3, 120, false, 0, 1, -1},  // any other value: nothing
  };
  for (const Case& c : cases) {
    SputterRig rig;
    rig.primitive(kP, 1, 1);
    rig.options.recto = c.recto;
    // Index 2 names a primitive other than kP, so kP is not the rotating one.
    rig.rotPrim = c.rotating ? kP : 2;
    rig.fill(kP, cf::Incidence, c.incidence);
    rig.fill(kP, cf::IncidenceUsed, c.before31);
    rig.run(kP);
    const auto label = ::testing::Message()
                       << "Recto " << c.recto << " incidence " << c.incidence << (c.rotating ? " rotating" : "");
    EXPECT_EQ(rig.f(kP, 1, 1, cf::IncidenceUsed), c.after31) << label;
    if (c.thetaUsed < 0) {
      EXPECT_EQ(rig.f(kP, 1, 1, cf::Sputtering), 0) << label;
      EXPECT_EQ(rig.f(kP, 1, 1, cf::SputYield), 0) << label;
      EXPECT_EQ(rig.f(kP, 1, 1, cf::BetaEmission), 0) << label;
    } else {
      const double rate = ErosionRate(c.thetaUsed, 1, SputterRig::kY1, SputterRig::kJ, 1, rig.first);
      // At 90 degrees the cosine leaves only rounding residue, so the 1e-30 term lets a near-zero
      // rate pass.
      EXPECT_NEAR(rig.f(kP, 1, 1, cf::Sputtering), rate, 1e-6 * rate + 1e-30) << label;
      EXPECT_EQ(rig.f(kP, 1, 1, cf::SputYield), SputterRig::kY1) << label;
      EXPECT_EQ(rig.f(kP, 1, 1, cf::BetaEmission), SputterRig::kB1) << label;
    }
  }
}

// Columns left untouched by the type code, and the box of an unknown code.
TEST(SputteringOnePrimitive, TypeLimitsPerColumn) {
  // lastComputed is the last column the routine fills; columns beyond it keep the sentinel 9 and
  // leave field 31 at 0.
  struct Case {
    double type;
    Long nx;
    Long lastComputed;
  };
  // These cases show types 8, 9 and 11 stopping two columns short of Nx, types 12 and 13 three
  // short, and type 14 four short. Types 1, 7, 15 and 16 fill every column. With Nx 2 under type
  // 8, or Nx 4 under type 14, no column is filled. Type 11.5 fills every column without a box.
  const Case cases[] = {{1, 10, 10}, {7, 10, 10},  {8, 10, 8},   {9, 10, 8}, {11, 10, 8}, {12, 10, 7},   {13, 10, 7},
                        {14, 10, 6}, {15, 10, 10}, {16, 10, 10}, {8, 2, 0},  {14, 4, 0},  {11.5, 10, 10}};
  for (const Case& c : cases) {
    SputterRig rig;
    rig.primitive(kP, c.nx, 3, c.type);
    rig.fill(kP, cf::SputYield, 9);
    rig.fill(kP, cf::BetaEmission, 9);
    rig.run(kP);
    for (Long i = 1; i <= c.nx; ++i)
      for (Long j = 1; j <= 3; ++j) {
        const bool computed = i <= c.lastComputed;
        EXPECT_EQ(rig.f(kP, i, j, cf::SputYield), computed ? SputterRig::kY1 : 9)
            << "type " << c.type << " Nx " << c.nx << " cell " << i << "," << j;
        EXPECT_EQ(rig.f(kP, i, j, cf::BetaEmission), computed ? SputterRig::kB1 : 9);
        EXPECT_EQ(rig.f(kP, i, j, cf::IncidenceUsed), computed ? 1 : 0);
      }
    // None of these types, the fractional one included, raises a box.
    EXPECT_TRUE(rig.port.prompts.empty());
  }
}

TEST(SputteringOnePrimitive, UnknownTypeIsShownOnceEveryColumnComputed) {
  SputterRig rig;
  rig.primitive(kP, 4, 2, 17);
  // The single OK answer covers the one box that this unknown type code raises.
  rig.port.answer(MsgAnswer::OK);
  rig.run(kP);
  ASSERT_EQ(rig.port.prompts.size(), 1u);
  EXPECT_EQ(rig.port.prompts[0].prompt, "Type not identified in Sputtering");
  EXPECT_EQ(rig.port.prompts[0].title, " Memo Information");
  EXPECT_EQ(rig.port.prompts[0].icon, MsgIcon::Information);
  // Log entries repeat the box text with a leading underscore; the log holds three of them here.
  EXPECT_EQ(rig.port.warnings, std::vector<Text>(3, "_Type not identified in Sputtering"));
  // Even with the type unknown, every column still gets its yield, checked on row 2.
  for (Long i = 1; i <= 4; ++i) EXPECT_EQ(rig.f(kP, i, 2, cf::SputYield), SputterRig::kY1) << i;
}

void ExpectSameMaterial(const SputterMaterial& a, const SputterMaterial& b) {
  EXPECT_EQ(a.molarMass, b.molarMass);
  EXPECT_EQ(a.density, b.density);
  // ASSERT stops the comparison when the row counts differ, before the loops would index past the
  // shorter table.
  ASSERT_EQ(a.table.ubound(2), b.table.ubound(2));
  for (int g = 1; g <= 2; ++g) {
    EXPECT_EQ(a.rowCount(g).toDouble(), b.rowCount(g).toDouble());
    for (Long r = 0; r <= a.table.ubound(2); ++r)
      for (int c = 1; c <= 5; ++c) EXPECT_TRUE(a.table(g, r, c) == b.table(g, r, c)) << g << " " << r << " " << c;
  }
}

// Rows beyond Ny/2 of a two-sided rectangle take the second material, whose
// table is longer than the first's; nothing is asked and the materials are
// as they were.
TEST(SputteringOnePrimitive, TwoMaterialSplitOfTheTwoSidedRectangle) {
  // firstSecondRow is the first row that uses the second material: rows above Ny/2, for example
  // rows 3 to 5 of Ny 5, rows 3 and 4 of Ny 4, and row 1 of Ny 1.
  struct Case {
    double type;
    Long ny;
    bool cleaning;
    Long firstSecondRow;  // first row of the second material, 0 none
  };
  // Types 16 and 1, and type 15 during a cleaning pass, never switch to the second material.
  const Case cases[] = {{15, 5, false, 3}, {15, 4, false, 3}, {15.5, 5, false, 3}, {15, 1, false, 1},
                        {16, 5, false, 0}, {1, 5, false, 0},  {15, 5, true, 0}};
  for (const Case& c : cases) {
    SputterRig rig;
    // The second material has 40 rows against the first's 2, so reading one material with the
    // other's row count would show up here.
    ASSERT_GT(rig.second.table.ubound(2), rig.first.table.ubound(2));
    const SputterMaterial first = rig.first, second = rig.second;
    rig.primitive(kP, 2, c.ny, c.type);
    rig.options.cleaningPass = c.cleaning;
    rig.modelMat = 3;
    rig.run(kP, true);
    const int target = c.cleaning ? 97 : cf::Sputtering;
    for (Long j = 1; j <= c.ny; ++j) {
      const bool two = c.firstSecondRow != 0 && j >= c.firstSecondRow;
      const SputterMaterial& m = two ? second : first;
      const double rate = ErosionRate(0, 1, two ? SputterRig::kY2 : SputterRig::kY1, SputterRig::kJ, 1, m);
      const auto label = ::testing::Message() << "type " << c.type << " Ny " << c.ny << " row " << j;
      ExpectRelative(rig.f(kP, 2, j, target), rate, 1e-6, "rate");
      EXPECT_EQ(rig.f(kP, 2, j, cf::SputYield), two ? SputterRig::kY2 : SputterRig::kY1) << label;
      EXPECT_EQ(rig.f(kP, 2, j, cf::BetaEmission), two ? SputterRig::kB2 : SputterRig::kB1) << label;
      if (c.cleaning) {
        EXPECT_EQ(rig.f(kP, 2, j, cf::Sputtering), 0) << label;
      }
    }
    EXPECT_TRUE(rig.port.prompts.empty());
    ExpectSameMaterial(rig.first, first);
    ExpectSameMaterial(rig.second, second);
  }
}

// Two calls on one cell: the rate is added to the stored value on each call, while the yield is
// overwritten.
TEST(SputteringOnePrimitive, RatesAddToWhatTheCellHolds) {
  SputterRig rig;
  rig.primitive(kP, 1, 1);
  rig.fill(kP, cf::Sputtering, 1e-10f);
  rig.run(kP);
  rig.run(kP);
  const double rate = ErosionRate(0, 1, SputterRig::kY1, SputterRig::kJ, 1, rig.first);
  const float once = static_cast<float>(1e-10f + rate);
  EXPECT_EQ(rig.f(kP, 1, 1, cf::Sputtering), static_cast<float>(once + rate));
  EXPECT_EQ(rig.f(kP, 1, 1, cf::SputYield), SputterRig::kY1);  // set, not summed over calls
}

// The plume region by model code: 0 and 100 by TD(15), 1 by TD(19).
TEST(SputteringOnePrimitive, PlumeRegionByModel) {
  // These cases show the plume region. Under model 0 a cell counts while its axis angle is at most
  // TD(15), so 40 counts and 41 does not. Under model 1 it counts while the angle is at most
  // TD(19). Under model 100, 30 and 40 count against TD(15) 40 but 60 does not.
  struct Case {
    double model, c15, c19, alpha;
    bool computed;
  };
  const Case cases[] = {{0, 40, 80, 40, true},   {0, 40, 80, 41, false},  {1, 40, 80, 60, true},
                        {1, 40, 80, 81, false},  {1, 80, 40, 60, false},  {100, 40, 80, 60, false},
                        {100, 40, 10, 30, true}, {100, 40, 10, 40, true}, {1000, 40, 80, 40, true}};
  for (const Case& c : cases) {
    SputterRig rig;
    rig.primitive(kP, 1, 1);
    rig.td(24) = c.model;
    rig.td(15) = c.c15;
    rig.td(19) = c.c19;
    rig.fill(kP, cf::AxisAngle, static_cast<float>(c.alpha));
    // An incidence of 120 folds to 60 on this non-rotating primitive, so field 31 shows 60 whether
    // the cell is inside the region or not.
    rig.fill(kP, cf::Incidence, 120);
    rig.fill(kP, cf::SputYield, 9);
    rig.run(kP);
    const auto label = ::testing::Message() << "model " << c.model << " alpha " << c.alpha;
    // Outside the region the yield is cleared to 0 rather than left at the sentinel 9.
    EXPECT_EQ(rig.f(kP, 1, 1, cf::SputYield), c.computed ? SputterRig::kY1 : 0) << label;
    EXPECT_EQ(rig.f(kP, 1, 1, cf::Sputtering) > 0, c.computed) << label;
    EXPECT_EQ(rig.f(kP, 1, 1, cf::IncidenceUsed), 60) << label;  // set either way
  }
}

// Shares by species: the record's, or field 61 with a charge-ratio table.
TEST(SputteringOnePrimitive, SpeciesSharesAndTheChargeRatioTable) {
  // td(1) is the species count, td(5) and td(9) their record shares, and td(2) and td(6) their
  // charge numbers, set to 1 and 2 by the rig.
  struct Case {
    double species;
    double share1, share2;
    // For example, an end of 33 gives Int(3/2) = 1 pair, so field 61 sets the first share to 0.25
    // and the second to 0.75. An end of 31 gives 0 pairs, and the record's shares stand.
    int ratioEnd;  // TD(-6) with TD(-5) = 30: Int((end - 30) / 2) pairs
    float field61;
    double expected1, expected2;  // the shares used, 0 for a species passed over
  };
  // Species count 0 adds nothing. A count of 1 uses only the first share. When the table is
  // present, field 61 overrides even record shares of 0.
  const Case cases[] = {
      {0, 1, 1, 30, 0.3f, 0, 0},
      {1, 0.7, 0.3, 30, 0.3f, 0.7, 0},
      {2, 0.7, 0.3, 30, 0.3f, 0.7, 0.3},
      {2, 0.7, 0, 30, 0.3f, 0.7, 0},        // share 0: passed over
      {2, 0, 0, 32, 0.8f, 0.8f, 1 - 0.8f},  // one pair: field 61 gives both
      {2, 0.7, 0.3, 33, 0.25f, 0.25, 0.75},
      {2, 0.7, 0.3, 31, 0.25f, 0.7, 0.3},  // half a pair is no table
  };
  for (const Case& c : cases) {
    SputterRig rig;
    rig.primitive(kP, 1, 1);
    rig.td(1) = c.species;
    rig.td(5) = c.share1;
    rig.td(9) = c.share2;
    rig.td(-5) = 30;
    rig.td(-6) = c.ratioEnd;
    rig.fill(kP, cf::RelCurrent, c.field61);
    rig.run(kP);
    const auto label = ::testing::Message() << "species " << c.species << " shares " << c.share1 << "/" << c.share2
                                            << " ratio end " << c.ratioEnd;
    // The yield field sums the yield of each contributing species without weights, while the
    // emission is weighted by the shares.
    const double y = (c.expected1 != 0 ? SputterRig::kY1 : 0) + (c.expected2 != 0 ? SputterRig::kY1 : 0);
    EXPECT_FLOAT_EQ(rig.f(kP, 1, 1, cf::SputYield), static_cast<float>(y)) << label;
    EXPECT_FLOAT_EQ(rig.f(kP, 1, 1, cf::BetaEmission),
                    static_cast<float>(c.expected1 * SputterRig::kB1 + c.expected2 * SputterRig::kB1))
        << label;
    // Species 2 is doubly charged: twice the energy, half the ions.
    const double rate = ErosionRate(0, c.expected1, SputterRig::kY1, SputterRig::kJ, 1, rig.first) +
                        ErosionRate(0, c.expected2, SputterRig::kY1, SputterRig::kJ, 2, rig.first);
    // For species count 0 the expected rate is 0, so the tolerance is 0 and the rate must be
    // exactly 0.
    EXPECT_NEAR(rig.f(kP, 1, 1, cf::Sputtering), rate, 1e-6 * rate) << label;
    EXPECT_TRUE(rig.port.prompts.empty()) << label;
  }
}

// Each species' yield at its own energy: emission and yield sums of two
// species under a charge-ratio table.
TEST(SputteringOnePrimitive, TwoSpeciesEachAtItsOwnEnergy) {
  SputterRig rig;
  rig.primitive(kP, 1, 1);
  // Y0 and B rise with the energy: 1 at 100 eV, 2 at 400 eV, 3 at 900 eV
  // (straight in the square root of the energy up to the 0.001 of the law).
  for (int g = 1; g <= 2; ++g) {
    // Both gases get three rows. rowCount is set before the redim so the count and the table
    // agree.
    rig.first.rowCount(g) = 3;
    rig.first.table.redim(Bounds{1, 2}, Bounds{0, 3}, Bounds{1, 5});
  }
  for (int g = 1; g <= 2; ++g)
    for (Long r = 1; r <= 3; ++r) {
      // The energies are 100, 400 and 900 eV, and each row's yield, maximum and emission equal its
      // row number.
      const double e = 100.0 * static_cast<double>(r * r);
      rig.first.table(g, r, 1) = e;
      rig.first.table(g, r, 2) = static_cast<double>(r);
      rig.first.table(g, r, 3) = static_cast<double>(r);
      rig.first.table(g, r, 4) = 90.0;
      rig.first.table(g, r, 5) = static_cast<double>(r);
    }
  rig.td(1) = 2;
  rig.td(-5) = 30;
  // An end of 34 gives Int(4/2) = 2 pairs, so field 61 (0.6) supplies the shares.
  rig.td(-6) = 34;
  rig.fill(kP, cf::Energy, 200);  // species 1 at 200 eV, species 2 at 400 eV
  rig.fill(kP, cf::RelCurrent, 0.6f);
  rig.run(kP);
  // sL and sU are the square roots of 100 and 400, the rows that bracket 200 eV; the yield is
  // interpolated in the square root of the energy, about 1 + 4.142/10.001 ≈ 1.414.
  const double s = std::sqrt(200.0), sL = 10, sU = 20;
  const double y1 = 1 + (s - sL) / (sU + 0.001 - sL);
  // The emission is interpolated in the energy itself: 1 + (200 − 100)/(400.001 − 100).
  const double b1 = 1 + 100 / 300.001;
  // Species 2, at 400 eV, lands exactly on row 2 and so adds a yield of 2.
  EXPECT_FLOAT_EQ(rig.f(kP, 1, 1, cf::SputYield), static_cast<float>(y1 + 2));
  EXPECT_FLOAT_EQ(rig.f(kP, 1, 1, cf::BetaEmission), static_cast<float>(0.6f * b1 + (1 - 0.6f) * 2));
}

// Zero charge numbers and zero densities add nothing, and say so once per
// call in the log.
TEST(SputteringOnePrimitive, ZeroChargeOrDensityAddNothingLoggedOncePerCall) {
  {
    // Species 2 has share 0.5 but charge 0, so only species 1 at share 1 contributes; the nine
    // cells produce a single warning.
    SputterRig rig;
    rig.primitive(kP, 3, 3);
    rig.td(1) = 2;
    rig.td(9) = 0.5;
    rig.td(6) = 0.0;
    rig.fill(kP, cf::Sputtering, 1e-12f);
    rig.run(kP);
    const double rate = ErosionRate(0, 1, SputterRig::kY1, SputterRig::kJ, 1, rig.first);
    EXPECT_EQ(rig.f(kP, 3, 3, cf::Sputtering), static_cast<float>(1e-12f + rate));
    EXPECT_EQ(rig.f(kP, 3, 3, cf::SputYield), SputterRig::kY1);
    EXPECT_EQ(rig.f(kP, 3, 3, cf::BetaEmission), SputterRig::kB1);
    ASSERT_EQ(rig.port.warnings.size(), 1u);
    EXPECT_EQ(rig.port.warnings[0],
              "_Charge number 0 of ion species 2 in Sputtering: the species adds nothing on primitive 1");
    EXPECT_TRUE(rig.port.prompts.empty());
  }
  {
    // With density 0 the stored rate stays unchanged, yet the yield is still written; again one
    // warning covers all nine cells.
    SputterRig rig;
    rig.primitive(kP, 3, 3);
    rig.first.density = 0;
    rig.fill(kP, cf::Sputtering, 1e-12f);
    rig.run(kP);
    EXPECT_EQ(rig.f(kP, 2, 2, cf::Sputtering), 1e-12f);
    EXPECT_EQ(rig.f(kP, 2, 2, cf::SputYield), SputterRig::kY1);
    ASSERT_EQ(rig.port.warnings.size(), 1u);
    EXPECT_EQ(rig.port.warnings[0], "_Density 0 of the material in Sputtering: no erosion rate on primitive 1");
    EXPECT_TRUE(rig.port.prompts.empty());
  }
}

// A single-species thruster needs no yield data of a second gas.
TEST(SputteringOnePrimitive, SingleSpeciesWithoutSecondGasRows) {
  SputterRig rig;
  rig.primitive(kP, 2, 2);
  // The second gas has no rows; since td(1) is 1 that gas is never read.
  rig.first.rowCount(2) = 0;
  rig.run(kP);
  EXPECT_EQ(rig.f(kP, 2, 2, cf::SputYield), SputterRig::kY1);
  EXPECT_TRUE(rig.port.prompts.empty());
  EXPECT_TRUE(rig.port.warnings.empty());
}

// An angle of maximum yield beyond 90 degrees, reached below the first
// tabulated energy with Ym 0 (elsewhere the exponent fails first).
void BadAngleOfMaximumYield(SputterRig& rig) {
  // Ym is 0 and the angle of maximum yield is 95, which the routine rejects only below the first
  // tabulated energy of 1 eV, hence the energy of 0.5.
  for (int g = 1; g <= 2; ++g)
    for (Long r = 1; r <= 2; ++r) {
      rig.first.table(g, r, 3) = 0.0;
      rig.first.table(g, r, 4) = 95.0;
    }
  // Only primitives already shaped by primitive() have Nx above 0 and receive the low energy.
  for (Long p : {Long{1}, Long{2}})
    if (rig.cells.header(p, headerfield::Nx) > 0) rig.fill(p, cf::Energy, 0.5f);
}

// An angle of maximum yield beyond 90 degrees: the box and the abort prompt
// come once per pass, repeats go to the log.
TEST(SputteringOnePrimitive, YieldAngleBoxOncePerPass) {
  SputterRig rig;
  rig.primitive(kP, 2, 2);
  rig.primitive(2, 1, 1);
  BadAngleOfMaximumYield(rig);
  // OK answers the yield box and Ignore answers the abort prompt that follows it; the queue is
  // shared by both calls.
  rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  rig.run(kP);
  rig.run(2);
  ASSERT_EQ(rig.port.prompts.size(), 2u);
  EXPECT_EQ(rig.port.prompts[0].prompt, "error SputtYield_at_ion If ThetamaxDeg > 90 ");
  EXPECT_EQ(rig.port.prompts[1].buttons, MsgButtons::AbortRetryIgnore);
  // There are five bad cells across the two calls: one is shown in the box and the other four go
  // to the log.
  EXPECT_EQ(rig.port.warnings, std::vector<Text>(4, "_error SputtYield_at_ion If ThetamaxDeg > 90 "));
}

TEST(SputteringOnePrimitive, AbortInTheYieldPromptEndsTheCall) {
  SputterRig rig;
  rig.primitive(kP, 2, 2);
  BadAngleOfMaximumYield(rig);
  rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Abort);
  // The Abort answer propagates out of the call as AbortRequested.
  EXPECT_THROW(rig.run(kP), AbortRequested);
}

TEST(SputteringOnePrimitive, RunTimeErrorsReportedOncePerCall) {
  SputterRig rig;
  rig.primitive(kP, 3, 2);
  // Both yield rows of gas 1 are text, so reading them fails on every cell.
  rig.first.table(1, 1, 2) = "not a number";
  rig.first.table(1, 2, 2) = "not a number";
  rig.port.answer(MsgAnswer::Ignore);
  rig.run(kP);
  ASSERT_EQ(rig.port.prompts.size(), 1u);
  EXPECT_EQ(rig.port.prompts[0].title, "Error fautea_SpaceApplicationEffectSPUTTERINGonePrimitive");
  EXPECT_EQ(rig.port.prompts[0].buttons, MsgButtons::AbortRetryIgnore);
  // Of the six cells, the first error goes to the Ignore prompt and the remaining five are logged.
  EXPECT_EQ(rig.port.warnings.size(), 5u);           // the other five cells, logged
  // Field 31 of cell (1,1) was written before its yield read failed, and it stays written.
  EXPECT_EQ(rig.f(kP, 1, 1, cf::IncidenceUsed), 1);  // what came before the error
}

// Yields from tables written in cells; an empty one is announced once per
// pass, then logged.
TEST(SputteringOnePrimitive, TablesWrittenInCells) {
  SputterRig rig;
  rig.primitive(kP, 2, 2);
  rig.primitive(2, 2, 2);
  rig.fill(kP, cf::Incidence, 60);
  // A row count of -1 switches gas 1 to tables held as text in row 1, with pairs of "x y"
  // separated by "|".
  rig.first.rowCount(1) = -1;
  rig.first.table(1, 1, 1) = "1 2|1000000 2";
  rig.first.table(1, 1, 2) = "0 1|90 0";
  rig.first.table(1, 1, 3) = "1 0.5|1000000 0.5";
  rig.run(kP);
  // The yield is 2 at every energy, scaled by the angle table from 1 at 0 to 0 at 90, so at 60
  // degrees it is 2·(1 − 60/90).
  EXPECT_FLOAT_EQ(rig.f(kP, 2, 2, cf::SputYield), static_cast<float>(2 * (1 - 60.0 / 90)));
  EXPECT_EQ(rig.f(kP, 2, 2, cf::BetaEmission), 0.5f);
  EXPECT_TRUE(rig.port.prompts.empty());

  // An empty emission table makes the interpolation box appear on the next call.
  rig.first.table(1, 1, 3) = "";
  rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  rig.run(kP);
  rig.run(2);
  EXPECT_EQ(rig.port.boxTexts(), (std::vector<Text>{"Warning Interpolation This should never occur Except big wrong "
                                                    "database",
                                                    kAbortPromptText}));
  // Of the eight cells in two calls, one gives the box and seven are logged.
  EXPECT_EQ(rig.port.warnings.size(), 7u);
  // Primitive 2 keeps the default incidence of 0, so its yield stays the full 2 while the emission
  // falls to 0.
  EXPECT_EQ(rig.f(2, 1, 1, cf::BetaEmission), 0);
  EXPECT_EQ(rig.f(2, 1, 1, cf::SputYield), 2);
}

// A flat plate normal to a single-species beam at normal incidence: the
// erosion rate is (M/1000) Y J / (Z e Avogadro density).
TEST(SputteringOnePrimitive, FlatPlateUnderANormalBeam) {
  struct Case {
    double Z, J, y, molarMass, density;
  };
  // The charge numbers, currents, yields and materials vary so that each factor of the formula is
  // exercised.
  const Case cases[] = {{1, 0.5, 2, 26.98, 2700}, {2, 3.2e-3, 0.7, 63.55, 8960}, {1, 12.5, 1.3, 12.01, 1800}};
  for (const Case& c : cases) {
    SputterRig rig;
    rig.first = test::FlatYield(c.y, 0.1, c.molarMass, c.density);
    rig.td(2) = c.Z;
    rig.primitive(kP, 4, 4);
    rig.fill(kP, cf::Current, static_cast<float>(c.J));
    rig.run(kP);
    // The current field is stored as float, so the expected value uses the float-rounded J.
    const double J = static_cast<float>(c.J);
    const double expected = (c.molarMass / 1000) * c.y * J / (c.Z * kSputCharge * kSputAvogadro * c.density);
    for (Long i = 1; i <= 4; ++i)
      for (Long j = 1; j <= 4; ++j) {
        ExpectRelative(rig.f(kP, i, j, cf::Sputtering), expected, 1e-6, "field 19");
        EXPECT_EQ(rig.f(kP, i, j, cf::IncidenceUsed), 1);
      }
  }
}

// The same plate on the thruster's axis with the fields as the thruster
// geometry and the plume model write them.
TEST(SputteringOnePrimitive, FlatPlateOnTheThrustersAxis) {
  for (double charge : {1.0, 2.0}) {
    test::HeatRig rig;
    rig.singleSpecies(charge);
    rig.plate(kP, 1, 1, 1.5, 0.02);
    rig.plume();
    LibraryState library;
    Env env{rig.port, library};
    DatabaseState database;
    SputterPassContext pass(env, database);
    const SputterMaterial m = test::FlatYield(1.7, 0.1, 63.55, 8960);
    const SputterPrimitive prim{.p = kP, .rotPrimIndex = 0, .first = m, .second = m, .modelMatNumber = 1};
    SputterCellOptions options;
    const CellTable& cells = rig.t.cells;
    // These preconditions confirm that the rig placed the plate at normal incidence with a
    // positive energy before the call.
    EXPECT_EQ(cells(kP, 1, 1, cf::Incidence), 0);
    EXPECT_GT(cells(kP, 1, 1, cf::Energy), 0);
    a_SpaceApplicationEffectSPUTTERINGonePrimitive(pass, rig.t.cells, rig.thruster.record(), prim, options,
                                                   test::kPhysics);
    // J is read from the cell after the call, as the rig's plume wrote it.
    const double J = cells(kP, 1, 1, cf::Current);
    ASSERT_GT(J, 0);
    const double expected = (63.55 / 1000) * 1.7 * J / (charge * test::kCharge * test::kAvogadro * 8960);
    ExpectRelative(cells(kP, 1, 1, cf::Sputtering), expected, 1e-6, "field 19");
    EXPECT_EQ(cells(kP, 1, 1, cf::SputYield), 1.7f);
    EXPECT_EQ(cells(kP, 1, 1, cf::IncidenceUsed), 1);
  }
}

// A seeded primitive with every case mixed: the parallel cells give the
// plain loop's fields bit for bit and its messages in its order.
TEST(SputteringOnePrimitive, ParallelCellsMatchThePlainLoop) {
  // Both rigs use the same seed and draw in the same order, so they get identical inputs; only
  // plainLoop differs.
  const auto build = [](SputterRig& rig, bool plain) {
    std::mt19937 gen(20261214);
    std::uniform_real_distribution<float> u(0, 1);
    // Type 15 with two materials exercises the row split on a grid of 72 by 72, which the rigs are
    // sized for.
    rig.primitive(kP, 72, 72, 15);
    rig.td(1) = 2;
    rig.td(-5) = 30;
    rig.td(-6) = 34;
    rig.td(15) = 70.0;
    rig.options.plainLoop = plain;
    // Yields rising with energy, extrapolated above 1000 eV.
    for (SputterMaterial* m : {&rig.first, &rig.second}) {
      const Long rows = m->table.ubound(2);
      for (int g = 1; g <= 2; ++g)
        for (Long r = 1; r <= rows; ++r) {
          // The energies top out at 1000 eV, while the cells draw up to 1200, so some lookups run
          // past the table.
          const double e = 1000.0 * static_cast<double>(r) / static_cast<double>(rows);
          m->table(g, r, 1) = e;
          m->table(g, r, 2) = 0.001 * e;
          m->table(g, r, 3) = 0.0015 * e;
          m->table(g, r, 4) = 50 + 10 * (g == 1 ? 0.0 : 1.0);
          m->table(g, r, 5) = 0.1 + 0.0001 * e;
        }
    }
    for (Long i = 1; i <= 72; ++i)
      for (Long j = 1; j <= 72; ++j) {
        rig.cells.set(kP, i, j, cf::Incidence, 180 * u(gen));
        rig.cells.set(kP, i, j, cf::AxisAngle, 90 * u(gen));
        rig.cells.set(kP, i, j, cf::Current, u(gen));
        rig.cells.set(kP, i, j, cf::Energy, 1200 * u(gen));
        // About one cell in ten is hidden.
        rig.cells.set(kP, i, j, cf::Hidden, u(gen) < 0.1f ? 0.5f : 0.0f);
        rig.cells.set(kP, i, j, cf::RelCurrent, u(gen));
        rig.cells.set(kP, i, j, cf::Sputtering, 1e-9f * u(gen));
      }
    // Repeated OK answers keep the boxes from running out of scripted answers during either run.
    rig.port.answerRepeatedly(MsgAnswer::OK);
  };
  SputterRig plain(72, 72), parallel(72, 72);
  build(plain, true);
  build(parallel, false);
  // The second pass makes kP the rotating primitive, so both rotation branches are compared.
  for (Long rot : {0, 1}) {
    plain.rotPrim = parallel.rotPrim = rot;
    plain.run(kP, true);
    parallel.run(kP, true);
  }
  for (int field : {cf::Sputtering, cf::IncidenceUsed, cf::SputYield, cf::BetaEmission})
    for (Long i = 1; i <= 72; ++i)
      for (Long j = 1; j <= 72; ++j) {
        const float a = plain.f(kP, i, j, field), b = parallel.f(kP, i, j, field);
        // memcmp compares the bit patterns, which also tells apart signed zeros and NaN payloads
        // that == would treat alike.
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "field " << field << " cell " << i << "," << j;
      }
  // This guards against the match being vacuous, where both runs would write nothing but zeros.
  EXPECT_GT(plain.f(kP, 72, 72, cf::SputYield) + plain.f(kP, 1, 1, cf::SputYield), 0);
  // The boxes and the log must come in the same order, not just hold the same content.
  EXPECT_EQ(plain.port.boxTexts(), parallel.port.boxTexts());
  EXPECT_EQ(plain.port.warnings, parallel.port.warnings);
}

}  // namespace
}  // namespace qel
