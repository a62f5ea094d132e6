#pragma once
// A bounding-volume hierarchy over boxes, answering which boxes a segment
// touches. Boxes are closed and the test errs on the side of touching, so a
// caller that inflates each box by the reach of its exact test never loses a
// hit. Built once (large subtrees in parallel, into the same layout whatever
// the threads), then queried from many threads at once (read only).
#include <array>
#include <cstdint>
#include <vector>

namespace qel {

struct Box3 {
  std::array<double, 3> lo{}, hi{};
};

class PatchIndex {
 public:
  PatchIndex() = default;  // touches nothing
  // Indexes boxes[k] under the number k.
  explicit PatchIndex(const std::vector<Box3>& boxes);

  // Calls visit(k) for every box k that the segment o .. o + d may touch
  // (parameter 0 to 1, both ends included), each once, in no set order.
  template <typename Visit>
  void forEachTouched(const std::array<double, 3>& o, const std::array<double, 3>& d, Visit&& visit) const;

 private:
  struct Node {
    Box3 box;
    std::int32_t start = 0;  // leaf: first entry of items_; inner: index of the second child
    std::int32_t count = 0;  // leaf: number of items; inner: 0 (first child follows the node)
  };
  void build(const std::vector<Box3>& boxes, const std::vector<std::array<double, 3>>& centres, std::int32_t self,
             std::int32_t begin, std::int32_t end);

  std::vector<Node> nodes_;
  std::vector<std::int32_t> items_;
};

namespace detail {
// The segment o + t d, 0 <= t <= 1, against a closed box; slabs of a zero
// direction component test the start point alone. A NaN slab bound is
// ignored, which can only widen the answer.
inline bool SegmentTouchesBox(const std::array<double, 3>& o, const std::array<double, 3>& d,
                              const std::array<double, 3>& inv, const Box3& b) {
  double tmin = 0, tmax = 1;
  for (int a = 0; a < 3; ++a) {
    if (d[a] == 0) {
      if (o[a] < b.lo[a] || o[a] > b.hi[a]) return false;
      continue;
    }
    double t1 = (b.lo[a] - o[a]) * inv[a];
    double t2 = (b.hi[a] - o[a]) * inv[a];
    if (t1 > t2) {
      const double t = t1;
      t1 = t2;
      t2 = t;
    }
    if (t1 > tmin) tmin = t1;
    if (t2 < tmax) tmax = t2;
    if (tmin > tmax) return false;
  }
  return true;
}
}  // namespace detail

template <typename Visit>
void PatchIndex::forEachTouched(const std::array<double, 3>& o, const std::array<double, 3>& d, Visit&& visit) const {
  if (nodes_.empty()) return;
  const std::array<double, 3> inv{1 / d[0], 1 / d[1], 1 / d[2]};
  std::int32_t stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const std::int32_t n = stack[--top];
    const Node& node = nodes_[static_cast<std::size_t>(n)];
    if (!detail::SegmentTouchesBox(o, d, inv, node.box)) continue;
    if (node.count > 0) {
      for (std::int32_t k = 0; k < node.count; ++k) visit(items_[static_cast<std::size_t>(node.start + k)]);
    } else {
      stack[top++] = node.start;
      stack[top++] = n + 1;
    }
  }
}

}  // namespace qel
