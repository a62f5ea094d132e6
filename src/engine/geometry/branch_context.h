#pragma once
// What one type branch of the geometry builder works with. A branch writes
// the header, the cells, the corners and the outline of its primitive in the
// local frame; the builder's common tail then moves it.
#include <array>
#include <initializer_list>

#include "engine/core/cell_table.h"
#include "engine/geometry/geometry_tables.h"
#include "numerics/library_state.h"

namespace qel {

class ColumnSweeps;

struct Point3 {
  double x = 0, y = 0, z = 0;
};

struct BranchContext {
  Env& env;
  GeometryState& state;
  VbArray<Text, 1>& primNames;
  CellTable& cellTable;
  CellTable& cellCorners;
  VbArray<float, 3>& primOutline;
  ParsedSpec& spec;
  Long prim;      // the line's primitive index (its model row)
  Long& genCount; // primitives this line text generates (1 unless volume layers)
  Long nPrim;     // the number of primitives before this call
  // The line's terms right after the parse: every message about the line begins
  // with it, followed by " PB at:".
  const Text& messagePrefix;
  // Where the line's column sweeps are held to run as one, or null.
  ColumnSweeps* sweeps = nullptr;

  Text linePrefix() const { return messagePrefix + " PB at:"; }
};

// Writes fields 1-8 of cell (p, j, k) and its four corners, each value stored
// as a Single. marker is field 8 (10000, or 0 for the thruster).
constexpr std::initializer_list<int> kCellWriterFields = {cellfield::CentreX, cellfield::CentreY, cellfield::CentreZ,
                                                          cellfield::Area,    cellfield::NormalX, cellfield::NormalY,
                                                          cellfield::NormalZ, cellfield::Distance};
constexpr std::initializer_list<int> kCornerWriterFields = {
    CornerField(1, 0), CornerField(1, 1), CornerField(1, 2), CornerField(2, 0), CornerField(2, 1), CornerField(2, 2),
    CornerField(3, 0), CornerField(3, 1), CornerField(3, 2), CornerField(4, 0), CornerField(4, 1), CornerField(4, 2)};
void WriteCell(BranchContext& ctx, Long p, Long j, Long k, const Point3& centre, double area, const Point3& normal,
               const std::array<Point3, 4>& corners, double marker = 10000.0);

// The cells (p, j, 1..ny) that WriteCell writes, held as runs of values: one
// checked access per field for the whole column instead of one per cell.
// Only for a column whose cells all lie inside both tables (SweepInside with
// the writer's fields); the runs stay valid while the column is written.
class CellColumn {
 public:
  CellColumn(BranchContext& ctx, Long p, Long j, Long ny);
  // The values WriteCell stores for cell (p, j, k).
  void write(Long k, const Point3& centre, double area, const Point3& normal, const std::array<Point3, 4>& corners,
             double marker = 10000.0);

 private:
  std::array<float*, 8> cell_{};     // kCellWriterFields
  std::array<float*, 12> corner_{};  // kCornerWriterFields
};

// Writes one header field of primitive p (cell (p, 0, 0, field)).
void WriteHeader(BranchContext& ctx, Long p, int field, double value);

// Outline helpers: the count, and the two standard fillings from the
// primitive's corners (one entry for the whole sheet, or one strip per column).
void SetOutlineCount(BranchContext& ctx, Long p, Long count);
void FillSheetOutline(CellTable& cellCorners, VbArray<float, 3>& primOutline, Long p, Long entry, Long nx,
                      Long rowFirst, Long rowLast);
void FillStripOutline(CellTable& cellCorners, VbArray<float, 3>& primOutline, Long p, Long column,
                      Long rowLast);
// The sheet filling's four points (the corners FillSheetOutline copies),
// each stored as a Single.
void SetSheetOutline(VbArray<float, 3>& primOutline, Long p, Long entry, const std::array<Point3, 4>& points);

}  // namespace qel
