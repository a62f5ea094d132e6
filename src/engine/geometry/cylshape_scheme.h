#pragma once
// What the cylinder-shape families share: a shell of radius R and height H
// over a fraction of a turn, divided into curved columns and rows, beside
// flat columns (screens, plates, profile strips) of the same rows.
#include <array>

#include "engine/geometry/branch_context.h"

namespace qel {

struct CylShapeGrid {
  double radius = 0, height = 0, percent = 0;
  Long nx = 0;       // all columns, after the family's count adjustment
  Long ny = 0;       // rows
  Long curved = 0;   // curved columns
  Long perArc = 0;   // curved columns of one arc (the X6 family has six arcs)
  double dphi = 0;   // angular width of a curved column
  double dz = 0;     // height of a row
};

// One cell before it is stored.
struct ShapeCell {
  Point3 centre;
  double area = 0;
  Point3 normal;
  std::array<Point3, 4> corners;
};

// The grid of a line whose columns the family has already adjusted. Rows and
// radius both divide (the height of a row, the normals), so a zero is raised
// as a division by zero before anything is written.
CylShapeGrid MakeCylShapeGrid(const ParsedSpec& spec, Long nx, Long curved, Long perArc, Long ny);

// Header fields 1 (the curved columns while the cells are built), 2, 4 to 9,
// 23 and 10, by the compatibility rules of the release the run emulates.
void WriteCylShapeHeader(BranchContext& ctx, const CylShapeGrid& g, double typeCode);

// Curved cell at place a (1..perArc) of an arc whose axis stands at x = xAxis,
// row k: centre on the circle, outward radial normal, chord area (arc area
// under release 15), corners counter-clockwise seen from outside.
ShapeCell CurvedCell(const BranchContext& ctx, const CylShapeGrid& g, Long a, Long k, double xAxis);

// Flat cell of row k centred at (xq, yq) in the section, reaching from
// (xq - hx, yq - hy) to (xq + hx, yq + hy) across it.
ShapeCell FlatCell(const CylShapeGrid& g, Long k, double xq, double yq, double hx, double hy, double area,
                   const Point3& normal);

// Stores cell (j, k). Except under release 15 the centre stored is the mean of
// the stored corners, summed in single precision in corner order: a curved
// cell's centre moves onto its chord.
void StoreShapeCell(BranchContext& ctx, Long j, Long k, ShapeCell cell);

// One outline strip per column over the whole height, then the full column
// count into header field 1.
void FinishCylShape(BranchContext& ctx, const CylShapeGrid& g);

}  // namespace qel
