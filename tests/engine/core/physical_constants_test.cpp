/*
 * Checks that kBoltzmann is the double one step below the double nearest 1.3806505e-23.
 */
#include "engine/core/physical_constants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qel {
namespace {

TEST(PhysicalConstants, TheBoltzmannConstantIsTheDoubleJustBelowTheNearest) {
  EXPECT_LT(kBoltzmann, 1.3806505e-23);
  EXPECT_EQ(std::nextafter(kBoltzmann, 1.0), 1.3806505e-23);
}

}  // namespace
}  // namespace qel
