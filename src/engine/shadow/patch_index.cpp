#include "engine/shadow/patch_index.h"

#include <tbb/parallel_invoke.h>

#include <algorithm>
#include <numeric>

namespace qel {

namespace {
constexpr std::int32_t kLeafSize = 4;
constexpr std::int32_t kParallelItems = 256;  // larger subtrees are built side by side

void Grow(Box3& b, const Box3& other) {
  for (std::size_t a = 0; a < 3; ++a) {
    b.lo[a] = std::min(b.lo[a], other.lo[a]);
    b.hi[a] = std::max(b.hi[a], other.hi[a]);
  }
}

// Nodes of the subtree over m items: the split is always at the middle, so
// the shape, and where each subtree sits, follows from m alone.
std::int32_t SubtreeNodes(std::int32_t m) {
  if (m <= kLeafSize) return 1;
  return 1 + SubtreeNodes(m / 2) + SubtreeNodes(m - m / 2);
}
}  // namespace

PatchIndex::PatchIndex(const std::vector<Box3>& boxes) {
  const auto n = static_cast<std::int32_t>(boxes.size());
  if (n == 0) return;
  items_.resize(boxes.size());
  std::iota(items_.begin(), items_.end(), 0);
  std::vector<std::array<double, 3>> centres(boxes.size());
  for (std::size_t k = 0; k < boxes.size(); ++k)
    for (std::size_t a = 0; a < 3; ++a) centres[k][a] = 0.5 * boxes[k].lo[a] + 0.5 * boxes[k].hi[a];
  nodes_.resize(static_cast<std::size_t>(SubtreeNodes(n)));
  build(boxes, centres, 0, 0, n);
}

// Splits at the median of the box centres along their widest axis, so the
// tree stays balanced (its depth fits the fixed query stack). The first
// child follows its parent; the second comes after the first's subtree.
void PatchIndex::build(const std::vector<Box3>& boxes, const std::vector<std::array<double, 3>>& centres,
                       std::int32_t self, std::int32_t begin, std::int32_t end) {
  Node& node = nodes_[static_cast<std::size_t>(self)];
  const auto item = [&](std::int32_t k) { return static_cast<std::size_t>(items_[static_cast<std::size_t>(k)]); };
  node.box = boxes[item(begin)];
  Box3 spread{centres[item(begin)], centres[item(begin)]};
  for (std::int32_t k = begin + 1; k < end; ++k) {
    Grow(node.box, boxes[item(k)]);
    Grow(spread, Box3{centres[item(k)], centres[item(k)]});
  }
  if (end - begin <= kLeafSize) {
    node.start = begin;
    node.count = end - begin;
    return;
  }
  std::size_t axis = 0;
  for (std::size_t a = 1; a < 3; ++a)
    if (spread.hi[a] - spread.lo[a] > spread.hi[axis] - spread.lo[axis]) axis = a;
  const std::int32_t mid = begin + (end - begin) / 2;
  std::nth_element(items_.begin() + begin, items_.begin() + mid, items_.begin() + end,
                   [&](std::int32_t x, std::int32_t y) {
                     return centres[static_cast<std::size_t>(x)][axis] < centres[static_cast<std::size_t>(y)][axis];
                   });
  const std::int32_t first = self + 1, second = first + SubtreeNodes(mid - begin);
  node.start = second;
  node.count = 0;
  if (end - begin > kParallelItems) {
    tbb::parallel_invoke([&] { build(boxes, centres, first, begin, mid); },
                         [&] { build(boxes, centres, second, mid, end); });
  } else {
    build(boxes, centres, first, begin, mid);
    build(boxes, centres, second, mid, end);
  }
}

}  // namespace qel
