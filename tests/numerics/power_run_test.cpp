#include "numerics/power_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace qel {
namespace {

// Bases over the range the redeposition's cosines take and beyond: uniform
// in (0, 1], log-uniform down to 1E-300, just around 1 and the table's piece
// edges, and the cases std::pow must take (0, negative, subnormal, infinite,
// NaN, powers beyond the normal range).
std::vector<double> Bases() {
  std::vector<double> x;
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> unit(0, 1), exponent(-300, 3);
  for (int k = 0; k < 40000; ++k) x.push_back(unit(random));
  for (int k = 0; k < 20000; ++k) x.push_back(std::pow(10.0, exponent(random)));
  for (int k = -40; k <= 40; ++k) x.push_back(1 + k * std::numeric_limits<double>::epsilon());
  for (double edge : {0.6875, 1.375, 0.5, 2.0, 1 - 1.0 / 256, 1 + 1.0 / 128})
    for (double d : {-1e-16, 0.0, 1e-16}) x.push_back(edge * (1 + d));
  const double inf = std::numeric_limits<double>::infinity();
  for (double v : {0.0, -0.0, -0.5, -1.0, 1e-310, std::numeric_limits<double>::denorm_min(),
                   std::numeric_limits<double>::min(), std::numeric_limits<double>::max(), inf, -inf,
                   std::numeric_limits<double>::quiet_NaN(), 1.0})
    x.push_back(v);
  return x;
}

const double kExponents[] = {1.3700000047683716, 2.5999999046325684, 0.8299999833106995, 1.5, 3, -1.7000000476837158,
                             40.099998474121094, 0.5000000596046448, 1e-20, 700, -750, 1e30, 0x1p70, 0.1};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every width gives PowerOne's bits, lane for lane, runs of any length
// (their last vector filled up), in place as well.
TEST(PowerRun, EveryWidthGivesTheOneLaneBits) {
  const std::vector<double> x = Bases();
  for (double y : kExponents) {
    std::vector<double> one(x.size());
    for (std::size_t k = 0; k < x.size(); ++k) one[k] = PowerOne(x[k], y);
    for (int lanes : {1, 2, 4, 8}) {
      for (std::size_t n : {x.size(), std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{13}}) {
        std::vector<double> out(n, -1.0);
        if (!PowerRunWidth(lanes, x.data(), y, out.data(), n)) continue;
        for (std::size_t k = 0; k < n; ++k)
          ASSERT_TRUE(SameBits(out[k], one[k])) << "lanes " << lanes << " x " << x[k] << " y " << y;
      }
      std::vector<double> inPlace(x);
      if (!PowerRunWidth(lanes, inPlace.data(), y, inPlace.data(), inPlace.size())) continue;
      for (std::size_t k = 0; k < x.size(); ++k) ASSERT_TRUE(SameBits(inPlace[k], one[k])) << "lanes " << lanes;
    }
    std::vector<double> chosen(x.size());
    PowerRun(x.data(), y, chosen.data(), x.size());
    for (std::size_t k = 0; k < x.size(); ++k) ASSERT_TRUE(SameBits(chosen[k], one[k]));
  }
}

// Within 0.505 units in the last place of the power taken in long double
// (itself within about 2^-11 of them); the cases outside the kernel's range
// are std::pow's own bits.
TEST(PowerRun, WithinHalfAUnitAndAHairOfTheExactPower) {
  const std::vector<double> x = Bases();
  for (double y : kExponents) {
    double worst = 0;
    for (double v : x) {
      const double p = PowerOne(v, y), lib = std::pow(v, y);
      const bool kernel = v > 0 && std::isnormal(v) && std::isfinite(v) && std::fabs(y) < 0x1p64 &&
                          std::isnormal(lib) && lib > 1e-300 && lib < 1e300;
      if (!kernel) {
        if (std::fabs(y * std::log(v)) >= 701 || !(v > 0) || !std::isnormal(v) || std::fabs(y) >= 0x1p64) {
          ASSERT_TRUE(SameBits(p, lib) || (std::isnan(p) && std::isnan(lib))) << v << " " << y;
        }
        continue;
      }
      const long double exact = std::pow(static_cast<long double>(v), static_cast<long double>(y));
      const double ulp = std::nextafter(static_cast<double>(exact), std::numeric_limits<double>::infinity()) -
                         static_cast<double>(exact);
      const double err = static_cast<double>(std::fabs(static_cast<long double>(p) - exact) / ulp);
      if (err > worst) worst = err;
    }
    EXPECT_LT(worst, 0.505) << "y " << y;
  }
}

TEST(PowerRun, ExactWhereThePowerIsExact) {
  EXPECT_EQ(PowerOne(1.0, 2.6), 1.0);
  EXPECT_EQ(PowerOne(0.25, 1.5), 0.125);
  EXPECT_EQ(PowerOne(0.5, 3), 0.125);
  EXPECT_EQ(PowerOne(4.0, -0.5), 0.5);
  EXPECT_EQ(PowerOne(0.7, 0), 1.0);
  // Runs of ones (the cells a pair does not reach) are ones in every width.
  for (double y : kExponents) {
    const std::vector<double> ones(17, 1.0);
    for (int lanes : {1, 2, 4, 8}) {
      std::vector<double> out(ones.size(), -1.0);
      if (!PowerRunWidth(lanes, ones.data(), y, out.data(), out.size())) continue;
      for (double v : out) EXPECT_TRUE(SameBits(v, PowerOne(1.0, y)) && v == 1.0) << "lanes " << lanes << " y " << y;
    }
  }
}

}  // namespace
}  // namespace qel
