#pragma once
// What the scene renderer keeps between frames to draw without rebuilding:
// the cells and the point rows as client arrays, with the key of what they
// were built from.
#include <GL/gl.h>

#include <array>
#include <tuple>
#include <vector>

#include "view/scene/class_gl.h"
#include "view/scene/primitive_arrays.h"

namespace qel::view {

struct ClassGl::SceneArrays {
  // What the cells were built from: the tables' generation, the shown line
  // rows, the recto/verso mode, the palette, the plot colour current at
  // their start, and the row counts. The turning primitive's value writes
  // recolour its cells in place.
  using CellKey = std::tuple<unsigned long, Long, Long, Long, double, double, std::array<float, 4>, Long, Long>;
  CellKey cellKey{~0ul, -1, -1, -1, -1, -1, {-1, -1, -1, -1}, -1, -1};
  PrimitiveArrays cells;

  // Per point row: x y z and the colour of its value on the fixed scale.
  using PointKey = std::tuple<unsigned long, Long, double, double>;
  PointKey pointKey{~0ul, -1, -1, -1};
  std::vector<float> pointXyz;
  std::vector<float> pointRgba;
  // Row indexes high to low, for the frames that run the rows downwards.
  std::vector<GLuint> downwards;
};

}  // namespace qel::view
