#include <array>

#include "engine/geometry/branches.h"
#include "engine/core/cell_counts.h"
#include "engine/core/prim_type.h"
#include "numerics/vb_error.h"
#include "numerics/vector_double.h"

namespace qel {

namespace {

Vec3 Column(const Mat3& m, int c) { return Vec3(m(1, c), m(2, c), m(3, c)); }
void SetColumn(Mat3& m, int c, const Vec3& v) {
  for (int i = 1; i <= 3; ++i) m(i, c) = v(i);
}

// The rectangle placed on the chosen side of the user's quadrilateral.
struct Placement {
  Vec3 origin, sideX, sideY, normal;
  double sizeX = 0, sizeY = 0;
};

// Looks at the four sides in turn and keeps the one whose following side
// comes closest to standing at a right angle to it with its own length.
// Coincident points or two sides on one line leave a length or a sine zero:
// that is a division by zero, raised before anything is written.
Placement PlaceOnBestSide(const ParsedSpec& spec) {
  std::array<Vec3, 5> pt;
  for (int v = 0; v < 4; ++v)
    pt[v] = Vec3(spec.sizeExtra(3 * v + 1), spec.sizeExtra(3 * v + 2), spec.sizeExtra(3 * v + 3));
  pt[4] = pt[0];

  std::array<Vec3, 4> e, n, y;
  std::array<double, 4> len{}, dev{};
  for (int v = 0; v < 4; ++v) {
    e[v] = pt[v + 1] - pt[v];
    len[v] = normseule(e[v]);
  }
  for (int v = 0; v < 4; ++v) {
    const int w = (v + 1) % 4;
    Mat3 m;
    SetColumn(m, 1, e[v]);
    SetColumn(m, 2, e[w]);
    OrthoColumn(m, 1, 2, 3);  // n(v): its length is the sine of the angle
    n[v] = Column(m, 3);
    Mat3 q;
    SetColumn(q, 1, n[v]);
    SetColumn(q, 2, e[v]);
    OrthoColumn(q, 1, 2, 3);  // u(v): unit, in the plane, across side v
    const Vec3 u = Column(q, 3);
    y[v] = len[w] * u;
    dev[v] = normseule(y[v] - e[w]);
  }

  int b = 0;
  double d = dev[0];
  for (int v = 0; v < 4; ++v) {
    if (d > dev[v]) {  // only a strictly smaller deviation wins
      b = v;
      d = dev[v];
    }
  }
  Placement pl;
  pl.origin = pt[b];
  pl.sideX = e[b];
  pl.sideY = y[b];
  pl.sizeX = normseule(pl.sideX);
  pl.sizeY = normseule(pl.sideY);
  // Stored as a unit normal: on a skewed quadrilateral n(b) is shorter than 1.
  const double sine = normseule(n[b]);
  pl.normal = n[b] / sine;
  return pl;
}

}  // namespace

void BuildRectOriented(BranchContext& ctx) {
  ctx.genCount = 1;
  ParsedSpec& spec = ctx.spec;
  const Long p = ctx.prim;
  // The sides are divided by the counts as written; the cells laid are the
  // whole ones.
  const double nx = spec.cellsNx, ny = spec.cellsNy;
  if (nx == 0 || ny == 0) throw DivisionByZeroError();
  const Long lastJ = WholeCount(nx), lastK = WholeCount(ny);
  const Placement pl = PlaceOnBestSide(spec);

  const double dx = pl.sizeX / nx;
  const double dy = pl.sizeY / ny;
  spec.sizeX = pl.sizeX;
  spec.sizeY = pl.sizeY;
  spec.sizeE2 = 0;
  spec.sizeE3 = 0;

  WriteHeader(ctx, p, headerfield::Nx, nx);
  WriteHeader(ctx, p, headerfield::Ny, ny);
  WriteHeader(ctx, p, headerfield::TypeValue, 0);
  WriteHeader(ctx, p, headerfield::Step1, -dx);
  WriteHeader(ctx, p, headerfield::Step2, dy);
  WriteHeader(ctx, p, headerfield::First1, -dx / 2);
  WriteHeader(ctx, p, headerfield::First2, dy / 2);
  WriteHeader(ctx, p, headerfield::Unit1, 1);
  WriteHeader(ctx, p, headerfield::Unit2, 1);
  WriteHeader(ctx, p, headerfield::TypeCode, primtype::kRectOriented);

  const Vec3& o = pl.origin;
  const Vec3& sx = pl.sideX;
  const Vec3& sy = pl.sideY;
  const Point3 normal{pl.normal(1), pl.normal(2), pl.normal(3)};
  const double ux[3] = {sx(1) / pl.sizeX, sx(2) / pl.sizeX, sx(3) / pl.sizeX};
  const double uy[3] = {sy(1) / pl.sizeY, sy(2) / pl.sizeY, sy(3) / pl.sizeY};
  for (Long j = 1; j <= lastJ; ++j) {
    // Column 1 lies at the far end O + X, column Nx next to the origin.
    const double a = 1 + (-dx / 2 - (j - 1) * dx) / pl.sizeX;
    for (Long k = 1; k <= lastK; ++k) {
      const double c = (dy / 2 + (k - 1) * dy) / pl.sizeY;
      // The corners are laid around the centre as stored, so that they
      // surround it exactly in single precision.
      double cc[3];
      for (int i = 0; i < 3; ++i) cc[i] = static_cast<float>(o(i + 1) + a * sx(i + 1) + c * sy(i + 1));
      std::array<Point3, 4> corners;
      const double sgnX[4] = {-1, 1, 1, -1};
      const double sgnY[4] = {-1, -1, 1, 1};
      for (int q = 0; q < 4; ++q) {
        double r[3];
        for (int i = 0; i < 3; ++i) r[i] = cc[i] + sgnX[q] * (dx / 2) * ux[i] + sgnY[q] * (dy / 2) * uy[i];
        corners[q] = Point3{r[0], r[1], r[2]};
      }
      WriteCell(ctx, p, j, k, Point3{cc[0], cc[1], cc[2]}, dx * dy, normal, corners);
    }
  }

  SetOutlineCount(ctx, p, 1);
  FillSheetOutline(ctx.cellCorners, ctx.primOutline, p, 1, lastJ, 1, lastK);
}

}  // namespace qel
