/*
 * Checks the thruster plume computation against the analytic laws chosen by the model code in
 * TD(24). For each cell the computation sets the current law (field 14), the current density at
 * the cell's distance (15), the energy (16), the velocity (17) and the ion density (13), which is
 * split over two species (33 and 34). PlumeRig lays cells out in rows by angle from the axis and
 * by distance, run and runCell compute them, and maxAngle receives the plume's limit angle.
 * Sentinels marks fields a cell must keep, and the scripted port records which problems are
 * prompted and which are only logged.
 */
#include "engine/plume/thruster_plume.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/plume/plume_cone.h"
#include "engine/core/support_contact.h"
#include "numerics/constants.h"
#include "plume_record_fixture.h"

namespace qel {
namespace {

using test::kCharge;
using test::PlumeRig;
using test::Speed;

// Written before a run; finding it afterwards shows the field was not written.
constexpr float kUntouched = 7;

// c12..c23 of the analytic laws: cos^2 current law, cone of 60 degrees, the
// energy law 250 + 5000 / (a^2 + 100) below 40 degrees (300 eV on the axis).
void AnalyticCoefficients(VbArray<Variant, 1>& TD) {
  // TD(12)..TD(23): the cos^2 law takes 1.5 and 0.01, 60 is the cone, model 1 takes 1, 100 and 10
  // for its axis value and 40 as its limit, and 250, 5000 and 100 build the energy law.
  const double c[] = {1.5, 2, 0.01, 60, 1, 100, 10, 40, 250, 5000, 100, 50};
  for (int k = 12; k <= 23; ++k) TD(k) = c[k - 12];
}

class PlumeModels : public ::testing::Test, public PlumeRig {
 protected:
  PlumeModels() { AnalyticCoefficients(TD); }
  void Sentinels(Long p) {
    // Marks row 1 of every column up to the header's nx.
    for (Long i = 1; i <= t.cells(p, 0, 0, 1); ++i)
      for (int field : {33, 34, 61}) t.cells.set(p, i, 1, field, kUntouched);
  }
  // The current the two species carry: q1 n1 w1 + q2 n2 w2.
  double CarriedCurrent(Long p, Long i) const {
    const double E = f(p, i, 16);
    // Species 2 counts double: its charge is 2q and its speed is Speed(2, E).
    return kCharge * f(p, i, 33) * Speed(1, E) + 2 * kCharge * f(p, i, 34) * Speed(2, E);
  }
};

// The current law of codes 0, 2 and 3, also kept by code -1: (1.5 cos^2 a + 0.01) / pi, so 1.51/pi
// on the axis.
double Cos2Law(double angle) { return (1.5 * std::pow(std::cos(angle * kPi / 180), 2) + 0.01) / kPi; }

TEST_F(PlumeModels, CosineLawsOnAGridOfCells) {
  const double angles[] = {0, 20, 45, 60, 60.5, 100};
  for (double code : {0.0, 2.0, 3.0}) {
    SCOPED_TRACE(code);
    TD(24) = code;
    // The same angles at 0.5 and at 2 from the source, so field 15 is field 14 times 4 in row 1
    // and divided by 4 in row 2.
    row(1, {0, 20, 45, 60, 60.5, 100}, 0.5);
    row(2, {0, 20, 45, 60, 60.5, 100}, 2);
    Sentinels(1);
    Sentinels(2);
    run();
    EXPECT_EQ(60, maxAngle);
    for (Long p : {1, 2}) {
      const double r = p == 1 ? 0.5 : 2;
      for (Long i = 1; i <= 6; ++i) {
        const double a = angles[i - 1];
        SCOPED_TRACE(a);
        // 60.5 and 100 lie past the 60 degree cone; fields 13 to 17 are zeroed, but the species
        // fields keep their sentinels.
        if (a > 60) {
          for (int field = 13; field <= 17; ++field) EXPECT_EQ(0, f(p, i, field)) << field;
          EXPECT_EQ(kUntouched, f(p, i, 33));
          EXPECT_EQ(kUntouched, f(p, i, 34));
          continue;
        }
        EXPECT_NEAR(Cos2Law(a), f(p, i, 14), 1e-6 * Cos2Law(a));
        EXPECT_NEAR(Cos2Law(a) / (r * r), f(p, i, 15), 1e-6 * f(p, i, 15));
        EXPECT_EQ(kUntouched, f(p, i, 61));
        if (code == 3) {
          // One singly charged species at 300 eV carries the current.
          EXPECT_EQ(300, f(p, i, 16));
          EXPECT_NEAR(f(p, i, 15), kCharge * f(p, i, 13) * Speed(1, 300), 1e-5 * f(p, i, 15));
          EXPECT_EQ(f(p, i, 13), f(p, i, 33));
          EXPECT_EQ(0, f(p, i, 34));
          continue;
        }
        // Code 2 uses the energy law below 40 degrees, e.g. 250 + 5000/(400 + 100) = 260 at 20,
        // and gives 0 from 40 on; code 0 holds 300 eV throughout.
        const double E = code == 0 ? 300 : (a < 40 ? 250 + 5000 / (a * a + 100) : 0);
        EXPECT_NEAR(E, f(p, i, 16), 1e-4);
        EXPECT_NEAR(Speed(1, E), f(p, i, 17), 1e-6 * Speed(1, 300));
        if (E == 0) {
          // Ions at rest: no density and no error box.
          EXPECT_EQ(0, f(p, i, 13));
          EXPECT_EQ(0, f(p, i, 33));
          EXPECT_EQ(0, f(p, i, 34));
          continue;
        }
        // Species 1 always carries the same share of the current (0.76088 here), whatever the
        // angle or distance.
        EXPECT_NEAR(f(p, i, 13), f(p, i, 33) + f(p, i, 34), 1e-6 * f(p, i, 13));
        EXPECT_NEAR(f(p, i, 15), CarriedCurrent(p, i), 1e-5 * f(p, i, 15));
        // The species carry the current in the record's shares.
        EXPECT_NEAR(0.76088, kCharge * f(p, i, 33) * Speed(1, E) / f(p, i, 15), 1e-5);
      }
    }
  }
  EXPECT_TRUE(port.prompts.empty());
  EXPECT_TRUE(port.warnings.empty());
}

TEST_F(PlumeModels, AngularLawOfModelOne) {
  TD(24) = 1;
  row(1, {0, 30, 40, 40.5});
  Sentinels(1);
  run();
  EXPECT_EQ(40, maxAngle) << "model 1 reaches c19";
  // On the axis: C = 1 + 100 / 10 = 11 mA/cm2, so 110 A/m2 at 1 m from 1 A.
  EXPECT_NEAR(110, f(1, 1, 14), 1e-4);
  EXPECT_NEAR(110, f(1, 1, 15), 1e-4);
  EXPECT_EQ(300, f(1, 1, 16));
  // The density is current over charge and speed, with 1E-05 added to the speed.
  EXPECT_NEAR(110 / kCharge / (Speed(1, 300) + 1E-05), f(1, 1, 13), 1e-6 * f(1, 1, 13));
  EXPECT_EQ(f(1, 1, 13), f(1, 1, 33));
  EXPECT_EQ(0, f(1, 1, 34));
  EXPECT_NEAR(Speed(1, 300), f(1, 2, 17), 1e-3) << "the velocity is that of E0";
  // At 30 degrees the energy is 250 + 5000/1000 = 255, but the velocity stays that of 300 eV.
  EXPECT_NEAR(250 + 5000 / 1000.0, f(1, 2, 16), 1e-4);
  // Exactly at c19 the cell is inside but the laws give nothing.
  for (int field : {13, 14, 15, 16, 33, 34}) EXPECT_EQ(0, f(1, 3, field)) << field;
  // 40.5 is past c19, so the species sentinels stay while field 14 is zeroed.
  EXPECT_EQ(kUntouched, f(1, 4, 33)) << "beyond c19";
  EXPECT_EQ(0, f(1, 4, 14));

  // No energy at all: the 1E-05 keeps the density finite.
  TD(20) = 0.0;
  TD(21) = 0.0;
  run();
  EXPECT_EQ(0, f(1, 1, 16));
  EXPECT_NEAR(110 / kCharge / 1E-05, f(1, 1, 13), 1e-6 * f(1, 1, 13));
  EXPECT_TRUE(port.prompts.empty());
}

// c12..c23 of the exponential law, the energy angle held at 20 degrees.
void ExponentialCoefficients(VbArray<Variant, 1>& TD) {
  const double c[] = {0.2, -2, 0.05, 60, 2, 0.01, 250, 0.5, 20, 1, 50, 20};
  for (int k = 12; k <= 23; ++k) TD(k) = c[k - 12];
}

TEST_F(PlumeModels, ExponentialLawOfModelHundred) {
  ExponentialCoefficients(TD);
  TD(24) = 100;
  row(1, {10, 30}, 2);
  run();
  EXPECT_EQ(60, maxAngle);
  // The exponential law is checked in radians, computed with kPi14.
  const double theta = 30 * kPi14 / 180, held = 20 * kPi14 / 180;  // the energy takes the angle held at c23
  const double N = 0.2 * std::exp(-2 * theta) + 0.05 * theta * theta + 0.01;
  const double E = 250 * std::exp(-std::pow(std::sin(held), 2) / 0.5) - 20 * std::exp(-held * held) + 50;
  EXPECT_NEAR(N, f(1, 2, 14), 1e-6);
  // At distance 2, field 15 is the law divided by 4.
  EXPECT_NEAR(N / 4, f(1, 2, 15), 1e-6);
  EXPECT_NEAR(E, f(1, 2, 16), 1e-4);
  EXPECT_NEAR(f(1, 2, 15), CarriedCurrent(1, 2), 1e-5 * f(1, 2, 15));
  EXPECT_TRUE(port.prompts.empty());
}

TEST_F(PlumeModels, PlumeLimitOfEveryCode) {
  struct Case {
    double code, limit;
  };
  // Code 1 is limited by c19 (40); every other code, including those without a law, is limited by
  // c15 (60).
  const Case cases[] = {{0, 60}, {1, 40}, {2, 60}, {3, 60}, {100, 60}, {-1, 60}, {7, 60}};
  port.answerRepeatedly(MsgAnswer::Ignore);  // codes -1 and 7 have no law
  for (const Case& c : cases) {
    TD(24) = c.code;
    // -7 shows that a single-cell run also writes maxAngle.
    maxAngle = -7;
    runCell(1, 1, 1);
    EXPECT_EQ(c.limit, maxAngle) << c.code;
    EXPECT_EQ(c.limit, PlumeCone::FromRecord(thruster.record()).maxAngle()) << "the passes' cone agrees";
  }
  TD(24) = 0.0;
  // 60 lies inside the limit, 60.001 just outside.
  row(1, {60, 60.001});
  run();
  EXPECT_GT(f(1, 1, 14), 0) << "the limit is inside";
  EXPECT_EQ(0, f(1, 2, 14));
}

TEST_F(PlumeModels, ModelsTwoAndThreeGiveNothingBetweenTheirTwoLimits) {
  // Here c15 (30) is the limit, so the cell at 40 gets nothing, although c19 is 50.
  TD(15) = 30.0;
  TD(19) = 50.0;
  for (double code : {2.0, 3.0}) {
    TD(24) = code;
    row(1, {20, 40});
    Sentinels(1);
    run();
    EXPECT_EQ(30, maxAngle);
    EXPECT_GT(f(1, 1, 13), 0) << code;
    for (int field = 13; field <= 17; ++field) EXPECT_EQ(0, f(1, 2, field)) << code << " field " << field;
    EXPECT_EQ(kUntouched, f(1, 2, 33)) << code;
  }
}

TEST_F(PlumeModels, SurfacePotentialsSlowTheIons) {
  struct Case {
    double code;
    double E;  // at 20 degrees
  };
  for (const Case& c : {Case{0, 300}, Case{3, 300}, Case{2, 260}}) {
    SCOPED_TRACE(c.code);
    TD(24) = c.code;
    row(1, {20, 20, 20, 20, 20});
    // For code 2, E is 260 at 20 degrees: 100 V leaves 160 eV and scales the velocity by
    // sqrt(160/260); 360 V stops the ions; -50 V gives 310 eV.
    potentials(1, {100, c.E + 100, 0, -50, 100});
    run();
    // Cell 5 repeats cell 1's potential, so dividing by the same factor recovers the unscaled
    // velocity.
    const double w1 = f(1, 5, 17) / std::sqrt((c.E - 100) / c.E);  // unscaled velocity
    EXPECT_NEAR(c.E - 100, f(1, 1, 16), 1e-4);
    EXPECT_NEAR(w1 * std::sqrt((c.E - 100) / c.E), f(1, 1, 17), 1e-6 * w1);
    EXPECT_EQ(0, f(1, 2, 16)) << "a potential above the energy stops the ions";
    EXPECT_EQ(0, f(1, 2, 17));
    EXPECT_EQ(0, f(1, 3, 16)) << "exactly 0 V";
    EXPECT_NEAR(w1, f(1, 3, 17), 1e-6 * w1) << "0 V leaves the velocity unscaled";
    EXPECT_NEAR(c.E + 50, f(1, 4, 16), 1e-4) << "the next cell starts again from its own energy";
    EXPECT_NEAR(w1 * std::sqrt((c.E + 50) / c.E), f(1, 4, 17), 1e-6 * w1);
    EXPECT_NEAR(c.code == 2 ? Speed(1, 260) : Speed(1, 300), w1, 1e-5 * w1);
    EXPECT_GT(f(1, 2, 13), 0) << "the density is that of the plume";
  }
  EXPECT_TRUE(port.prompts.empty());
}

TEST_F(PlumeModels, SingleSpeciesAndZeroEnergyNeedNoSecondTerm) {
  // A one-species record: the second-species entries are emptied or zeroed, so field 34 must stay
  // 0 and field 33 must equal field 13.
  TD(1) = 1;
  TD(5) = 1.0;
  TD(6) = Variant();
  TD(8) = Variant();
  TD(9) = 0.0;
  for (double code : {0.0, 2.0, 100.0}) {
    TD(24) = code;
    if (code == 100) ExponentialCoefficients(TD);
    row(1, {10, 20});
    run();
    for (Long i : {1, 2}) {
      EXPECT_GT(f(1, i, 13), 0) << code;
      EXPECT_EQ(f(1, i, 13), f(1, i, 33)) << code;
      EXPECT_EQ(0, f(1, i, 34)) << code;
      EXPECT_NEAR(f(1, i, 15), kCharge * f(1, i, 33) * Speed(1, f(1, i, 16)), 1e-5 * f(1, i, 15)) << code;
    }
  }
  TD(24) = 0.0;
  TD(11) = 0.0;  // no energy
  run();
  // With no energy the density is 0, while the current density is still set.
  EXPECT_EQ(0, f(1, 1, 13));
  EXPECT_EQ(0, f(1, 1, 33));
  EXPECT_GT(f(1, 1, 15), 0);
  EXPECT_TRUE(port.prompts.empty());
  EXPECT_TRUE(port.warnings.empty());
}

TEST_F(PlumeModels, ChosenPrimitiveOrCellOnlyAndNeverTheThruster) {
  row(1, {10, 20});
  row(2, {10, 20});
  // The thruster primitive gets a cell too; no call writes it, whether it is named, picked as the
  // cell, or part of a full run.
  place(kThruster, 1, 1, 0, 1);
  t.cells.set(kThruster, 1, 1, 13, kUntouched);
  run(kThruster);
  EXPECT_EQ(kUntouched, f(kThruster, 1, 13));
  EXPECT_EQ(0, f(1, 1, 13));
  run(2);
  EXPECT_EQ(0, f(1, 1, 13));
  EXPECT_GT(f(2, 1, 13), 0);
  maxAngle = -7;
  // Only cell (1,2) is computed; cell (1,1) keeps the 0 from before.
  runCell(1, 2, 1);
  EXPECT_EQ(60, maxAngle);
  EXPECT_EQ(0, f(1, 1, 13));
  EXPECT_GT(f(1, 2, 13), 0);
  runCell(kThruster, 1, 1);
  EXPECT_EQ(kUntouched, f(kThruster, 1, 13));
  run();
  EXPECT_EQ(kUntouched, f(kThruster, 1, 13));
}

TEST_F(PlumeModels, CodeWithoutALawWarnsOncePerCall) {
  struct Case {
    double code;
    const char* fault;
    bool cosine;  // the codes below 0 still give the cosine law's current
  };
  for (const Case& c : {Case{-1, "faute x14 ", true}, Case{7, "faute x15 ", false}}) {
    port.prompts.clear();
    port.warnings.clear();
    // Two prompts per run: the information box, then a second one that takes Ignore.
    port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
    TD(24) = c.code;
    row(1, {0, 10, 20, 70});
    Sentinels(1);
    run();
    ASSERT_EQ(2u, port.prompts.size()) << c.code;
    EXPECT_EQ("Model type not existing. If you need a new Model please contact Dravik.", port.prompts[0].prompt);
    EXPECT_EQ(kSupportContactTitle, port.prompts[0].title);
    EXPECT_EQ(MsgIcon::Information, port.prompts[0].icon);
    // The first warning is plain and the next two carry the "_" prefix, one for each of the three
    // cells inside the cone.
    ASSERT_EQ(3u, port.warnings.size());
    EXPECT_EQ(c.fault, port.warnings[0]);
    EXPECT_EQ(Text("_") + c.fault, port.warnings[1]);
    EXPECT_EQ(Text("_") + c.fault, port.warnings[2]);
    for (Long i = 1; i <= 3; ++i) {
      EXPECT_EQ(0, f(1, i, 13));
      // Code -1 still gives the cosine current and code 7 gives none; both leave density 0 and
      // energy 300.
      EXPECT_NEAR(c.cosine ? Cos2Law((i - 1) * 10.0) : 0, f(1, i, 14), 1e-6);
      EXPECT_EQ(300, f(1, i, 16));
      EXPECT_NEAR(Speed(1, 300), f(1, i, 17), 1e-3);
      EXPECT_EQ(kUntouched, f(1, i, 33));
    }
  }
}

TEST_F(PlumeModels, RunTimeErrorsShownOnceThenLogged) {
  TD(24) = 1;
  TD(10) = 0.0;  // no current: model 1 divides by it
  row(1, {0, 10, 20});
  // Only one answer is scripted; one prompt and the "_" entry in warnings[1] show a later error is
  // only logged.
  port.answer(MsgAnswer::Retry);
  run();
  ASSERT_EQ(1u, port.prompts.size());
  EXPECT_EQ("Division by zero", port.prompts[0].prompt);
  EXPECT_EQ("Error fautea_SpaceApplicationThrusterPLUME", port.prompts[0].title);
  EXPECT_EQ(MsgButtons::AbortRetryIgnore, port.prompts[0].buttons);
  ASSERT_EQ(2u, port.warnings.size());
  EXPECT_EQ("_Error fautea_SpaceApplicationThrusterPLUME Division by zero", port.warnings[1]);
  EXPECT_EQ(300, f(1, 1, 16)) << "the cell keeps what was computed before the error";

  // A primitive larger than the table: the subscript notice goes through the
  // warning routine first; its primitive ends there, the next one is computed.
  port.prompts.clear();
  port.warnings.clear();
  TD(10) = 2.0;
  // A header of 12 columns, more than the table holds, so reading primitive 1 overruns it.
  t.header(1, 12, 1);
  row(2, {10});
  port.answer(MsgAnswer::Ignore).answer(MsgAnswer::Ignore);
  run();
  ASSERT_EQ(2u, port.prompts.size());
  EXPECT_EQ("Petite erreur", port.prompts[0].title);
  EXPECT_EQ("faute x16 ", port.warnings[0]);
  EXPECT_EQ("Subscript out of range", port.prompts[1].prompt);
  // Primitive 2 is still computed after primitive 1 fails.
  EXPECT_GT(f(2, 1, 13), 0);
}

}  // namespace
}  // namespace qel
