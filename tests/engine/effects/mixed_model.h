#pragma once
// The lines of a model of mixed primitive types scattered round a thruster
// that fires along +z from the origin, with a square array marked for
// rotation above it: the heat flux's parallel test and its benchmark.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace qel::test {

// Line 1 is the thruster, lines 2..primitives+1 the scattered primitives of
// cells x cells (the generated types may add a few), the last the array of
// arrayCells x arrayCells cells, turning about X, 3 m above the thruster.
inline std::vector<std::string> MixedModelLines(unsigned seed, int primitives, int cells, int arrayCells) {
  static const char* const kShapes[] = {
      "rect 1 0.5",   "rect2sides 0 2 0 1 1.2 1.1 0.1",
      "disc 1 0.5 1", "sph 1 2 1",
      "cyl 1 2 1",    "con 0.5 1 1",
      "par 1 0.5 1",  "cylshape 0.1 2 0.5",
  };
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> across(-4, 4), height(1, 5), angle(0, 360);
  std::vector<std::string> lines{"Engine thr 0.1 0.1 cells 1 1"};
  char text[200];
  for (int k = 0; k < primitives; ++k) {
    const double a = angle(random), b = angle(random), x = across(random), y = across(random), z = height(random);
    std::snprintf(text, sizeof text, "P%d %s cells %d %d R X %.2f R Y %.2f T %.2f %.2f %.2f", k + 1,
                  kShapes[k % std::size(kShapes)], cells, cells, a, b, x, y, z);
    lines.push_back(text);
  }
  std::snprintf(text, sizeof text, "Array rect 4 4 cells %d %d A R X T 0 0 3", arrayCells, arrayCells);
  lines.push_back(text);
  return lines;
}

}  // namespace qel::test
