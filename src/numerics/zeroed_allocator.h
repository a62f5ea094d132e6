#pragma once
// Storage for tables of numbers that start at zero: the room comes from
// calloc, whose memory is zero already (a large block is a fresh anonymous
// mapping, whose pages the system fills on first touch), and making an
// element writes nothing. A table of a million rows then costs no time and
// no resident memory until its rows are written. Only for tables made at
// their size and never grown in place: a vector's resize() would make its new
// elements over whatever an earlier shrink left there.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace qel {

template <typename T>
class ZeroedAllocator {
  static_assert(std::is_arithmetic_v<T>, "only numbers read 0 from zero bytes");

 public:
  using value_type = T;

  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}  // NOLINT: rebinding, as std::allocator

  T* allocate(std::size_t n) {
    if (n == 0) return nullptr;
    void* p = std::calloc(n, sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) noexcept { std::free(p); }

  // A value-made element is the zero calloc left there: numbers are
  // implicit-lifetime types, so the block holds them already.
  template <typename U>
  void construct(U*) noexcept {}
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <typename U>
  bool operator==(const ZeroedAllocator<U>&) const noexcept {
    return true;
  }
};

// The storage of a table of T: zeroed room for numbers, the usual vector for
// anything else.
template <typename T, bool Number = std::is_arithmetic_v<T>>
struct TableStorageOf {
  using type = std::vector<T>;
};
template <typename T>
struct TableStorageOf<T, true> {
  using type = std::vector<T, ZeroedAllocator<T>>;
};
template <typename T>
using TableStorage = typename TableStorageOf<T>::type;

}  // namespace qel
