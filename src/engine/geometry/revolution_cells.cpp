#include "engine/geometry/revolution_cells.h"

#include <algorithm>
#include <cmath>

#include "numerics/general_format.h"
#include "numerics/vector_double.h"
#include "numerics/warning_log.h"

namespace qel {

bool NormaliseInPlace(Vec3& n) {
  const double len = normseule(n);
  if (len == 0) return false;
  n = n / len;
  return true;
}

double TwoTriangleArea(const std::array<Vec3, 4>& c) {
  const double first = normseule(Cross(c[0] - c[1], c[2] - c[1])) / 2;
  const double second = normseule(Cross(c[2] - c[3], c[0] - c[3])) / 2;
  return first + second;
}

Point3 ToPoint(const Vec3& v) { return Point3{v(1), v(2), v(3)}; }

std::array<Point3, 4> ToPoints(const std::array<Vec3, 4>& c) {
  return {ToPoint(c[0]), ToPoint(c[1]), ToPoint(c[2]), ToPoint(c[3])};
}

void CheckNormalPerpendicular(BranchContext& ctx, const Vec3& corner1, const Vec3& centre, const Vec3& normal,
                              double tolerance, const Text& fault) {
  const Vec3 v = corner1 - centre;
  const double den = normseule(v) * normseule(normal);
  if (den == 0) return;  // a cell shrunk to a point has no plane to be off
  const double c = Dot(v, normal) / den;
  if (!(std::fabs(c) > tolerance)) return;
  Long& flag = ctx.state.builderErrorFlag;
  ++flag;
  if (flag >= 2) return;
  UserPort& port = ctx.env.port;
  const Text mark = port.localeSeparators().decimal;
  const Text prompt = "small error rounding in Geometry, see Tavrin " +
                      GeneralNumberText(c, false, mark.empty() ? '.' : mark[0]) + "  that should be very small or null";
  if (port.messageBox(prompt, "Error rounding", MsgButtons::OKCancel, MsgIcon::None) != MsgAnswer::OK)
    PetiteErreur(port, fault);
}

double CapNormalTolerance(const std::array<Vec3, 4>& q, const Vec3& centre, double nominal) {
  // Half an ulp of a Single, relative; twice the bound is kept for the
  // double-precision steps around it.
  constexpr double kHalfUlp = 0x1p-24;
  constexpr double kMargin = 2;
  const double lowEdge = normseule(q[1] - q[0]);
  // Corner 4 is corner 3 plus the lower edge scaled by the ratio of the
  // edges: the errors of corners 1 and 2 reach it scaled the same way. On a
  // pole cell corners 1 and 2 are one point and add nothing.
  const double ratio = lowEdge > 0 ? normseule(q[3] - q[2]) / lowEdge : 0;
  const double cornersOff = (normseule(q[2]) + normseule(q[3]) + ratio * (normseule(q[0]) + normseule(q[1]))) / 4;
  double largest = 0;
  for (const Vec3& c : q) largest = std::max(largest, normseule(c));
  // Three rounded sums per coordinate, none larger than the largest corner.
  const double centreOff = 3 * std::sqrt(3.0) * largest;
  const double off = kMargin * kHalfUlp * (cornersOff + centreOff);
  const double reach = normseule(q[0] - centre);
  if (reach == 0) return nominal;
  return std::max(nominal, off / reach);
}

void RequireRoom(const BranchContext& ctx, Long first, Long last, double nx, double ny) {
  const Long jLast = LastIndex(nx);
  const Long kLast = LastIndex(ny);
  const auto holds = [&](const CellTable& t, int lastField) {
    return t.dimensioned() && t.lbound(1) <= first && t.ubound(1) >= last && t.ubound(2) >= jLast &&
           t.ubound(3) >= kLast && t.ubound(4) >= lastField;
  };
  const auto& outline = ctx.primOutline;
  const bool outlineHolds = outline.dimensioned() && outline.lbound(1) <= first && outline.ubound(1) >= last &&
                            outline.ubound(2) >= jLast && outline.ubound(3) >= 12;
  const bool namesHold =
      ctx.primNames.dimensioned() && ctx.primNames.lbound(1) <= first && ctx.primNames.ubound(1) >= last;
  if (!holds(ctx.cellTable, headerfield::Radius) || !holds(ctx.cellCorners, CornerField(4, 2)) || !outlineHolds ||
      !namesHold)
    throw SubscriptError();
}

void WriteStripOutline(BranchContext& ctx, Long p, double nx, double ny) {
  SetOutlineCount(ctx, p, TruncatedCount(nx));
  for (Long m = 1; m <= LastIndex(nx); ++m) FillStripOutline(ctx.cellCorners, ctx.primOutline, p, m, LastIndex(ny));
}

std::array<Vec3, 4> RingSectorCorners(double phi0, double phi1, double rLow, double zLow, double rHigh, double zHigh) {
  return {
      StoredVec(std::cos(phi0) * rLow, std::sin(phi0) * rLow, zLow),
      StoredVec(std::cos(phi1) * rLow, std::sin(phi1) * rLow, zLow),
      StoredVec(std::cos(phi1) * rHigh, std::sin(phi1) * rHigh, zHigh),
      StoredVec(std::cos(phi0) * rHigh, std::sin(phi0) * rHigh, zHigh),
  };
}

}  // namespace qel
