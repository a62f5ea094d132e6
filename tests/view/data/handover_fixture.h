#pragma once
// A synthetic run for the view hand-over: a cell table whose primitives the
// test adds, the driver's values around it, and a small view state.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/cell_table.h"
#include "engine/core/run_groups.h"
#include "engine/core/run_request.h"
#include "engine/driver/run_record.h"
#include "engine/driver/view_handover.h"
#include "numerics/library_state.h"
#include "numerics/number_format.h"
#include "support/scripted_port.h"
#include "view/data/plot_computation_case.h"
#include "view/data/view_state.h"

namespace qel::view::test {

// Cell (i, j) of primitive p has its centre at (100 p + i, j, 0.5) and its
// corner c at (1000 p + 10 i + j, c, 0).
inline Vec3 CentreOf(Long p, Long i, Long j) { return Vec3(100.0 * p + i, j, 0.5); }
inline Vec3 CornerOf(Long p, Long i, Long j, int c) { return Vec3(1000.0 * p + 10 * i + j, c, 0); }

struct HandOverFixture {
  static constexpr Long kMaxCells = 80;

  explicit HandOverFixture(Long viewRows = 4096, Long prims = 6) : view(viewRows) {
    cells.redim(Bounds{0, prims + 10}, Bounds{0, kMaxCells}, Bounds{0, kMaxCells}, Bounds{0, 120});
    corners.redim(Bounds{0, prims + 10}, Bounds{0, kMaxCells}, Bounds{0, kMaxCells}, Bounds{0, 120});
    for (int f = 0; f <= 120; ++f) names(f) = "Field" + std::to_string(f);
    heatFlux.vectorLines.redim(Bounds{0, 12000}, Bounds{0, 3});
    SetVector(posThr, Vec3(0, 0, 0));
    SetVector(axiT, Vec3(1, 0, 0));
    SetVector(axAzimuth, Vec3(0, 1, 0));
    SetVector(axDeclin, Vec3(0, 0, 1));
    request.modelName = "  Sat  ";
  }

  static void SetVector(VbArray<Variant, 1>& v, const Vec3& x) {
    for (int k = 1; k <= 3; ++k) v(k) = x(k);
  }

  // Primitive p of nx x ny cells and type code `type`; field `field` of
  // cell (i, j) takes value(i, j), the area (field 4) `area`.
  void AddPrim(Long p, Long nx, Long ny, Single type = 1, Long field = 13,
               const std::function<Single(Long, Long)>& value = {}, Single area = 1) {
    cells.set(p, 0, 0, 1, static_cast<Single>(nx));
    cells.set(p, 0, 0, 2, static_cast<Single>(ny));
    cells.set(p, 0, 0, 3, static_cast<Single>(nx * ny));
    cells.set(p, 0, 0, 10, type);
    for (Long i = 1; i <= nx; ++i) {
      for (Long j = 1; j <= ny; ++j) {
        const Vec3 c = CentreOf(p, i, j);
        for (int a = 1; a <= 3; ++a) cells.set(p, i, j, a, static_cast<Single>(c(a)));
        cells.set(p, i, j, 4, area);
        if (value) cells.set(p, i, j, field, value(i, j));
        for (int k = 1; k <= 4; ++k) {
          const Vec3 x = CornerOf(p, i, j, k);
          for (int a = 0; a < 3; ++a) corners.set(p, i, j, 3 * k - 2 + a, static_cast<Single>(x(a + 1)));
        }
      }
    }
  }

  // A write into a step table, whether it stores densely or by planes.
  template <typename Table>
  static void Put(Table& t, Long k, Long i, Long j, Long f, Single v) {
    if constexpr (requires { t.set(k, i, j, f, v); })
      t.set(k, i, j, f, v);
    else
      t(k, i, j, f) = v;
  }

  // The rotating primitive's step values: steps 0..N, each a row-major
  // list of nx x ny cell values, at 10 degrees a step.
  void SetSteps(Long nx, Long ny, const std::vector<std::vector<Single>>& steps) {
    stepsSet = steps;
    stepsNx = nx;
    stepsNy = ny;
    const Long n = static_cast<Long>(steps.size()) - 1;
    auto& r = rotation.rotCellResults;
    r.redim(Bounds{0, n}, Bounds{0, 72}, Bounds{0, 72}, Bounds{0, 3});
    rotation.rotStepMinMax.redim(Bounds{-1, n}, Bounds{1, 2});
    Put(r, 0, 0, 0, 1, static_cast<Single>(nx));
    Put(r, 0, 0, 0, 2, static_cast<Single>(ny));
    Put(r, 0, 0, 0, 3, static_cast<Single>(n));
    for (Long k = 0; k <= n; ++k) {
      Put(r, k, 0, 0, 0, static_cast<Single>(10 * k));
      for (Long i = 1; i <= nx; ++i)
        for (Long j = 1; j <= ny; ++j) Put(r, k, i, j, 0, steps[k][(i - 1) * ny + (j - 1)]);
    }
  }

  // The step values still read as SetSteps wrote them.
  bool StepsAsSet() const {
    const auto& r = rotation.rotCellResults;
    const Long n = static_cast<Long>(stepsSet.size()) - 1;
    if (r(0, 0, 0, 1) != stepsNx || r(0, 0, 0, 2) != stepsNy || r(0, 0, 0, 3) != n) return false;
    for (Long k = 0; k <= n; ++k) {
      if (r(k, 0, 0, 0) != static_cast<Single>(10 * k)) return false;
      for (Long i = 1; i <= stepsNx; ++i)
        for (Long j = 1; j <= stepsNy; ++j)
          if (r(k, i, j, 0) != stepsSet[k][(i - 1) * stepsNy + (j - 1)]) return false;
    }
    return true;
  }

  ViewCase Case() {
    return ViewCase{indexPlotArg, cells,      primCount,    nPrimSurf,
                    names,        thrPrim,    thrCellCount, dataTitle,
                    processText,  statusText, formulationF, posThr,
                    corners,      axiT,       axAzimuth,    axDeclin,
                    heatFlux,     traceLine,  request,      record,
                    autoRotationList,
                    databaseName, logScale,   rotation,     rotation.rotStepMinMax,
                    fullRun};
  }
  void Run() {
    ViewCase c = Case();
    PlotComputationCase(c, view, env);
  }

  qel::test::ScriptedPort port;
  LibraryState state;
  Env env{port, state};

  CellTable cells, corners;
  Long primCount = 1, nPrimSurf = 1;
  VbArray<Text, 1> names{Bounds{0, 120}};
  Long thrPrim = 0;
  Single thrCellCount = 0;
  double indexPlotArg = 13;
  Text dataTitle = "QelOmbix ";
  Text processText = " turn average";
  Text statusText = "Case A";
  Text traceLine;
  Single formulationF = 0;
  VbArray<Variant, 1> posThr{Bounds{0, 3}}, axiT{Bounds{0, 3}}, axAzimuth{Bounds{0, 3}}, axDeclin{Bounds{0, 3}};
  HeatFluxTables heatFlux;
  RunRequest request;
  RunRecord record;
  VbArray<Long, 1> autoRotationList{Bounds{0, 100}};
  Text databaseName = " Db1 ";
  double logScale = 0;
  RotationTables rotation;
  bool fullRun = true;
  std::vector<std::vector<Single>> stepsSet;
  Long stepsNx = 0, stepsNy = 0;

  ViewState view;
};

}  // namespace qel::view::test
