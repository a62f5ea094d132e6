#include "engine/core/cell_table.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace qel {

void CellTable::redim(Bounds prims, Bounds xs, Bounds ys, Bounds fields) {
  for (const Bounds& b : {prims, xs, ys, fields})
    if (b.hi < b.lo - 1) throw SubscriptError();  // "(5 To 3)" is refused
  // The new primitives are made before anything changes, so a failure leaves
  // the table as it was.
  std::vector<Prim> fresh;
  try {
    fresh.resize(prims.extent());
    for (Prim& prim : fresh) {
      prim.lastX = xs.lo - 1;
      prim.lastY = ys.lo - 1;
      prim.planes.resize(fields.extent());
    }
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryError();
  } catch (const std::length_error&) {
    throw OutOfMemoryError();
  }
  prims_ = std::move(fresh);
  bounds_[0] = prims;
  bounds_[1] = xs;
  bounds_[2] = ys;
  bounds_[3] = fields;
  dimensioned_ = true;
}

void CellTable::erase() {
  prims_.clear();
  for (Bounds& b : bounds_) b = Bounds{};
  dimensioned_ = false;
}

Long CellTable::lbound(int dim) const {
  if (!dimensioned_ || dim < 1 || dim > 4) throw SubscriptError();
  return bounds_[dim - 1].lo;
}

Long CellTable::ubound(int dim) const {
  if (!dimensioned_ || dim < 1 || dim > 4) throw SubscriptError();
  return bounds_[dim - 1].hi;
}

void CellTable::shape(Prim& prim, Long lastX, Long lastY) {
  prim.lastX = lastX;
  prim.lastY = lastY;
  prim.rows = static_cast<std::size_t>(std::max<Long>(lastX - bounds_[1].lo + 1, 0));
  prim.rowLength = static_cast<std::size_t>(std::max<Long>(lastY - bounds_[2].lo + 1, 0));
}

std::unique_ptr<float[]> CellTable::Prim::newUnclearedPlane() const {
  // No array may span more bytes than a pointer difference holds (the limit
  // std::vector keeps too): a larger plane is refused without asking the
  // allocator, whichever allocator the program runs with.
  constexpr std::size_t kMostCells = static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(float);
  if (rowLength != 0 && rows > kMostCells / rowLength) throw OutOfMemoryError();
  try {
    return std::make_unique_for_overwrite<float[]>(rows * rowLength);
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryError();
  }
}

std::unique_ptr<float[]> CellTable::Prim::newPlane() const {
  std::unique_ptr<float[]> plane = newUnclearedPlane();
  std::fill_n(plane.get(), planeSize(), 0.0f);
  return plane;
}

void CellTable::sizePrimitive(Long p, Long nx, Long ny) {
  if (!dimensioned_ || p < bounds_[0].lo || p > bounds_[0].hi) throw SubscriptError();
  Prim& prim = prims_[index(p)];
  for (auto& plane : prim.planes) plane.reset();
  shape(prim, std::clamp(nx, bounds_[1].lo - 1, bounds_[1].hi), std::clamp(ny, bounds_[2].lo - 1, bounds_[2].hi));
}

void CellTable::grow(Prim& prim) {
  // The wider planes are all made before the primitive changes, so a failure
  // leaves it as it was.
  Prim wide;
  shape(wide, bounds_[1].hi, bounds_[2].hi);
  std::vector<std::unique_ptr<float[]>> planes(prim.planes.size());
  for (std::size_t f = 0; f < planes.size(); ++f) {
    if (!prim.planes[f]) continue;
    planes[f] = wide.newPlane();
    for (std::size_t x = 0; x < prim.rows; ++x)
      std::memcpy(&planes[f][x * wide.rowLength], &prim.planes[f][x * prim.rowLength], prim.rowLength * sizeof(float));
  }
  wide.planes = std::move(planes);
  prim = std::move(wide);
}

void CellTable::makePlanes(Long p, Long lastX, Long lastY, std::span<const int> fields) {
  if (!dimensioned_ || p < bounds_[0].lo || p > bounds_[0].hi) throw SubscriptError();
  Prim& prim = prims_[index(p)];
  if (lastX > prim.lastX || lastY > prim.lastY) grow(prim);
  // Every plane is made, then all are cleared, then they join the table: a
  // failure leaves none half made.
  std::vector<std::pair<std::size_t, std::unique_ptr<float[]>>> made;
  try {
    made.reserve(fields.size());
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryError();
  }
  for (int f : fields) {
    if (f < bounds_[3].lo || f > bounds_[3].hi) throw SubscriptError();
    const auto slot = static_cast<std::size_t>(f - bounds_[3].lo);
    if (prim.planes[slot]) continue;
    bool listed = false;
    for (const auto& m : made) listed = listed || m.first == slot;
    if (!listed) made.emplace_back(slot, prim.newUnclearedPlane());
  }
  const std::size_t size = prim.planeSize();
  // Whole planes per task; small ones in blocks, so that a task clears at
  // least a few pages.
  constexpr std::size_t kCellsPerTask = 16384;
  const std::size_t grain = std::max<std::size_t>(1, kCellsPerTask / std::max<std::size_t>(size, 1));
  if (made.size() > 1 && size * made.size() >= kCellsPerTask)
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, made.size(), grain),
                      [&](const tbb::blocked_range<std::size_t>& r) {
                        for (std::size_t k = r.begin(); k != r.end(); ++k) std::fill_n(made[k].second.get(), size, 0.0f);
                      });
  else
    for (auto& m : made) std::fill_n(m.second.get(), size, 0.0f);
  for (auto& m : made) prim.planes[m.first] = std::move(m.second);
}

void CellTable::clearCells(Long p, Long firstX, Long lastX, Long firstY, Long lastY, int f) {
  if (firstX > lastX || firstY > lastY) return;
  check(p, firstX, firstY, f);
  check(p, lastX, lastY, f);
  Prim& prim = prims_[index(p)];
  float* plane = prim.planes[static_cast<std::size_t>(f - bounds_[3].lo)].get();
  if (!plane) return;
  // Cells beyond what the primitive stores already read 0.
  lastX = std::min(lastX, prim.lastX);
  lastY = std::min(lastY, prim.lastY);
  if (firstX > lastX || firstY > lastY) return;
  const auto count = static_cast<std::size_t>(lastY - firstY + 1);
  for (Long x = firstX; x <= lastX; ++x)
    std::fill_n(plane + prim.offset(x - bounds_[1].lo, firstY - bounds_[2].lo), count, 0.0f);
}

std::size_t CellTable::storedBytes() const {
  std::size_t bytes = 0;
  for (const Prim& prim : prims_)
    for (const auto& plane : prim.planes)
      if (plane) bytes += prim.rows * prim.rowLength * sizeof(float);
  return bytes;
}

}  // namespace qel
