#include <array>

#include "engine/geometry/branches.h"
#include "engine/core/cell_counts.h"
#include "engine/core/prim_type.h"
#include "engine/geometry/cylshape_scheme.h"

namespace qel {

namespace {

// The built-in cross-section beside the shell, in metres for a shell of
// radius 0.0001125: eight flat strips in column order (Plane1..Plane4, then
// screen1..screen4). Held as numbers so no locale can misread them.
struct ProfileStrip {
  double x, y;      // centre in the section plane
  double nothing;   // always 0
  double length;    // width across the section
  double nx, ny, nz;
  double dx, dy;    // half-width vector in the section plane
};

constexpr double kNominalRadius = 0.0001125;

constexpr std::array<ProfileStrip, 8> kProfile{{
    {-0.0001815, -0.000105, 0, 0.000138, 0, 1, 0, 0.000069, 0},            // Plane1
    {-0.0001125, -0.0000525, 0, 0.000105, -1, 0, 0, 0, 0.0000525},         // Plane2
    {0.0001125, -0.0001525, 0, 0.000305, 1, 0, 0, 0, 0.0001525},           // Plane3
    {0.000331, -0.000305, 0, 0.000437, 0, 1, 0, 0.0002185, 0},             // Plane4
    {-0.0202505, 0.0000205, 0, 0.04, 0, 1, 0, 0.02, 0},                    // screen1
    {-0.0002505, -0.00004225, 0, 0.0001255, 1, 0, 0, 0, 0.00006275},       // screen2
    {0.0005495, -0.00014225, 0, 0.0003255, -1, 0, 0, 0, 0.00016275},       // screen3
    {0.0203995, 0.0000205, 0, 0.04, 0, 1, 0, 0.02, 0},                     // screen4
}};

// The profile scaled to the line's radius; normals are not scaled.
std::array<ProfileStrip, 8> ScaledProfile(double radius) {
  std::array<ProfileStrip, 8> out = kProfile;
  for (ProfileStrip& s : out)
    for (double* v : {&s.x, &s.y, &s.nothing, &s.length, &s.dx, &s.dy}) *v = *v / kNominalRadius * radius;
  return out;
}

}  // namespace

// A shell continued on both sides by a fixed profile: two trenches and a
// wide flat screen beyond each, scaled with the shell's radius.
void BuildCylShape44(BranchContext& ctx) {
  ParsedSpec& spec = ctx.spec;
  const std::array<ProfileStrip, 8> profile = ScaledProfile(spec.sizeX);
  ctx.genCount = 1;
  // At least one curved column beside the eight strips.
  if (spec.cellsNx < 9) spec.cellsNx = 9;
  const Long nx = WholeCount(spec.cellsNx);
  const Long curved = nx - 8;
  const CylShapeGrid g = MakeCylShapeGrid(spec, nx, curved, curved, WholeCount(spec.cellsNy));
  WriteCylShapeHeader(ctx, g, primtype::kCylShape44);

  for (Long j = 1; j <= nx; ++j)
    for (Long k = 1; k <= g.ny; ++k) {
      if (j <= curved) {
        StoreShapeCell(ctx, j, k, CurvedCell(ctx, g, j, k, 0));
      } else {
        const ProfileStrip& s = profile[static_cast<std::size_t>(j - curved - 1)];
        StoreShapeCell(ctx, j, k, FlatCell(g, k, s.x, s.y, s.dx, s.dy, s.length * g.dz, Point3{s.nx, s.ny, s.nz}));
      }
    }
  FinishCylShape(ctx, g);
}

}  // namespace qel
