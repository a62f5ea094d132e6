#include "engine/plume/angles_thrusters.h"

#include <cmath>
#include <string>

#include "engine/core/cell_counts.h"
#include "engine/core/cell_fields.h"
#include "engine/core/pass_scope.h"
#include "engine/core/procedure_handler.h"
#include "numerics/angles.h"
#include "numerics/constants.h"
#include "numerics/vb_error.h"
#include "numerics/vec3.h"
#include "numerics/vector_variant.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {
struct Frame {
  Vec3 source, axis, azimuthOrigin, declination;
};

Vec3 FrameRow(const VbArray<Variant, 2>& thrFrame, int row) {
  return Vec3(thrFrame(row, 1).toDouble(), thrFrame(row, 2).toDouble(), thrFrame(row, 3).toDouble());
}

double ArcCosDeg(double x) { return ArcCos(Variant(x)).toDouble() / kDegree; }

// Azimuth of the direction v around the axis, 0 to 360 degrees, 90 towards
// the declination axis.
double AzimuthDeg(const Frame& f, const Vec3& v) {
  const auto x = static_cast<Single>(Dot3V(v, f.azimuthOrigin));
  const auto y = static_cast<Single>(Dot3V(v, f.declination));
  double phi = static_cast<double>(Atan2(x, y)) / kDegree;
  if (phi > 360) phi -= 360;
  if (phi < 0) phi += 360;
  return phi;
}

class AnglesPass {
 public:
  AnglesPass(UserPort& port, CellTable& cells, CellTable& corners, const Frame& frame,
             CompatRelease compatRelease)
      : port_(port), cells_(cells), corners_(corners), f_(frame), compat_(compatRelease) {}

  void cell(Long p, Long i, Long j, bool withCorners) {
    const Vec3 c = cells_.centre(p, i, j);
    const Vec3 n = cells_.normal(p, i, j);
    const double area = cells_(p, i, j, cellfield::Area);
    double d = 0, back = 0;
    Normalise1(c - f_.source, u_, d);
    Normalise1(f_.source - c, w_, back);
    auto put = [&](int field, double v) { cells_.set(p, i, j, field, static_cast<float>(v)); };
    put(cellfield::Distance, d);
    if (d == 0) {
      // No direction to the cell: its angles and solid angle mean nothing.
      for (int field : {cellfield::Incidence, cellfield::AxisAngle, cellfield::Declination, cellfield::Azimuth, cellfield::SolidAngle, cellfield::IncidenceOld})
        put(field, 0);
      PetiteErreur(port_, "_Cell centre at the thruster source point, angles set to 0: primitive " + std::to_string(p) +
                              " cell " + std::to_string(i) + " " + std::to_string(j));
    } else {
      put(cellfield::IncidenceOld, ArcCosDeg(Dot3V(u_, n)));
      put(cellfield::Incidence, ArcCosDeg(compat_.incidenceFromThrusterSide() ? Dot3V(u_, n) : Dot3V(w_, n)));
      // The solid angle takes the incidence as stored, folded onto the front face.
      double theta = cells_(p, i, j, cellfield::Incidence);
      if (theta > 90) theta = 180 - theta;
      put(cellfield::SolidAngle, area * std::cos(theta * kDegree) / (d * d));
      put(cellfield::AxisAngle, Acos(port_, Dot3V(u_, f_.axis)) / kDegree);
      put(cellfield::Declination, ArcCosDeg(Dot3V(f_.axis, u_)));
      put(cellfield::Azimuth, AzimuthDeg(f_, u_));
    }
    if (!withCorners) return;
    for (int k = 1; k <= 4; ++k) {
      const Vec3 q = corners_.corner(p, i, j, k);
      double len = 0;
      // A corner at the source point keeps the previous corner's direction.
      Normalise1(q - f_.source, v_, len);
      corners_.set(p, i, j, cornerfield::AxisAngle + k, static_cast<float>(ArcCosDeg(Dot3V(f_.axis, v_))));
      corners_.set(p, i, j, cornerfield::Azimuth + k, static_cast<float>(AzimuthDeg(f_, v_)));
    }
  }

 private:
  UserPort& port_;
  CellTable& cells_;
  CellTable& corners_;
  const Frame& f_;
  CompatRelease compat_;
  Vec3 u_, w_, v_;  // directions kept from one cell to the next
};

// Patch k of a strip takes corners 1 and 2 of its first cell and 3 and 4 of
// its last; a single patch spans the primitive from column Nx to column 1.
void PatchAngles(const CellTable& corners, VbArray<float, 3>& outline, Long p, Long nx, Long ny) {
  const Long patches = TruncatedCount(outline(p, 0, cornerfield::OutlineCount));
  for (Long k = 1; k <= patches; ++k) {
    const Long col = patches == 1 ? nx : k;
    for (int base : {cornerfield::AxisAngle, cornerfield::Azimuth}) {
      outline(p, k, base + 1) = corners(p, col, 1, base + 1);
      outline(p, k, base + 2) = corners(p, k, 1, base + 2);
      outline(p, k, base + 3) = corners(p, k, ny, base + 3);
      outline(p, k, base + 4) = corners(p, col, ny, base + 4);
    }
  }
}
}  // namespace

void aSpaceApplicationAnglesThrusters(UserPort& port, ModelTables& model, const ThrusterSetup& thruster,
                                      const PassScope& scope, CompatRelease compatRelease) {
  ProcedureHandler handler(port, {.subscriptText = "Error fautea_SpaceApplicationAnglesThrusters ",
                                  .notice = ProcedureHandler::SubscriptNotice::InfoBox,
                                  .title = "Error aSpaceApplicationAnglesThrusters",
                                  .perCell = true});
  const VbArray<Variant, 2>& thrFrame = thruster.thrFrame;
  Frame frame;
  try {
    frame = Frame{FrameRow(thrFrame, 1), FrameRow(thrFrame, 2), FrameRow(thrFrame, 3), FrameRow(thrFrame, 4)};
  } catch (const VbError& e) {
    handler.report(e);
    return;
  }
  AnglesPass pass(port, model.cellTable, model.cellCorners, frame, compatRelease);

  // One cell: the cell-table fields alone.
  const bool withCorners = !scope.oneCell();
  ForEachCell(scope, model.cellTable, handler, [&](Long p, Long i, Long j) { pass.cell(p, i, j, withCorners); });
  if (scope.oneCell()) return;

  // Every primitive's patches, the thruster's included, whatever the scope says.
  ForEachPrimitive(PassScope::AllLines(scope.modelLines()), [&](Long p) {
    try {
      const CellCounts n = ReadCellCounts(model.cellTable, p);
      PatchAngles(model.cellCorners, model.primOutline, p, n.nx, n.ny);
    } catch (const VbError& e) {
      handler.report(e);
    }
  });
}

}  // namespace qel
