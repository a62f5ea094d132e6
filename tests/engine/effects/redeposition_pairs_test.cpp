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

}  // namespace
}  // namespace qel::redep
