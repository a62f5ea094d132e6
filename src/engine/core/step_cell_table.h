#pragma once
// The per-step memories of the rotating primitive and of the redeposition:
// Single values indexed (step, cell on X, cell on Y, key...), every access
// checked against the bounds (the subscript error).
//
// Memory follows what is written: the cells of one step and one key form a
// plane made at its first write of a value other than 0, so that a table
// sized for hundreds of steps and every field holds only the fields and steps
// a pass stores. Anything inside the bounds that was never written reads 0.
// A plane is made with the cell extent given for its last index (sizeCells),
// the whole bounds otherwise; a write beyond it widens that plane.
//
// Reads go through operator() and never store anything, so a const table can
// be read from many threads. Writes go through set() (or ref()); a write may
// make a plane, so writers on several threads must make the planes they write
// first (makePlane).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "numerics/vb_array.h"
#include "numerics/vb_error.h"
#include "numerics/vb_types.h"

namespace qel {

template <int Rank, typename Seq = std::make_index_sequence<Rank - 3>>
class StepCellTable;

template <int Rank, std::size_t... Key>
class StepCellTable<Rank, std::index_sequence<Key...>> {
  static_assert(Rank >= 4, "a step, two cell indexes and at least one key");
  static constexpr int kKeys = Rank - 3;

 public:
  StepCellTable() = default;
  StepCellTable(Bounds steps, Bounds xs, Bounds ys, BoundsOf<Key>... keys) { redim(steps, xs, ys, keys...); }

  // Re-dimension: nothing is stored, every value reads 0. A failure raises
  // "Out of memory" and leaves the table as it was.
  void redim(Bounds steps, Bounds xs, Bounds ys, BoundsOf<Key>... keys) {
    const std::array<Bounds, Rank> b{steps, xs, ys, keys...};
    std::size_t planes = 1;
    for (int d = 0; d < Rank; ++d) {
      if (b[d].hi < b[d].lo - 1) throw SubscriptError();  // "(5 To 3)" is refused
      if (d == 1 || d == 2) continue;
      const std::size_t e = b[d].extent();
      if (e != 0 && planes > std::numeric_limits<std::size_t>::max() / sizeof(Plane) / e) throw OutOfMemoryError();
      planes *= e;
    }
    std::vector<Plane> fresh;
    std::vector<Extent> extents;
    try {
      fresh.resize(planes);
      extents.assign(b[Rank - 1].extent(), Extent{b[1].hi, b[2].hi});
    } catch (const std::bad_alloc &) {
      throw OutOfMemoryError();
    } catch (const std::length_error &) {
      throw OutOfMemoryError();
    }
    planes_ = std::move(fresh);
    extents_ = std::move(extents);
    bounds_ = b;
    dimensioned_ = true;
  }

  // Back to the never-dimensioned state (any access raises the subscript
  // error).
  void erase() {
    planes_.clear();
    extents_.clear();
    bounds_ = {};
    dimensioned_ = false;
  }

  bool dimensioned() const { return dimensioned_; }
  Long lbound(int dim = 1) const { return checkedDim(dim).lo; }
  Long ubound(int dim = 1) const { return checkedDim(dim).hi; }

  template <typename... I, typename = std::enable_if_t<sizeof...(I) == Rank>>
  bool contains(I... indices) const {
    const std::array<Long, Rank> idx{static_cast<Long>(indices)...};
    if (!dimensioned_) return false;
    for (int d = 0; d < Rank; ++d)
      if (idx[d] < bounds_[d].lo || idx[d] > bounds_[d].hi) return false;
    return true;
  }

  template <typename... I, typename = std::enable_if_t<sizeof...(I) == Rank>>
  float operator()(I... indices) const {
    const std::array<Long, Rank> idx{static_cast<Long>(indices)...};
    const Plane &plane = planes_[checkedPlane(idx)];
    if (!plane.values || idx[1] > plane.lastX || idx[2] > plane.lastY) return 0;
    return plane.values[offset(plane, idx[1], idx[2])];
  }

  // set(k, i, j, key..., value). A 0 where nothing is stored needs no
  // plane: it reads 0 already.
  template <typename... A, typename = std::enable_if_t<sizeof...(A) == Rank + 1>>
  void set(A... args) {
    const std::array<double, Rank + 1> a{static_cast<double>(args)...};
    std::array<Long, Rank> idx{};
    for (int d = 0; d < Rank; ++d) idx[d] = static_cast<Long>(a[d]);
    const auto value = static_cast<float>(a[Rank]);
    const std::size_t n = checkedPlane(idx);
    if (value == 0 && (!planes_[n].values || idx[1] > planes_[n].lastX || idx[2] > planes_[n].lastY)) return;
    store(n, idx) = value;
  }

  // The stored value, made (as 0) when it was not.
  template <typename... I, typename = std::enable_if_t<sizeof...(I) == Rank>>
  float &ref(I... indices) {
    const std::array<Long, Rank> idx{static_cast<Long>(indices)...};
    return store(checkedPlane(idx), idx);
  }

  // The cells (k, i, firstY..lastY) of these keys, stored one after the
  // other: one checked access for a run of a column, made as zeros where
  // nothing was stored. The run stays valid until its plane is widened (a
  // later write beyond what it holds).
  template <typename... K, typename = std::enable_if_t<sizeof...(K) == kKeys>>
  float *columnRef(Long k, Long i, Long firstY, Long lastY, K... keys) {
    const std::array<Long, Rank> first{k, i, firstY, static_cast<Long>(keys)...};
    std::array<Long, Rank> last = first;
    last[2] = lastY;
    const std::size_t n = checkedPlane(first);
    (void)checkedPlane(last);
    (void)store(n, last);
    return &store(n, first);
  }

  // Planes whose last index is last are made with cells up to lastX, lastY
  // (cut to the bounds); planes made before keep their extent.
  void sizeCells(Long last, Long lastX, Long lastY) {
    const Bounds &b = checkedDim(Rank);
    if (last < b.lo || last > b.hi) throw SubscriptError();
    extents_[static_cast<std::size_t>(last - b.lo)] = Extent{std::clamp(lastX, bounds_[1].lo - 1, bounds_[1].hi),
                                                             std::clamp(lastY, bounds_[2].lo - 1, bounds_[2].hi)};
  }

  // Makes the plane of step k and these keys, holding at least cells lastX,
  // lastY, so that writers on several threads store into a plane that exists
  // and is never widened.
  template <typename... K, typename = std::enable_if_t<sizeof...(K) == kKeys>>
  void makePlane(Long k, Long lastX, Long lastY, K... keys) {
    const std::array<Long, Rank> idx{k, std::min<Long>(lastX, bounds_[1].hi), std::min<Long>(lastY, bounds_[2].hi),
                                     static_cast<Long>(keys)...};
    (void)store(checkedPlane(idx), idx);
  }

  // The plane of step k and these keys is stored; it holds cells up to
  // lastX, lastY, so that a write there neither makes nor widens it.
  template <typename... K, typename = std::enable_if_t<sizeof...(K) == kKeys>>
  bool planeStored(Long k, K... keys) const {
    const std::array<Long, Rank> idx{k, bounds_[1].lo, bounds_[2].lo, static_cast<Long>(keys)...};
    return planes_[checkedPlane(idx)].values != nullptr;
  }
  template <typename... K, typename = std::enable_if_t<sizeof...(K) == kKeys>>
  bool planeHolds(Long k, Long lastX, Long lastY, K... keys) const {
    const std::array<Long, Rank> idx{k, bounds_[1].lo, bounds_[2].lo, static_cast<Long>(keys)...};
    const Plane &plane = planes_[checkedPlane(idx)];
    return plane.values != nullptr && lastX <= plane.lastX && lastY <= plane.lastY;
  }

  // Sets the cells of step k and these keys back to 0, keeping no plane.
  template <typename... K, typename = std::enable_if_t<sizeof...(K) == kKeys>>
  void clearPlane(Long k, K... keys) {
    const std::array<Long, Rank> idx{k, bounds_[1].lo, bounds_[2].lo, static_cast<Long>(keys)...};
    planes_[checkedPlane(idx)] = Plane{};
  }

  // Bytes held by the stored planes and the index of planes.
  std::size_t storedBytes() const {
    std::size_t bytes = planes_.capacity() * sizeof(Plane) + extents_.capacity() * sizeof(Extent);
    for (const Plane &plane : planes_)
      if (plane.values) bytes += cellCount(plane) * sizeof(float);
    return bytes;
  }

 private:
  struct Extent {
    Long lastX = -1, lastY = -1;
  };
  struct Plane {
    Long lastX = -1, lastY = -1;  // the cells it holds, from the lower bounds
    std::unique_ptr<float[]> values;
  };

  const Bounds &checkedDim(int dim) const {
    if (!dimensioned_ || dim < 1 || dim > Rank) throw SubscriptError();
    return bounds_[static_cast<std::size_t>(dim - 1)];
  }
  std::size_t checkedPlane(const std::array<Long, Rank> &idx) const {
    if (!dimensioned_) throw SubscriptError();
    std::size_t n = 0;
    for (int d = 0; d < Rank; ++d) {
      if (idx[d] < bounds_[d].lo || idx[d] > bounds_[d].hi) throw SubscriptError();
      if (d == 1 || d == 2) continue;
      n = n * bounds_[d].extent() + static_cast<std::size_t>(idx[d] - bounds_[d].lo);
    }
    return n;
  }
  std::size_t rowLength(const Plane &plane) const { return static_cast<std::size_t>(plane.lastY - bounds_[2].lo + 1); }
  std::size_t cellCount(const Plane &plane) const {
    return static_cast<std::size_t>(plane.lastX - bounds_[1].lo + 1) * rowLength(plane);
  }
  std::size_t offset(const Plane &plane, Long i, Long j) const {
    return static_cast<std::size_t>(i - bounds_[1].lo) * rowLength(plane) + static_cast<std::size_t>(j - bounds_[2].lo);
  }
  // Zeros for cells up to lastX, lastY; "Out of memory" when they cannot be
  // made.
  Plane newPlane(Long lastX, Long lastY) const {
    Plane plane;
    plane.lastX = lastX;
    plane.lastY = lastY;
    try {
      plane.values = std::make_unique<float[]>(cellCount(plane));
    } catch (const std::bad_alloc &) {
      throw OutOfMemoryError();
    }
    return plane;
  }
  float &store(std::size_t n, const std::array<Long, Rank> &idx) {
    Plane &plane = planes_[n];
    if (!plane.values) {
      const Extent &e = extents_[static_cast<std::size_t>(idx[Rank - 1] - bounds_[Rank - 1].lo)];
      plane = newPlane(std::max(e.lastX, idx[1]), std::max(e.lastY, idx[2]));
    } else if (idx[1] > plane.lastX || idx[2] > plane.lastY) {
      // Widened to the whole bounds, keeping what it holds.
      Plane wide = newPlane(bounds_[1].hi, bounds_[2].hi);
      const std::size_t rows = static_cast<std::size_t>(plane.lastX - bounds_[1].lo + 1);
      for (std::size_t x = 0; x < rows; ++x)
        std::memcpy(&wide.values[x * rowLength(wide)], &plane.values[x * rowLength(plane)],
                    rowLength(plane) * sizeof(float));
      plane = std::move(wide);
    }
    return plane.values[offset(plane, idx[1], idx[2])];
  }

  std::vector<Plane> planes_;  // step-major, then the keys in order
  std::vector<Extent> extents_;
  std::array<Bounds, Rank> bounds_{};
  bool dimensioned_ = false;
};

}  // namespace qel
