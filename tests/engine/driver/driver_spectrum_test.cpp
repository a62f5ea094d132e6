// The spectrum loop of the driver: up to 18 sputtering passes, ended when a
// step repeats the angle of the step before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/driver/spectrum_loop.h"
#include "numerics/general_format.h"

namespace qel::test {
namespace {

std::vector<std::string> Spectrum(const std::vector<double>& angles, Long* steps = nullptr) {
  RunState run;
  std::vector<std::string> lines;
  SpectrumSteps s;
  s.sputter = [&](Long step) { return angles.at(static_cast<std::size_t>(step - 1)); };
  s.writeStep = [&](double a) { lines.push_back("for " + GeneralNumberText(a)); };
  s.writeCompleted = [&](double a) { lines.push_back("completed " + GeneralNumberText(a)); };
  const Long n = RunSpectrumLoop(s, run);
  if (steps != nullptr) *steps = n;
  return lines;
}

TEST(DriverSpectrum, RepeatedAngleEndsTheLoop) {
  EXPECT_EQ(Spectrum({0, 10, 20, 20}),
            (std::vector<std::string>{"for 0", "for 10", "for 20", "for 20", "completed 20"}));
  // The first step never ends it, even at angle 0; the table's end repeats -1.
  EXPECT_EQ(Spectrum({30, 20, 10, 0, -1, -1}),
            (std::vector<std::string>{"for 30", "for 20", "for 10", "for 0", "for -1", "for -1", "completed -1"}));
}

TEST(DriverSpectrum, EighteenNewAnglesRunEighteenSteps) {
  std::vector<double> angles;
  for (int k = 0; k < 20; ++k) angles.push_back(10.0 * k);
  Long steps = 0;
  const auto lines = Spectrum(angles, &steps);
  EXPECT_EQ(steps, 18);
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines.back(), "for 170");
}

}  // namespace
}  // namespace qel::test
