#include "engine/shadow/direction_grid.h"

#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>

#include <algorithm>

namespace qel {

namespace {

// Far above the rounding of a direction ratio (a few units in the last place
// of numbers no larger than 1), far below a cell.
constexpr double kRatioMargin = 1e-12;
constexpr std::int32_t kItemsPerTask = 64;

// How far from 0 the interval [lo, hi] lies.
double FromZero(double lo, double hi) { return lo > 0 ? lo : (hi < 0 ? -hi : 0); }

}  // namespace

bool DirectionGrid::triangleCells(const std::array<double, 3>& source, const GridTriangle& t, double g, int a,
                                  int negative, std::vector<Rect>& rects) const {
  const int b = a == 2 ? 0 : a + 1, c = a == 0 ? 2 : a - 1;
  const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b), uc = static_cast<std::size_t>(c);
  const std::array<double, 3>* corners[3] = {&t.a, &t.b, &t.c};
  double ru[3], rv[3], x[3];
  for (int k = 0; k < 3; ++k) {
    const std::array<double, 3>& p = *corners[k];
    x[k] = negative ? source[ua] - p[ua] : p[ua] - source[ua];
  }
  const double xMin = std::min({x[0], x[1], x[2]});
  if (!(xMin > 2 * g)) return false;
  double most = 0;
  for (int k = 0; k < 3; ++k) {
    const std::array<double, 3>& p = *corners[k];
    ru[k] = (p[ub] - source[ub]) / x[k];
    rv[k] = (p[uc] - source[uc]) / x[k];
    most = std::max({most, std::fabs(ru[k]), std::fabs(rv[k])});
  }
  // A point moved by up to g on each axis moves its ratios by at most
  // g (1 + |ratio|) / (x - g); the rest covers the rounding of the ratios and
  // of the cuts below, relative to their size.
  const double m = g * (1 + most) / (xMin - g) * (1 + 1e-6) + kRatioMargin + 1e-9 * (1 + most);
  const double uMin = std::min({ru[0], ru[1], ru[2]}) - m, uMax = std::max({ru[0], ru[1], ru[2]}) + m;
  const double vMin = std::min({rv[0], rv[1], rv[2]}) - m, vMax = std::max({rv[0], rv[1], rv[2]}) + m;
  const int face = 2 * a + negative;
  if (uMin > 1 || uMax < -1 || vMin > 1 || vMax < -1) return true;
  // Cut across the shorter side of the footprint: fewer strips, longer runs.
  const bool across = vMax - vMin < uMax - uMin;
  const double* first = across ? rv : ru;  // the ratio the strips cut
  const double* second = across ? ru : rv;
  const double firstMin = across ? vMin : uMin, firstMax = across ? vMax : uMax;
  const int c0 = Cell(std::max(firstMin, -1.0), halfSide_, side_), c1 = Cell(std::min(firstMax, 1.0), halfSide_, side_);
  for (int cell = c0; cell <= c1; ++cell) {
    // The strip's ratios, widened by the margin: the triangle's part in
    // there, a convex polygon, has its corners among the triangle's and the
    // crossings of its edges with the strip's two sides.
    const double lo = (cell / halfSide_ - 1) - m, hi = ((cell + 1) / halfSide_ - 1) + m;
    double low = INFINITY, high = -INFINITY;
    for (int k = 0; k < 3; ++k) {
      if (first[k] >= lo && first[k] <= hi) {
        low = std::min(low, second[k]);
        high = std::max(high, second[k]);
      }
      const int l = k == 2 ? 0 : k + 1;
      if (first[k] == first[l]) continue;
      for (const double side : {lo, hi}) {
        if ((first[k] - side) * (first[l] - side) > 0) continue;
        const double v = second[k] + (side - first[k]) / (first[l] - first[k]) * (second[l] - second[k]);
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
    low -= m;
    high += m;
    if (!(low <= high) || low > 1 || high < -1) continue;
    const int s0 = Cell(std::max(low, -1.0), halfSide_, side_), s1 = Cell(std::min(high, 1.0), halfSide_, side_);
    rects.push_back(across ? Rect{face, s0, s1, cell, cell} : Rect{face, cell, cell, s0, s1});
  }
  return true;
}

DirectionGrid::DirectionGrid(const std::array<double, 3>& source, const std::vector<Box3>& boxes,
                             const std::vector<GridTriangle>& triangles, const std::vector<std::int32_t>& firstBox,
                             double slack, int side)
    : items_(firstBox.empty() ? 0 : static_cast<std::int32_t>(firstBox.size()) - 1),
      side_(std::max(side, 1)),
      halfSide_(0.5 * std::max(side, 1)) {
  const auto faceCells = static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_);
  const std::size_t nCells = 6 * faceCells;
  first_.assign(nCells + 1, 0);
  if (items_ == 0) return;

  // The cells of each item, sorted and without repeats; an item that holds
  // the source gets the mark everywhere instead.
  const std::size_t tasks = (static_cast<std::size_t>(items_) + kItemsPerTask - 1) / kItemsPerTask;
  std::vector<std::vector<std::uint32_t>> cellsOf(tasks);
  std::vector<std::vector<std::uint32_t>> countOf(tasks);  // per item of the task; everywhere: UINT32_MAX
  std::vector<double> nearest(static_cast<std::size_t>(items_), 0);
  // Per thread, the last item listed in each cell.
  tbb::enumerable_thread_specific<std::vector<std::int32_t>> lastItems(
      [&] { return std::vector<std::int32_t>(nCells, -1); });
  tbb::parallel_for(std::size_t{0}, tasks, [&](std::size_t t) {
    std::vector<std::int32_t>& lastItem = lastItems.local();
    std::vector<std::uint32_t>& cells = cellsOf[t];
    std::vector<std::uint32_t>& counts = countOf[t];
    const std::int32_t begin = static_cast<std::int32_t>(t) * kItemsPerTask;
    const std::int32_t end = std::min(items_, begin + kItemsPerTask);
    std::vector<Rect> rects;
    for (std::int32_t k = begin; k < end; ++k) {
      rects.clear();
      bool holdsSource = false;
      for (std::int32_t bx = firstBox[static_cast<std::size_t>(k)]; bx < firstBox[static_cast<std::size_t>(k) + 1];
           ++bx) {
        const Box3& box = boxes[static_cast<std::size_t>(bx)];
        double lo[3], hi[3];
        for (std::size_t x = 0; x < 3; ++x) {
          lo[x] = (box.lo[x] - source[x]) - slack;
          hi[x] = (box.hi[x] - source[x]) + slack;
        }
        if (!(lo[0] > 0 || hi[0] < 0 || lo[1] > 0 || hi[1] < 0 || lo[2] > 0 || hi[2] < 0)) {
          holdsSource = true;
          break;
        }
        const double gap[3] = {FromZero(lo[0], hi[0]), FromZero(lo[1], hi[1]), FromZero(lo[2], hi[2])};
        const double from = std::sqrt(gap[0] * gap[0] + gap[1] * gap[1] + gap[2] * gap[2]) * (1 - 1e-9);
        double& near = nearest[static_cast<std::size_t>(k)];
        near = bx == firstBox[static_cast<std::size_t>(k)] ? from : std::min(near, from);
        for (int a = 0; a < 3; ++a) {
          const int b = a == 2 ? 0 : a + 1, c = a == 0 ? 2 : a - 1;
          const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b),
                     uc = static_cast<std::size_t>(c);
          for (int negative = 0; negative < 2; ++negative) {
            if (!triangles.empty() &&
                triangleCells(source, triangles[static_cast<std::size_t>(bx)],
                              triangles[static_cast<std::size_t>(bx)].grow + slack, a, negative, rects))
              continue;
            // The box's extent along the face's axis, away from the source.
            const double close = negative ? -hi[ua] : lo[ua], far = negative ? -lo[ua] : hi[ua];
            if (!(far > 0)) continue;
            // Points inside the face's pyramid lie at least as far along
            // its axis as across it.
            const double x0 = std::max({close, FromZero(lo[ub], hi[ub]), FromZero(lo[uc], hi[uc])});
            if (x0 > far) continue;
            double u0 = -1, u1 = 1, v0 = -1, v1 = 1;
            if (x0 > 0) {
              // Multiplied by reciprocals: two roundings, still far inside the margin.
              const double near = 1 / x0, away = 1 / far;
              u0 = std::min(lo[ub] * near, lo[ub] * away) - kRatioMargin;
              u1 = std::max(hi[ub] * near, hi[ub] * away) + kRatioMargin;
              v0 = std::min(lo[uc] * near, lo[uc] * away) - kRatioMargin;
              v1 = std::max(hi[uc] * near, hi[uc] * away) + kRatioMargin;
              if (u0 > 1 || u1 < -1 || v0 > 1 || v1 < -1) continue;
              u0 = std::max(u0, -1.0);
              v0 = std::max(v0, -1.0);
              u1 = std::min(u1, 1.0);
              v1 = std::min(v1, 1.0);
            }
            rects.push_back(Rect{2 * a + negative, Cell(u0, halfSide_, side_), Cell(u1, halfSide_, side_),
                                 Cell(v0, halfSide_, side_), Cell(v1, halfSide_, side_)});
          }
        }
      }
      const std::size_t before = cells.size();
      if (holdsSource) {
        counts.push_back(UINT32_MAX);
        continue;
      }
      for (const Rect& r : rects)
        for (int u = r.u0; u <= r.u1; ++u) {
          const std::size_t row = (static_cast<std::size_t>(r.face) * static_cast<std::size_t>(side_) +
                                   static_cast<std::size_t>(u)) *
                                  static_cast<std::size_t>(side_);
          for (int v = r.v0; v <= r.v1; ++v) {
            const std::size_t cell = row + static_cast<std::size_t>(v);
            if (lastItem[cell] == k) continue;
            lastItem[cell] = k;
            cells.push_back(static_cast<std::uint32_t>(cell));
          }
        }
      counts.push_back(static_cast<std::uint32_t>(cells.size() - before));
    }
  });

  // Counted, then filled nearest item first (equals in item order).
  std::vector<std::int32_t> order;
  std::vector<std::size_t> cellsAt(static_cast<std::size_t>(items_));  // where its cells start in its task's list
  std::vector<std::uint32_t> cellCount(static_cast<std::size_t>(items_));
  {
    std::int32_t item = 0;
    for (std::size_t t = 0; t < tasks; ++t) {
      std::size_t e = 0;
      for (const std::uint32_t count : countOf[t]) {
        const auto k = static_cast<std::size_t>(item);
        if (count == UINT32_MAX) {
          everywhere_.push_back(item++);
          continue;
        }
        cellsAt[k] = e;
        cellCount[k] = count;
        e += count;
        for (std::uint32_t c = 0; c < count; ++c) ++first_[cellsOf[t][cellsAt[k] + c] + 1];
        if (count > 0) order.push_back(item);
        ++item;
      }
    }
  }
  std::stable_sort(order.begin(), order.end(), [&](std::int32_t x, std::int32_t y) {
    return nearest[static_cast<std::size_t>(x)] < nearest[static_cast<std::size_t>(y)];
  });
  for (std::size_t k = 0; k < nCells; ++k) first_[k + 1] += first_[k];
  entries_.resize(first_[nCells]);
  nearest_.resize(first_[nCells]);
  std::vector<std::uint32_t> next(first_.begin(), first_.end() - 1);
  for (const std::int32_t item : order) {
    const auto k = static_cast<std::size_t>(item);
    const std::vector<std::uint32_t>& cells = cellsOf[k / kItemsPerTask];
    for (std::uint32_t c = 0; c < cellCount[k]; ++c) {
      const std::uint32_t e = next[cells[cellsAt[k] + c]]++;
      entries_[e] = item;
      nearest_[e] = nearest[k];
    }
  }
}

}  // namespace qel
