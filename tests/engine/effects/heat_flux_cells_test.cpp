// The heat flux, forces and moments of the cells of one primitive.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/cell_fields.h"
#include "heat_rig.h"
#include "numerics/vb_text.h"

namespace qel {
namespace {

namespace cf = cellfield;
using test::HeatRig;

constexpr double kPi = 3.141592653589793;

void ExpectRel(double expected, double actual, double rel, const char* what) {
  EXPECT_NEAR(expected, actual, rel * std::fabs(expected) + 1e-30) << what;
}

TEST(HeatFluxCells, NormalIncidenceOnAPlateMeetsTheClosedForm) {
  struct Case {
    double sigmaN, sigmaT, alphaE, twall, charge;
  } cases[] = {
      {0.8, 0.9, 0.7, 300, 1},
      {1, 1, 1, 1e-9, 1},       // S large: the heat flux is alpha E n m v^3 / 2
      {0.2, 0.5, 0.4, 300, 2},  // a doubly charged species moves sqrt 2 faster than field 17
      {0.5, 0.5, 1, 0, 1},      // Twall 0 counts as 1E-30
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sigmaN << " " << c.alphaE << " " << c.twall << " z " << c.charge);
    HeatRig rig;
    rig.singleSpecies(c.charge);
    rig.setMaterials({{"Al", c.sigmaN, c.sigmaT, c.alphaE}});
    rig.options.twall = c.twall;
    rig.plate(1, 1, 1, 2.0, 0.01);
    rig.plume();
    rig.heat(1);
    EXPECT_TRUE(rig.port.prompts.empty());

    const double n = rig.f(1, 1, 1, cf::Density1);
    const double v = rig.f(1, 1, 1, cf::Velocity) * (c.charge == 2 ? std::sqrt(2.0) : 1.0);
    const double A = rig.f(1, 1, 1, cf::Area);
    const double m = test::kXenonMass;
    const double vw = test::WallSpeed(std::fmax(c.twall, 1e-30));
    const double S2 = v < vw ? 1 : (v / vw) * (v / vw);
    ASSERT_GT(n, 0);
    const double q = c.alphaE * (S2 > 2 ? 1 - 2 / S2 : 1) * n * m * v * v * v / 2;
    ExpectRel(q, rig.f(1, 1, 1, cf::HeatFlux), 2e-6, "heat flux");
    // The ions push the plate away from the thruster, along +z.
    const double twoK = n * m * v * v;
    const auto Fn = [&](double sn) { return A * twoK * ((2 - sn) + sn / 2 * std::sqrt(kPi / S2)); };
    ExpectRel(Fn(c.sigmaN), rig.f(1, 1, 1, cf::Force + 2), 2e-6, "nominal");
    ExpectRel(Fn(1), rig.f(1, 1, 1, cf::ForceWC1 + 2), 2e-6, "WC1");
    ExpectRel(Fn(0), rig.f(1, 1, 1, cf::ForceWC2 + 2), 2e-6, "WC2");
    for (int k : {0, 1}) {
      EXPECT_EQ(0, rig.f(1, 1, 1, cf::Force + k));
      EXPECT_EQ(0, rig.f(1, 1, 1, cf::ForceWC1 + k));
    }
    // The plate's centre is on the axis: no moment about the origin.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(0, rig.f(1, 1, 1, cf::Moment + k));
  }
}

TEST(HeatFluxCells, ObliqueForcesSplitIntoNormalAndTangentialParts) {
  // Cells off the axis: the ions arrive at an incidence theta; per set,
  // F . n' = A 2K Cn and the rest is A 2K Ct along the surface.
  HeatRig rig;
  rig.options.twall = 300;
  rig.plate(1, 5, 1, 1.0, 0.4, 1, true, 1.0);
  rig.plume();
  rig.heat(1);
  EXPECT_TRUE(rig.port.prompts.empty());
  struct Set {
    int field;
    double sigmaN, sigmaT;
  } sets[] = {{cf::Force, 0.8, 0.9}, {cf::ForceWC1, 1, 0}, {cf::ForceWC2, 0, 2}};
  for (Long i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    double theta = rig.f(1, i, 1, cf::IncidenceOld);
    double sign = 1;
    if (theta > 90) {
      theta = 180 - theta;
      sign = -1;
    }
    ASSERT_GT(theta, 1);
    const double th = theta * kPi / 180;
    const double n = rig.f(1, i, 1, cf::Density1), v = rig.f(1, i, 1, cf::Velocity);
    const double twoK = n * test::kXenonMass * v * v;
    const double A = rig.f(1, i, 1, cf::Area);
    const double vw = test::WallSpeed(300);
    const double S2 = (v / vw) * (v / vw);
    const Vec3 nPrime = sign * rig.t.cells.normal(1, i, 1);
    for (const Set& s : sets) {
      const Vec3 F(rig.f(1, i, 1, s.field), rig.f(1, i, 1, s.field + 1), rig.f(1, i, 1, s.field + 2));
      const double Cn =
          (2 - s.sigmaN) * std::cos(th) * std::cos(th) + std::cos(th) * std::sqrt(kPi / S2) * s.sigmaN / 2;
      const double Ct = s.sigmaT * std::sin(th) * std::cos(th);
      const double normal = Dot(F, nPrime);
      const Vec3 tangential = F - normal * nPrime;
      ExpectRel(A * twoK * Cn, normal, 1e-5, "normal part");
      EXPECT_NEAR(A * twoK * Ct, std::sqrt(Dot(tangential, tangential)), 1e-5 * A * twoK + 1e-30) << "tangential";
    }
    // The moments about the cell and about T = 0 agree.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(rig.f(1, i, 1, cf::Moment + k), rig.f(1, i, 1, cf::MomentAtRef + k));
  }
}

// Forces written into a cell whose species all miss: only the cell terms run
// on them (moments, envelopes, term bounds).
struct TermCase {
  Vec3 F1, F2;
  Vec3 min, max;  // envelopes of the forces
};

// One cell of a plate that no species reaches, given the two worst-case
// force sets, through the pass.
void HeatWithWorstCases(HeatRig& rig, const Vec3& F1, const Vec3& F2) {
  rig.thruster.td(1) = 0;  // no species
  rig.plate(1, 1, 1, 1.0, 0.1);
  rig.plume();
  for (int k = 0; k < 3; ++k) {
    rig.t.cells.set(1, 1, 1, cf::ForceWC1 + k, static_cast<float>(F1.v[k]));
    rig.t.cells.set(1, 1, 1, cf::ForceWC2 + k, static_cast<float>(F2.v[k]));
  }
  rig.heat(1);
}

TEST(HeatFluxCells, EnvelopesTakeTheSmallerFromTheFirstSetOnTies) {
  const TermCase cases[] = {
      {{1, -2, 3}, {2, -3, 3}, {1, -3, 3}, {2, -2, 3}},
      {{-1, 0, 5}, {-1, 0, 4}, {-1, 0, 4}, {-1, 0, 5}},
  };
  for (const TermCase& c : cases) {
    HeatRig rig;
    HeatWithWorstCases(rig, c.F1, c.F2);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(c.min.v[k], rig.f(1, 1, 1, cf::ForceMin + k));
      EXPECT_EQ(c.max.v[k], rig.f(1, 1, 1, cf::ForceMax + k));
    }
  }
  // A tie of +0 against -0: the smaller is the first set's, the larger the second's.
  HeatRig rig;
  HeatWithWorstCases(rig, Vec3(0.0, 0, 0), Vec3(-0.0, 0, 0));
  EXPECT_FALSE(std::signbit(rig.f(1, 1, 1, cf::ForceMin)));
  EXPECT_TRUE(std::signbit(rig.f(1, 1, 1, cf::ForceMax)));
}

TEST(HeatFluxCells, MomentTermBoundsCountOnlyStrictlySignedTerms) {
  // r = c - T with c = (0, 0, 1) and T = (1, 2, 3): r = (-1, -2, -2).
  struct Case {
    Vec3 F1, F2;
  } cases[] = {{{1, 0, 0}, {0, 0, 0}}, {{1, -1, 2}, {-3, 0.5, 1}}, {{0, 0, 0}, {0, 0, 0}}, {{2, 2, 2}, {2, 2, 2}}};
  for (const Case& c : cases) {
    HeatRig rig;
    rig.options.refPoint = Vec3(1, 2, 3);
    HeatWithWorstCases(rig, c.F1, c.F2);
    const Vec3 r(-1, -2, -2);
    // Term k of the positive and negative halves of r x F.
    const auto half = [&](const Vec3& F, bool positive) {
      return positive ? Vec3(r.v[1] * F.v[2], r.v[2] * F.v[0], r.v[0] * F.v[1])
                      : Vec3(-r.v[2] * F.v[1], -r.v[0] * F.v[2], -r.v[1] * F.v[0]);
    };
    for (int k = 0; k < 3; ++k) {
      double neg = 0, pos = 0;
      for (bool positive : {true, false}) {
        const double a = half(c.F1, positive).v[k], b = half(c.F2, positive).v[k];
        if (std::fmin(a, b) < 0) neg += std::fmin(a, b);
        if (std::fmax(a, b) > 0) pos += std::fmax(a, b);
      }
      EXPECT_EQ(static_cast<float>(neg), rig.f(1, 1, 1, cf::MomentAtRefNeg + k)) << k;
      EXPECT_EQ(static_cast<float>(pos), rig.f(1, 1, 1, cf::MomentAtRefPos + k)) << k;
      EXPECT_GE(rig.f(1, 1, 1, cf::MomentAtRefPos + k), 0);
      EXPECT_LE(rig.f(1, 1, 1, cf::MomentAtRefNeg + k), 0);
      // The translated moments' envelopes hold the two sets' moments.
      const float m1 = rig.f(1, 1, 1, cf::MomentAtRefWC1 + k), m2 = rig.f(1, 1, 1, cf::MomentAtRefWC2 + k);
      EXPECT_EQ(std::fmin(m1, m2), rig.f(1, 1, 1, cf::MomentAtRefMin + k));
      EXPECT_EQ(std::fmax(m1, m2), rig.f(1, 1, 1, cf::MomentAtRefMax + k));
    }
  }
}

constexpr float kUntouched = 7;

// Fills the result fields of every cell of p with kUntouched, the heat flux
// excepted (a marked flux would make a hottest cell).
void MarkResults(HeatRig& rig, Long p, Long nx, Long ny) {
  for (Long i = 1; i <= nx; ++i)
    for (Long j = 1; j <= ny; ++j) {
      rig.fill(p, i, j, cf::Force, cf::Moment + 2, kUntouched);
      rig.fill(p, i, j, cf::MomentAtRef, cf::MomentAtRefWC2 + 2, kUntouched);
      rig.fill(p, i, j, cf::ForceMin, cf::MomentAtRefPos + 2, kUntouched);
    }
}
bool Untouched(const HeatRig& rig, Long p, Long i, Long j) {
  for (int f = cf::Force; f <= cf::MomentAtRefPos + 2; ++f) {
    if ((f > cf::Moment + 2 && f < cf::MomentAtRef) || (f > cf::MomentAtRefWC2 + 2 && f < cf::ForceMin)) continue;
    if (rig.f(p, i, j, f) != kUntouched) return false;
  }
  return true;
}

TEST(HeatFluxCells, HiddenCellsAreLeftAsTheyWere) {
  HeatRig rig;
  rig.plate(1, 4, 1, 1.0, 0.1);
  rig.plume();
  MarkResults(rig, 1, 4, 1);
  const float hidden[] = {0.25f, 0.5f, 2.013f, 0.2499f};
  for (Long i = 1; i <= 4; ++i) rig.t.cells.set(1, i, 1, cf::Hidden, hidden[i - 1]);
  rig.heat(1);
  EXPECT_TRUE(Untouched(rig, 1, 1, 1));
  EXPECT_TRUE(Untouched(rig, 1, 2, 1));
  EXPECT_TRUE(Untouched(rig, 1, 3, 1));
  EXPECT_FALSE(Untouched(rig, 1, 4, 1));
  EXPECT_GT(rig.f(1, 4, 1, cf::HeatFlux), 0);
}

TEST(HeatFluxCells, TypeCodesLimitTheColumns) {
  struct Case {
    double type;
    Long computedColumns;
    bool message;
  } cases[] = {{1, 6, false},  {8, 4, false},  {11, 4, false},  {12, 3, false}, {13, 3, false},
               {14, 2, false}, {16, 6, false}, {16.5, 6, true}, {17, 6, true},  {3.5, 6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    HeatRig rig;
    rig.thruster.td(1) = 0;  // the cell terms alone mark a computed cell
    rig.plate(1, 6, 2, 1.0, 0.1, c.type);
    rig.plume();
    MarkResults(rig, 1, 6, 2);
    if (c.message) rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
    rig.heat(1);
    for (Long i = 1; i <= 6; ++i)
      for (Long j = 1; j <= 2; ++j) EXPECT_EQ(i > c.computedColumns, Untouched(rig, 1, i, j)) << i << " " << j;
    if (c.message) {
      // Once per call: the box and the warning routine, then the log only.
      ASSERT_EQ(2u, rig.port.prompts.size());
      EXPECT_EQ("Type not identified in Heat Flux", rig.port.prompts[0].prompt);
      EXPECT_EQ(" Memo Information", rig.port.prompts[0].title);
      EXPECT_EQ(MsgIcon::Information, rig.port.prompts[0].icon);
      EXPECT_EQ(6u, rig.port.warnings.size()) << FromCp1252(rig.port.log());  // one per column
      EXPECT_EQ("Type not identified in Heat Flux", rig.port.warnings[0]);
      EXPECT_EQ("_Type not identified in Heat Flux", rig.port.warnings[1]);
    } else {
      EXPECT_TRUE(rig.port.prompts.empty());
    }
  }
}

TEST(HeatFluxCells, TwoSidedPrimitivesTakeTheSecondMaterialOnTheirSecondHalf) {
  struct Case {
    double type;
    const char* materials;
    bool secondHalfCopper;
  } cases[] = {
      {15, "Al|Cu", true}, {15.5, "Al | Cu", true}, {16, "Al|Cu", false}, {15, "Al", false}, {1, "Al|Cu", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.materials);
    HeatRig rig;
    rig.setMaterials({{"Al", 0.8, 0.9, 0.7}, {"Cu", 0.3, 0.4, 0.35}});
    rig.modelTable(1, 1) = c.materials;
    rig.plate(1, 1, 4, 1.0, 0.01, c.type);
    rig.plume();
    rig.heat(1);
    EXPECT_TRUE(rig.port.prompts.empty());
    // Each cell against the plain closed form with its material's alpha E.
    for (Long j = 1; j <= 4; ++j) {
      const double n = rig.f(1, 1, j, cf::Density1), v = rig.f(1, 1, j, cf::Velocity);
      const double theta = 180 - rig.f(1, 1, j, cf::IncidenceOld);
      const double vw = test::WallSpeed(300), S2 = (v / vw) * (v / vw);
      const double alpha = c.secondHalfCopper && j > 2 ? 0.35 : 0.7;
      const double q = std::cos(theta * kPi / 180) * alpha * (1 - 2 / S2) * v * 0.5 * n * test::kXenonMass * v * v;
      ExpectRel(q, rig.f(1, 1, j, cf::HeatFlux), 1e-5, "flux");
    }
  }
}

TEST(HeatFluxCells, SpeciesAndCellSkipRules) {
  struct Case {
    const char* what;
    double type;
    bool facing;
    double cone;  // c15
    bool computed, heated;
  } cases[] = {
      {"plain plate", 1, true, 90, true, true},
      {"two-sided, back to the thruster", 15, false, 90, false, false},
      {"two-sided without division, back to the thruster", 16, false, 90, true, true},
      {"cylinder, normal along the ions", 7, false, 90, false, false},
      {"cylinder, normal against the ions", 7, true, 90, true, true},
      // No species accepted: the skip rules are not met, the cell terms run.
      {"outside the cone", 15, false, 0.5, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeatRig rig;
    rig.thruster.td(15) = c.cone;
    rig.plate(1, 2, 1, 1.0, 0.5, c.type, c.facing);
    rig.plume();
    MarkResults(rig, 1, 2, 1);
    rig.heat(1);
    EXPECT_TRUE(rig.port.prompts.empty());
    EXPECT_EQ(!c.computed, Untouched(rig, 1, 1, 1));
    if (c.computed) {
      EXPECT_EQ(c.heated, rig.f(1, 1, 1, cf::HeatFlux) > 0);
    }
  }
}

TEST(HeatFluxCells, TwoSpeciesAddTheirFluxes) {
  HeatRig rig;
  rig.thruster.td = test::XenonRecord(0);
  rig.thruster.td(15) = 90.0;
  rig.thruster.td(12) = 1.0;
  rig.thruster.td(13) = 1.0;
  rig.thruster.td(14) = 0.0;
  rig.plate(1, 1, 1, 2.0, 0.01);
  rig.plume();
  rig.heat(1);
  const double v1 = rig.f(1, 1, 1, cf::Velocity), v2 = v1 * std::sqrt(2.0);
  const double vw = test::WallSpeed(300);
  double q = 0;
  for (const auto& [n, v] :
       {std::pair{double(rig.f(1, 1, 1, cf::Density1)), v1}, std::pair{double(rig.f(1, 1, 1, cf::Density2)), v2}}) {
    const double S2 = (v / vw) * (v / vw);
    q += 0.7 * (1 - 2 / S2) * n * test::kXenonMass * v * v * v / 2;
  }
  ASSERT_GT(rig.f(1, 1, 1, cf::Density2), 0);
  ExpectRel(q, rig.f(1, 1, 1, cf::HeatFlux), 1e-5, "two species");
}

TEST(HeatFluxCells, CornerMaximumOfTheHottestCell) {
  // An off-axis plate: the hottest cell's corner nearest the axis is hotter
  // than its centre; the corner passes leave the cell at its centre.
  HeatRig rig;
  rig.plate(1, 3, 3, 1.0, 0.2, 1, true, 0.6);
  rig.plume();
  rig.heat(1);
  EXPECT_TRUE(rig.port.prompts.empty());
  float hottest = 0;
  Long hi = 0;
  for (Long i = 1; i <= 3; ++i)
    for (Long j = 1; j <= 3; ++j)
      if (rig.f(1, i, j, cf::HeatFlux) > hottest) {
        hottest = rig.f(1, i, j, cf::HeatFlux);
        hi = i;
      }
  EXPECT_EQ(1, hi);
  const double corner = rig.out.primMaxTable(1, cf::HeatFlowMaxCorner);
  EXPECT_GT(corner, hottest * 1.01);
  EXPECT_FLOAT_EQ(0.6f - 0.2f, rig.f(1, 1, 2, cf::CentreX));
  // The hottest cell's vectors, once per species: two segments of three rows.
  EXPECT_EQ(6, rig.out.plotVectorsNb);

  // With a turning primitive, no vectors.
  HeatRig turning;
  turning.options.autoRotPrim = 1;
  turning.plate(1, 3, 3, 1.0, 0.2, 1, true, 0.6);
  turning.plume();
  turning.heat(1);
  EXPECT_EQ(0, turning.out.plotVectorsNb);
  EXPECT_EQ(corner, turning.out.primMaxTable(1, cf::HeatFlowMaxCorner));
}

TEST(HeatFluxCells, NoHottestCellGivesNoCornerMaximum) {
  HeatRig rig;
  rig.plate(1, 2, 2, 1.0, 0.2);
  rig.plume();
  for (Long i = 1; i <= 2; ++i)
    for (Long j = 1; j <= 2; ++j) rig.t.cells.set(1, i, j, cf::Hidden, 0.5);
  rig.out.primMaxTable(1, cf::HeatFlowMaxCorner) = 123;
  rig.heat(1);
  EXPECT_EQ(0, rig.out.primMaxTable(1, cf::HeatFlowMaxCorner));
  EXPECT_EQ(0, rig.out.plotVectorsNb);
}

TEST(HeatFluxCells, UnknownMaterialCountsAsZeroCoefficients) {
  HeatRig rig;
  rig.modelTable(1, 1) = "Gold";
  rig.plate(1, 1, 1, 1.0, 0.1);
  rig.plume();
  // FindMaterial's box and prompt, then the subscript error of the first
  // look-up (notice and error box, Ignore), the two others only logged.
  rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore).answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  rig.heat(1);
  EXPECT_EQ(0, rig.f(1, 1, 1, cf::HeatFlux));
  EXPECT_GT(rig.f(1, 1, 1, cf::Force + 2), 0);  // sigma n = 0: the force of full reflection
  const auto boxes = rig.port.boxTexts();
  ASSERT_EQ(4u, boxes.size());
  EXPECT_EQ("Error fautea_SpaceApplicationEffectHEATFLUXonePrimitive ", boxes[2]);
  EXPECT_EQ("Error aSpaceApplicationEffectHEATFLUXonePrimitive", rig.port.prompts[3].title);
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

TEST(HeatFluxCells, SpeciesCountBeyondTheRecordIsReportedOnce) {
  test::HeatRig rig;
  rig.plate(1, 1, 1, 1.0, 0.1);
  rig.plume();
  rig.thruster.td(1) = 1e8;
  rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  rig.heat(1);
  ASSERT_EQ(2u, rig.port.prompts.size());
  EXPECT_EQ("Error fautea_SpaceApplicationEffectHEATFLUXonePrimitive ", rig.port.prompts[0].prompt);
  EXPECT_EQ("Error aSpaceApplicationEffectHEATFLUXonePrimitive", rig.port.prompts[1].title);
  EXPECT_GT(rig.f(1, 1, 1, cellfield::HeatFlux), 0);  // the species the record holds are computed
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

TEST(HeatFluxCells, CountsBeyondTheTableComputeTheCellsItHolds) {
  test::HeatRig rig(4, 4);
  rig.plate(1, 4, 4, 1.0, 0.1);
  rig.plume();
  rig.t.cells.set(1, 0, 0, 1, 1e8f);  // a header count far beyond the table
  rig.port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  rig.heat(1);
  ASSERT_EQ(2u, rig.port.prompts.size());
  EXPECT_EQ("Error fautea_SpaceApplicationEffectHEATFLUXonePrimitive ", rig.port.prompts[0].prompt);
  EXPECT_GT(rig.f(1, 4, 4, cellfield::HeatFlux), 0);
}

}  // namespace
}  // namespace qel
