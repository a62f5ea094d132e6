#pragma once
// Tables with inclusive lower..upper bounds per dimension, as the engine's
// tables are declared: VbArray<float, 2> t({0, n}, {1, 3}) is "(0 To n, 1 To 3)".
// Every access is checked and raises the subscript error when out of bounds;
// a table that was never dimensioned raises it on any access.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "numerics/vb_error.h"
#include "numerics/zeroed_allocator.h"

namespace qel {

struct Bounds {
  std::int32_t lo = 0;
  std::int32_t hi = -1;
  constexpr Bounds() = default;
  constexpr Bounds(std::int32_t lower, std::int32_t upper) : lo(lower), hi(upper) {}
  // "(n)" alone means 0 To n.
  constexpr Bounds(std::int32_t upper) : lo(0), hi(upper) {}  // NOLINT: mirrors "Dim a(n)"
  constexpr std::size_t extent() const {
    return hi >= lo ? static_cast<std::size_t>(static_cast<std::int64_t>(hi) - lo) + 1 : 0;
  }
};

template <std::size_t>
using BoundsOf = Bounds;

template <typename T, int Rank, typename Seq>
class VbArrayOf;

// One Bounds parameter per dimension, so that "{0, n}" works at every place.
template <typename T, int Rank, std::size_t... Dim>
class VbArrayOf<T, Rank, std::index_sequence<Dim...>> {
  static_assert(Rank >= 1 && Rank <= 6, "tables have 1 to 6 dimensions");

 public:
  VbArrayOf() = default;
  explicit VbArrayOf(BoundsOf<Dim>... bounds) { redim(bounds...); }

  // Re-dimension: every element becomes the default value (0, empty text...).
  // The new storage is made before anything changes: a shape whose element
  // count overflows or cannot be allocated raises "Out of memory" and leaves
  // the table as it was.
  void redim(BoundsOf<Dim>... bounds) {
    const std::array<Bounds, Rank> b{bounds...};
    Storage fresh = allocate(b);
    data_ = std::move(fresh);
    bounds_ = b;
    dimensioned_ = true;
  }

  // Re-dimension keeping the contents of every index that both shapes share;
  // a failure leaves the table as it was, as for redim.
  void redimPreserve(BoundsOf<Dim>... bounds) {
    VbArrayOf fresh(bounds...);
    if (!data_.empty() && !fresh.data_.empty()) fresh.moveCommonFrom(*this);
    *this = std::move(fresh);
  }

  // Erase: back to the never-dimensioned state.
  void erase() {
    data_.clear();
    bounds_ = {};
    dimensioned_ = false;
  }

  bool dimensioned() const { return dimensioned_; }
  std::int32_t lbound(int dim = 1) const { return checkedDim(dim).lo; }
  std::int32_t ubound(int dim = 1) const { return checkedDim(dim).hi; }
  std::size_t size() const {
    std::size_t n = 1;
    for (const auto& b : bounds_) n *= b.extent();
    return dimensioned_ ? n : 0;
  }

  template <typename... I, typename = std::enable_if_t<sizeof...(I) == Rank>>
  T& operator()(I... indices) {
    return data_[checkedOffset({static_cast<std::int32_t>(indices)...})];
  }
  template <typename... I, typename = std::enable_if_t<sizeof...(I) == Rank>>
  const T& operator()(I... indices) const {
    return data_[checkedOffset({static_cast<std::int32_t>(indices)...})];
  }

  // True when the index lies inside the bounds (no error raised).
  template <typename... I, typename = std::enable_if_t<sizeof...(I) == Rank>>
  bool contains(I... indices) const {
    std::array<std::int32_t, Rank> idx{static_cast<std::int32_t>(indices)...};
    if (!dimensioned_) return false;
    for (int d = 0; d < Rank; ++d)
      if (idx[d] < bounds_[d].lo || idx[d] > bounds_[d].hi) return false;
    return true;
  }

  void fill(const T& value) { std::fill(data_.begin(), data_.end(), value); }

  // Contiguous storage, last index fastest; for bulk copies and hashing.
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }

 private:
  // Numbers come zeroed from the system and cost nothing until written.
  using Storage = TableStorage<T>;

  // Storage for the shape b, all default values. "(5 To 3)" is refused;
  // "(5 To 4)" is empty. Compared in 64 bits: lo - 1 of the lowest 32-bit
  // bound would overflow.
  static Storage allocate(const std::array<Bounds, Rank>& b) {
    std::size_t n = 1;
    for (int d = 0; d < Rank; ++d) {
      if (static_cast<std::int64_t>(b[d].hi) < static_cast<std::int64_t>(b[d].lo) - 1) throw SubscriptError();
      const std::size_t e = b[d].extent();
      if (e != 0 && n > std::numeric_limits<std::size_t>::max() / e) throw OutOfMemoryError();
      n *= e;
    }
    try {
      return Storage(n);
    } catch (const std::bad_alloc&) {
      throw OutOfMemoryError();
    } catch (const std::length_error&) {
      throw OutOfMemoryError();
    }
  }
  void moveCommonFrom(VbArrayOf& old) {
    std::array<std::int32_t, Rank> idx{};
    std::array<Bounds, Rank> common;
    for (int d = 0; d < Rank; ++d) {
      common[d] = Bounds(std::max(old.bounds_[d].lo, bounds_[d].lo), std::min(old.bounds_[d].hi, bounds_[d].hi));
      if (common[d].extent() == 0) return;
      idx[d] = common[d].lo;
    }
    for (;;) {
      data_[offsetOf(idx)] = std::move(old.data_[old.offsetOf(idx)]);
      // The last index of a dimension may be the highest 32-bit value: test
      // before stepping past it.
      int d = Rank - 1;
      while (d >= 0 && idx[d] == common[d].hi) {
        idx[d] = common[d].lo;
        --d;
      }
      if (d < 0) break;
      ++idx[d];
    }
  }
  const Bounds& checkedDim(int dim) const {
    if (!dimensioned_ || dim < 1 || dim > Rank) throw SubscriptError();
    return bounds_[dim - 1];
  }
  std::size_t offsetOf(const std::array<std::int32_t, Rank>& idx) const {
    std::size_t off = 0;
    for (int d = 0; d < Rank; ++d)
      off = off * bounds_[d].extent() +
            static_cast<std::size_t>(static_cast<std::int64_t>(idx[d]) - static_cast<std::int64_t>(bounds_[d].lo));
    return off;
  }
  std::size_t checkedOffset(const std::array<std::int32_t, Rank>& idx) const {
    if (!dimensioned_) throw SubscriptError();
    for (int d = 0; d < Rank; ++d)
      if (idx[d] < bounds_[d].lo || idx[d] > bounds_[d].hi) throw SubscriptError();
    return offsetOf(idx);
  }

  Storage data_;
  std::array<Bounds, Rank> bounds_{};
  bool dimensioned_ = false;
};

template <typename T, int Rank>
using VbArray = VbArrayOf<T, Rank, std::make_index_sequence<Rank>>;

}  // namespace qel
