#pragma once
// The field the picture tests and the PNG program draw: z = x * y on 20 x 15
// cells, titled as a heat flux.
#include "view/level_lines.h"

namespace qel::view::test {

inline LevelLineRequest SyntheticHeatFluxRequest() {
  LevelLineRequest request;
  request.X.redim({1, 20});
  request.Y.redim({1, 15});
  request.Z.redim({1, 20}, {1, 15});
  for (int i = 1; i <= 20; ++i) request.X(i) = i - 0.5;
  for (int j = 1; j <= 15; ++j) request.Y(j) = j - 0.5;
  for (int i = 1; i <= 20; ++i)
    for (int j = 1; j <= 15; ++j) request.Z(i, j) = request.X(i) * request.Y(j);
  request.title = "Heatflux (W/m2)";
  request.labelPicture = " #.# W/m2";
  return request;
}

}  // namespace qel::view::test
