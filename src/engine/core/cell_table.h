#pragma once
// The cell table (and the corner table, which has the same shape): Single
// values indexed (primitive, cell on X, cell on Y, field), with the bounds of
// the run, every access checked against them (the subscript error).
//
// Memory follows what is written. Each primitive stores its own cells (the
// sizing pass tells how many; a primitive it did not size, or a write beyond
// what it said, gets the run's bounds), and each of its fields is a plane made
// at the first write. Anything inside the bounds that was never written reads
// 0, as a table cleared at the start of the run would.
//
// Reads go through operator() and never store anything, so a const table can
// be read from many threads. Writes go through set() (or ref() for an update
// in place); a write may make a plane, so writers on several threads must
// make the planes they write first (makePlanes).
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/cell_fields.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"
#include "numerics/vec3.h"

namespace qel {

class CellTable {
 public:
  CellTable() = default;
  CellTable(Bounds prims, Bounds xs, Bounds ys, Bounds fields) { redim(prims, xs, ys, fields); }

  // Re-dimension: nothing is stored, every value reads 0. A failure raises
  // "Out of memory" and leaves the table as it was.
  void redim(Bounds prims, Bounds xs, Bounds ys, Bounds fields);
  // Back to the never-dimensioned state (any access raises the subscript error).
  void erase();

  // Primitive p will store its cells 0..nx, 0..ny. Its planes made so far
  // are dropped. Counts outside the run's bounds are cut to them.
  void sizePrimitive(Long p, Long nx, Long ny);

  bool dimensioned() const { return dimensioned_; }
  Long lbound(int dim = 1) const;
  Long ubound(int dim = 1) const;
  // Inline: every checked access goes through it.
  bool contains(Long p, Long i, Long j, Long f) const {
    return dimensioned_ && p >= bounds_[0].lo && p <= bounds_[0].hi && i >= bounds_[1].lo && i <= bounds_[1].hi &&
           j >= bounds_[2].lo && j <= bounds_[2].hi && f >= bounds_[3].lo && f <= bounds_[3].hi;
  }

  float operator()(Long p, Long i, Long j, Long f) const {
    check(p, i, j, f);
    const Prim& prim = prims_[index(p)];
    if (i > prim.lastX || j > prim.lastY) return 0;
    const float* plane = prim.planes[static_cast<std::size_t>(f - bounds_[3].lo)].get();
    return plane ? plane[prim.offset(i - bounds_[1].lo, j - bounds_[2].lo)] : 0.0f;
  }
  void set(Long p, Long i, Long j, Long f, float value) { ref(p, i, j, f) = value; }
  // The stored value, made (as 0) when it was not.
  float& ref(Long p, Long i, Long j, Long f) {
    check(p, i, j, f);
    Prim& prim = prims_[index(p)];
    if (i > prim.lastX || j > prim.lastY) grow(prim);
    auto& plane = prim.planes[static_cast<std::size_t>(f - bounds_[3].lo)];
    if (!plane) plane = prim.newPlane();
    return plane[prim.offset(i - bounds_[1].lo, j - bounds_[2].lo)];
  }

  // Field f of cells (p, i, firstY..lastY), stored one after the other: one
  // checked access for a run of a column, made as zeros where nothing was
  // stored. The run stays valid until the primitive is widened (a later
  // write beyond what it stores).
  float* columnRef(Long p, Long i, Long firstY, Long lastY, Long f) {
    check(p, i, firstY, f);
    check(p, i, lastY, f);
    Prim& prim = prims_[index(p)];
    if (i > prim.lastX || lastY > prim.lastY) grow(prim);
    auto& plane = prim.planes[static_cast<std::size_t>(f - bounds_[3].lo)];
    if (!plane) plane = prim.newPlane();
    return &plane[prim.offset(i - bounds_[1].lo, firstY - bounds_[2].lo)];
  }

  // Field f of cells (p, i, firstY..lastY) as stored one after the other,
  // for reading, with one checked access; null when the field has no plane
  // or the primitive stores only part of the run (read those one by one).
  const float* columnRun(Long p, Long i, Long firstY, Long lastY, Long f) const {
    check(p, i, firstY, f);
    check(p, i, lastY, f);
    const Prim& prim = prims_[index(p)];
    if (i > prim.lastX || lastY > prim.lastY) return nullptr;
    const float* plane = prim.planes[static_cast<std::size_t>(f - bounds_[3].lo)].get();
    return plane ? &plane[prim.offset(i - bounds_[1].lo, firstY - bounds_[2].lo)] : nullptr;
  }

  // columnRun for a run that may lie beyond the bounds: null there too,
  // without an error.
  const float* columnRunInside(Long p, Long i, Long firstY, Long lastY, Long f) const {
    if (lastY < firstY || !contains(p, i, firstY, f) || !contains(p, i, lastY, f)) return nullptr;
    return columnRun(p, i, firstY, lastY, f);
  }

  // Sets field f of cells first..lastX, first..lastY of primitive p back to 0.
  // A field never written already reads 0, so nothing is made for it.
  void clearCells(Long p, Long firstX, Long lastX, Long firstY, Long lastY, int f);

  // Makes primitive p store at least cells lastX, lastY and the planes of
  // these fields, so that writers on several threads store into planes that
  // exist and never widen the primitive. The new planes are cleared in
  // parallel: their memory is first touched by the threads that will write
  // it, and a pass that makes many planes does not wait for one thread to
  // clear them all.
  void makePlanes(Long p, Long lastX, Long lastY, std::span<const int> fields);
  void makePlanes(Long p, Long lastX, Long lastY, std::initializer_list<int> fields) {
    makePlanes(p, lastX, lastY, std::span<const int>(fields.begin(), fields.size()));
  }

  // Whether field f of primitive p has its plane (a value was stored or the
  // plane made); inside the bounds.
  bool stores(Long p, Long f) const {
    check(p, bounds_[1].lo, bounds_[2].lo, f);
    return prims_[index(p)].planes[static_cast<std::size_t>(f - bounds_[3].lo)] != nullptr;
  }

  // Named readers of the geometry every pass uses.
  Vec3 centre(Long p, Long i, Long j) const {
    const auto& t = *this;
    return {t(p, i, j, cellfield::CentreX), t(p, i, j, cellfield::CentreY), t(p, i, j, cellfield::CentreZ)};
  }
  Vec3 normal(Long p, Long i, Long j) const {
    const auto& t = *this;
    return {t(p, i, j, cellfield::NormalX), t(p, i, j, cellfield::NormalY), t(p, i, j, cellfield::NormalZ)};
  }
  // Corner c (1..4) of a cell, in a corner table.
  Vec3 corner(Long p, Long i, Long j, int c) const {
    const auto& t = *this;
    return {t(p, i, j, CornerField(c, 0)), t(p, i, j, CornerField(c, 1)), t(p, i, j, CornerField(c, 2))};
  }
  float header(Long p, int field) const { return (*this)(p, 0, 0, field); }

  // Bytes held by the stored planes.
  std::size_t storedBytes() const;

 private:
  struct Prim {
    // Last stored cell on X and Y; below the lower bounds while nothing is stored.
    Long lastX = -1, lastY = -1;
    std::size_t rows = 0, rowLength = 0;
    std::vector<std::unique_ptr<float[]>> planes;  // one per field, null until written
    std::size_t offset(Long x, Long y) const { return static_cast<std::size_t>(x) * rowLength + static_cast<std::size_t>(y); }
    // A plane of rows x rowLength zeros; "Out of memory" when it cannot be made.
    std::unique_ptr<float[]> newPlane() const;
    // The same, its values left for the caller to clear.
    std::unique_ptr<float[]> newUnclearedPlane() const;
    std::size_t planeSize() const { return rows * rowLength; }
  };

  void check(Long p, Long i, Long j, Long f) const {
    if (!contains(p, i, j, f)) throw SubscriptError();
  }
  std::size_t index(Long p) const { return static_cast<std::size_t>(p - bounds_[0].lo); }
  // Widens a primitive to the run's bounds, keeping what it stores.
  void grow(Prim& prim);
  void shape(Prim& prim, Long nx, Long ny);

  std::vector<Prim> prims_;
  Bounds bounds_[4];
  bool dimensioned_ = false;
};

}  // namespace qel
