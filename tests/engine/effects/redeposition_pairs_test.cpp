// The pair geometry of the redeposition in each vector width against one pair
// at a time, bit for bit: the parallel loop takes the widest the processor
// has, the plain loop one pair at a time, and both must give the same sums.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/effects/redeposition_pairs.h"

namespace qel::redep {
namespace {

struct Cells {
  std::vector<double> x, y, z, nx, ny, nz;
  CellRun run() const { return {x.data(), y.data(), z.data(), nx.data(), ny.data(), nz.data()}; }
};

struct Pairs {
  std::vector<double> r, cosE, cosR;
  explicit Pairs(std::size_t n) : r(n, -7), cosE(n, -7), cosR(n, -7) {}
};

// Cells over six decades of distance, with unit and non-unit normals, one of
// them at the emitter's centre.
Cells SomeCells(std::size_t n, const Vec3& centre, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> decade(-4, 2);
  Cells c;
  for (std::size_t k = 0; k < n; ++k) {
    const double scale = std::pow(10.0, decade(random));
    c.x.push_back(centre.v[0] + scale * unit(random));
    c.y.push_back(centre.v[1] + scale * unit(random));
    c.z.push_back(centre.v[2] + scale * unit(random));
    c.nx.push_back(unit(random));
    c.ny.push_back(unit(random));
    c.nz.push_back(unit(random));
  }
  if (n > 2) {
    c.x[n / 2] = centre.v[0];
    c.y[n / 2] = centre.v[1];
    c.z[n / 2] = centre.v[2];
  }
  return c;
}

TEST(RedepositionPairsTest, EveryWidthGivesTheBitsOfOnePairAtATime) {
  const Vec3 centre{0.31, -1.7, 2.05}, normal{0.6, 0.0, 0.8};
  for (std::size_t n : {0u, 1u, 2u, 3u, 5u, 8u, 63u, 64u}) {
    const Cells cells = SomeCells(n, centre, static_cast<unsigned>(n) + 1);
    Pairs one(n);
    ASSERT_TRUE(PairGeometryRunWidth(1, centre, normal, cells.run(), n, one.r.data(), one.cosE.data(),
                                     one.cosR.data()));
    // A run starting inside the arrays as a piece of work's does.
    for (int lanes : {2, 4, 0}) {
      Pairs wide(n);
      if (lanes == 0)
        PairGeometryRun(centre, normal, cells.run(), n, wide.r.data(), wide.cosE.data(), wide.cosR.data());
      else if (!PairGeometryRunWidth(lanes, centre, normal, cells.run(), n, wide.r.data(), wide.cosE.data(),
                                     wide.cosR.data()))
        continue;
      for (std::size_t k = 0; k < n; ++k) {
        SCOPED_TRACE(testing::Message() << n << " cells, " << lanes << " lanes, cell " << k);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(one.r[k]), std::bit_cast<std::uint64_t>(wide.r[k]));
        if (one.r[k] == 0) continue;  // no cosines at the emitter's centre
        EXPECT_EQ(std::bit_cast<std::uint64_t>(one.cosE[k]), std::bit_cast<std::uint64_t>(wide.cosE[k]));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(one.cosR[k]), std::bit_cast<std::uint64_t>(wide.cosR[k]));
      }
    }
  }
}

// One pair at a time is the rate's own arithmetic: the distance as a
// correctly rounded square root, the cosines of the unit vector from the
// emitter to the cell against either normal.
TEST(RedepositionPairsTest, OnePairIsTheDistanceAndBothCosines) {
  const Vec3 centre{1, 2, 3}, normal{0, 0, 1};
  const Cells cells{{1}, {2}, {5}, {0}, {0.6}, {-0.8}};
  double r = 0, cosE = 0, cosR = 0;
  ASSERT_TRUE(PairGeometryRunWidth(1, centre, normal, cells.run(), 1, &r, &cosE, &cosR));
  EXPECT_EQ(2.0, r);
  EXPECT_EQ(1.0, cosE);
  EXPECT_EQ(0.8, cosR);
  EXPECT_FALSE(PairGeometryRunWidth(3, centre, normal, cells.run(), 1, &r, &cosE, &cosR));
}

// The rates added in four lanes against one at a time: sums, flags and the
// cells out of reach left alone, with and without the live memory's flags.
TEST(RedepositionPairsTest, RatesAddTheSameBitsInEveryWidth) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0.01, 1);
  for (std::size_t n : {1u, 3u, 4u, 7u, 64u}) {
    std::vector<double> reach, power, cosR, r;
    std::vector<float> sums;
    for (std::size_t k = 0; k < n; ++k) {
      reach.push_back(k % 3 == 1 ? 0 : 1);
      power.push_back(unit(random));
      cosR.push_back(unit(random));
      r.push_back(unit(random) * 3);
      sums.push_back(static_cast<float>(unit(random) * 1e-9));
    }
    for (bool liveFlags : {true, false}) {
      std::vector<float> live1 = sums, field1 = sums, live4 = sums, field4 = sums;
      std::vector<std::uint8_t> t1(n, 0), l1(n, 0), t4(n, 0), l4(n, 0);
      const RateRun one{reach.data(), power.data(), cosR.data(), r.data(), 2.5e20, 1.6e-29, 0.25,
                        live1.data(), field1.data(), t1.data(), liveFlags ? l1.data() : nullptr};
      const RateRun four{reach.data(), power.data(), cosR.data(), r.data(), 2.5e20, 1.6e-29, 0.25,
                         live4.data(), field4.data(), t4.data(), liveFlags ? l4.data() : nullptr};
      ASSERT_TRUE(AddRatesWidth(1, one, n));
      if (!AddRatesWidth(4, four, n)) AddRates(four, n);
      for (std::size_t k = 0; k < n; ++k) {
        SCOPED_TRACE(testing::Message() << n << " cells, cell " << k);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(live1[k]), std::bit_cast<std::uint32_t>(live4[k]));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(field1[k]), std::bit_cast<std::uint32_t>(field4[k]));
        EXPECT_EQ(reach[k] != 0, t1[k] == 1);
        EXPECT_EQ(t1[k], t4[k]);
        EXPECT_EQ(l1[k], l4[k]);
        if (reach[k] == 0) {
          EXPECT_EQ(sums[k], live4[k]);
        }
      }
    }
  }
  // One pair by hand: 2 * 0.5 * 0.8 / 2^2 * 3, a quarter of it added.
  const double reach = 1, power = 0.5, cosR = 0.8, r = 2;
  float live = 1, field = 2;
  std::uint8_t touched = 0;
  AddRates({&reach, &power, &cosR, &r, 2, 3, 0.25, &live, &field, &touched, nullptr}, 1);
  EXPECT_EQ(1.15f, live);
  EXPECT_EQ(2.15f, field);
  EXPECT_EQ(1, touched);
}

// The plain reach of a run: a table of the cases (no distance, cosines of 0
// or below, NaN, between 0 and 1E-6, at 1E-6) in every width.
TEST(RedepositionPairsTest, PlainReachInEveryWidth) {
  const double nan = std::nan("");
  struct Case {
    double r, cosE, cosR;
    bool reaches, unsure;
  };
  const Case cases[] = {
      {1, 0.5, 0.5, true, false},     {0, 0.5, 0.5, false, false},    {1, 0, 0.5, false, false},
      {1, 0.5, -0.1, false, false},   {1, 1e-6, 1e-6, true, false},   {1, 5e-7, 0.5, false, true},
      {1, 0.5, 1e-9, false, true},    {1, nan, 0.5, false, true},     {nan, 0.5, 0.5, true, false},
      {1, -0.0, 0.5, false, false},   {2.5, 1.0000000000000002, 1, true, false},
  };
  for (const Case& one : cases)
    for (std::size_t n : {1u, 4u, 9u}) {
      // The case in every place of a run of n, the other pairs plainly reaching.
      for (std::size_t at = 0; at < n; ++at) {
        std::vector<double> r(n, 1), cosE(n, 0.25), cosR(n, 0.75);
        r[at] = one.r;
        cosE[at] = one.cosE;
        cosR[at] = one.cosR;
        for (int lanes : {1, 4}) {
          SCOPED_TRACE(testing::Message() << "case r " << one.r << " cosE " << one.cosE << " cosR " << one.cosR
                                          << ", " << n << " pairs at " << at << ", " << lanes << " lanes");
          std::vector<double> reach(n, -1), base(n, -1);
          PlainReach got;
          if (!PlainReachRunWidth(lanes, r.data(), cosE.data(), cosR.data(), n, reach.data(), base.data(), got))
            continue;
          EXPECT_EQ(got.reached, n - 1 + (one.reaches ? 1 : 0));
          EXPECT_EQ(got.unsure, one.unsure);
          EXPECT_EQ(reach[at], one.reaches ? 1 : 0);
          EXPECT_EQ(std::bit_cast<std::uint64_t>(base[at]), std::bit_cast<std::uint64_t>(one.reaches ? one.cosE : 1.0));
          for (std::size_t k = 0; k < n; ++k)
            if (k != at) {
              EXPECT_EQ(reach[k], 1);
              EXPECT_EQ(base[k], 0.25);
            }
        }
      }
    }
}

}  // namespace
}  // namespace qel::redep
