#include "engine/geometry/branch_context.h"

namespace qel {

namespace {

// A primitive's first cell makes the planes of every field the writer stores
// at once, cleared on several threads instead of one at each first store;
// the stores would make the same planes. (The header fields share the cell
// fields' planes: the corners tell whether the cells were written.)
void MakeWriterPlanes(BranchContext& ctx, Long p, Long j, Long k) {
  CellTable& t = ctx.cellTable;
  if (!t.contains(p, j, k, cellfield::CentreX) || !ctx.cellCorners.contains(p, j, k, CornerField(1, 0))) return;
  if (ctx.cellCorners.stores(p, CornerField(4, 2)) && t.stores(p, cellfield::Distance)) return;
  for (int f : kCellWriterFields)
    if (!t.contains(p, j, k, f)) return;
  for (int f : kCornerWriterFields)
    if (!ctx.cellCorners.contains(p, j, k, f)) return;
  t.makePlanes(p, j, k, kCellWriterFields);
  ctx.cellCorners.makePlanes(p, j, k, kCornerWriterFields);
}

// A primitive's first header field among the writer's fields makes all of
// their planes at once (a header lives in row 0 of the cell fields' planes).
void MakeHeaderPlanes(CellTable& t, Long p, int field) {
  if (!t.contains(p, 0, 0, field) || t.stores(p, field)) return;
  bool written = false;
  for (int f : kCellWriterFields) written = written || f == field;
  if (!written) return;
  for (int f : kCellWriterFields)
    if (!t.contains(p, 0, 0, f)) return;
  t.makePlanes(p, 0, 0, kCellWriterFields);
}

}  // namespace

void WriteCell(BranchContext& ctx, Long p, Long j, Long k, const Point3& centre, double area, const Point3& normal,
               const std::array<Point3, 4>& corners, double marker) {
  auto& t = ctx.cellTable;
  MakeWriterPlanes(ctx, p, j, k);
  t.set(p, j, k, cellfield::CentreX, static_cast<float>(centre.x));
  t.set(p, j, k, cellfield::CentreY, static_cast<float>(centre.y));
  t.set(p, j, k, cellfield::CentreZ, static_cast<float>(centre.z));
  t.set(p, j, k, cellfield::Area, static_cast<float>(area));
  t.set(p, j, k, cellfield::NormalX, static_cast<float>(normal.x));
  t.set(p, j, k, cellfield::NormalY, static_cast<float>(normal.y));
  t.set(p, j, k, cellfield::NormalZ, static_cast<float>(normal.z));
  t.set(p, j, k, cellfield::Distance, static_cast<float>(marker));
  for (int c = 1; c <= 4; ++c) {
    const Point3& q = corners[c - 1];
    ctx.cellCorners.set(p, j, k, CornerField(c, 0), static_cast<float>(q.x));
    ctx.cellCorners.set(p, j, k, CornerField(c, 1), static_cast<float>(q.y));
    ctx.cellCorners.set(p, j, k, CornerField(c, 2), static_cast<float>(q.z));
  }
}

CellColumn::CellColumn(BranchContext& ctx, Long p, Long j, Long ny) {
  // Every run is taken before any is written: the first one widens the
  // primitive if it must, so none taken later moves an earlier one.
  std::size_t f = 0;
  for (int field : kCellWriterFields) cell_[f++] = ctx.cellTable.columnRef(p, j, 1, ny, field);
  f = 0;
  for (int field : kCornerWriterFields) corner_[f++] = ctx.cellCorners.columnRef(p, j, 1, ny, field);
}

void CellColumn::write(Long k, const Point3& centre, double area, const Point3& normal,
                       const std::array<Point3, 4>& corners, double marker) {
  const auto at = static_cast<std::size_t>(k - 1);
  const double cellValues[8] = {centre.x, centre.y, centre.z, area, normal.x, normal.y, normal.z, marker};
  for (std::size_t f = 0; f < 8; ++f) cell_[f][at] = static_cast<float>(cellValues[f]);
  for (std::size_t c = 0; c < 4; ++c) {
    corner_[3 * c][at] = static_cast<float>(corners[c].x);
    corner_[3 * c + 1][at] = static_cast<float>(corners[c].y);
    corner_[3 * c + 2][at] = static_cast<float>(corners[c].z);
  }
}

void WriteHeader(BranchContext& ctx, Long p, int field, double value) {
  MakeHeaderPlanes(ctx.cellTable, p, field);
  ctx.cellTable.set(p, 0, 0, field, static_cast<float>(value));
}

void SetOutlineCount(BranchContext& ctx, Long p, Long count) { ctx.primOutline(p, 0, cornerfield::OutlineCount) = static_cast<float>(count); }

namespace {
void CopyCorner(CellTable& cellCorners, VbArray<float, 3>& primOutline, Long p, Long entry, int point, Long j,
                Long k, int corner) {
  for (int a = 0; a < 3; ++a) primOutline(p, entry, CornerField(point, a)) = cellCorners(p, j, k, CornerField(corner, a));
}
}  // namespace

void FillSheetOutline(CellTable& cellCorners, VbArray<float, 3>& primOutline, Long p, Long entry, Long nx,
                      Long rowFirst, Long rowLast) {
  CopyCorner(cellCorners, primOutline, p, entry, 1, nx, rowFirst, 1);
  CopyCorner(cellCorners, primOutline, p, entry, 2, 1, rowFirst, 2);
  CopyCorner(cellCorners, primOutline, p, entry, 3, 1, rowLast, 3);
  CopyCorner(cellCorners, primOutline, p, entry, 4, nx, rowLast, 4);
}

void SetSheetOutline(VbArray<float, 3>& primOutline, Long p, Long entry, const std::array<Point3, 4>& points) {
  for (int point = 1; point <= 4; ++point) {
    const Point3& q = points[static_cast<std::size_t>(point - 1)];
    primOutline(p, entry, CornerField(point, 0)) = static_cast<float>(q.x);
    primOutline(p, entry, CornerField(point, 1)) = static_cast<float>(q.y);
    primOutline(p, entry, CornerField(point, 2)) = static_cast<float>(q.z);
  }
}

void FillStripOutline(CellTable& cellCorners, VbArray<float, 3>& primOutline, Long p, Long column,
                      Long rowLast) {
  CopyCorner(cellCorners, primOutline, p, column, 1, column, 1, 1);
  CopyCorner(cellCorners, primOutline, p, column, 2, column, 1, 2);
  CopyCorner(cellCorners, primOutline, p, column, 3, column, rowLast, 3);
  CopyCorner(cellCorners, primOutline, p, column, 4, column, rowLast, 4);
}

}  // namespace qel
