#pragma once
// An index of boxes by the directions in which one point, the source, sees
// them: the six faces of a cube round the source, each cut into side x side
// cells, every cell listing the items (patches) one of whose boxes it may
// see. A segment from the source finds its candidates in the one cell its
// direction falls in, whatever its length and however many boxes lie along
// it, so a ray costs the same on a coarse model and on a fine one.
//
// The cells an item is listed in are a superset of the exact ones: each box
// is taken a slack larger on every side before it is projected, which covers
// the rounding of the box's coordinates seen from the source, and the ranges
// of direction ratios are widened by far more than the rounding of a ratio.
// An item one of whose boxes holds the source is a candidate for every
// segment, and a segment of no direction (zero or not finite) has every
// item as candidate.
//
// A cell lists its items nearest first (by their boxes' distance from the
// source), so a segment stops at the first item that lies beyond its end.
// Built once, then queried from many threads (read only).
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace qel {

struct Box3 {
  std::array<double, 3> lo{}, hi{};
};

// A triangle and how far around it the item reaches; its box holds the
// triangle grown by that much.
struct GridTriangle {
  std::array<double, 3> a{}, b{}, c{};
  double grow = 0;
};

class DirectionGrid {
 public:
  DirectionGrid() = default;  // lists nothing
  // Item k covers boxes[firstBox[k] .. firstBox[k + 1]); side cells along
  // each edge of a face (at least 1). With triangles (one per box), a face
  // that sees the whole of a grown triangle in front of the source lists it
  // in the cells its projection covers, row by row, rather than in those of
  // its box.
  DirectionGrid(const std::array<double, 3>& source, const std::vector<Box3>& boxes,
                const std::vector<GridTriangle>& triangles, const std::vector<std::int32_t>& firstBox, double slack,
                int side);

  // Calls visit(k) for every item k one of whose boxes the segment from the
  // source to source + d may touch, each once, in no set order.
  template <typename Visit>
  void forEachCandidate(const std::array<double, 3>& d, Visit&& visit) const;

  std::size_t entries() const { return entries_.size(); }

 private:
  struct Rect {
    int face, u0, u1, v0, v1;
  };
  // The cells of face 2 a + negative that may see triangle t grown by g;
  // false when the triangle does not lie wholly in front of the face.
  bool triangleCells(const std::array<double, 3>& source, const GridTriangle& t, double g, int a, int negative,
                     std::vector<Rect>& rects) const;

  static int Cell(double ratio, double halfSide, int side) {
    const int c = static_cast<int>((ratio + 1) * halfSide);
    return c < 0 ? 0 : (c >= side ? side - 1 : c);
  }

  std::int32_t items_ = 0;
  int side_ = 0;
  double halfSide_ = 0;
  std::vector<std::uint32_t> first_;  // of each cell's entries, then their number
  std::vector<std::int32_t> entries_;
  std::vector<double> nearest_;  // of each entry's item: no segment shorter reaches its boxes
  std::vector<std::int32_t> everywhere_;  // items one of whose boxes holds the source
};

template <typename Visit>
void DirectionGrid::forEachCandidate(const std::array<double, 3>& d, Visit&& visit) const {
  if (items_ == 0) return;
  const double m[3] = {std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])};
  int a = 0;
  if (m[1] > m[a]) a = 1;
  if (m[2] > m[a]) a = 2;
  if (!(m[a] > 0) || !std::isfinite(m[0]) || !std::isfinite(m[1]) || !std::isfinite(m[2])) {
    for (std::int32_t k = 0; k < items_; ++k) visit(k);
    return;
  }
  const int b = a == 2 ? 0 : a + 1, c = a == 0 ? 2 : a - 1;
  const int face = 2 * a + (d[static_cast<std::size_t>(a)] < 0 ? 1 : 0);
  const int cu = Cell(d[static_cast<std::size_t>(b)] / m[a], halfSide_, side_);
  const int cv = Cell(d[static_cast<std::size_t>(c)] / m[a], halfSide_, side_);
  const std::size_t cell = (static_cast<std::size_t>(face) * static_cast<std::size_t>(side_) +
                            static_cast<std::size_t>(cu)) * static_cast<std::size_t>(side_) +
                           static_cast<std::size_t>(cv);
  // Well above the rounding of either length.
  const double reach = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) * (1 + 1e-9);
  for (std::uint32_t e = first_[cell], end = first_[cell + 1]; e < end && !(nearest_[e] > reach); ++e)
    visit(entries_[e]);
  for (const std::int32_t k : everywhere_) visit(k);
}

}  // namespace qel
