/*
 * Builds a tree of boxes for search: items_ holds the indices of the boxes, reordered so that each
 * node covers one contiguous range of it, and nodes_ holds the nodes depth first. A leaf keeps its
 * range in start and count; an inner node has count 0, its first child right after it and its
 * second child at start.
 */
#include "engine/plume/patch_index.h"

#include <algorithm>
#include <numeric>

namespace qel {

namespace {
// Ranges of up to this many boxes become leaves; five or more are split.
constexpr std::int32_t kLeafSize = 4;

void Grow(Box3& b, const Box3& other) {
  for (int a = 0; a < 3; ++a) {
    b.lo[a] = std::min(b.lo[a], other.lo[a]);
    b.hi[a] = std::max(b.hi[a], other.hi[a]);
  }
}
}  // namespace

PatchIndex::PatchIndex(const std::vector<Box3>& boxes) {
  const auto n = static_cast<std::int32_t>(boxes.size());
  // With no boxes both items_ and nodes_ stay empty.
  if (n == 0) return;
  items_.resize(boxes.size());
  std::iota(items_.begin(), items_.end(), 0);
  std::vector<std::array<double, 3>> centres(boxes.size());
  for (std::size_t k = 0; k < boxes.size(); ++k)
    for (int a = 0; a < 3; ++a) centres[k][a] = 0.5 * boxes[k].lo[a] + 0.5 * boxes[k].hi[a];
  nodes_.reserve(2 * boxes.size() / kLeafSize + 2);
  build(boxes, centres, 0, n);
}

// Splits at the median of the box centres along their widest axis, so the
// tree stays balanced (its depth fits the fixed query stack).
std::int32_t PatchIndex::build(const std::vector<Box3>& boxes, std::vector<std::array<double, 3>>& centres,
                               std::int32_t begin, std::int32_t end) {
  const auto self = static_cast<std::int32_t>(nodes_.size());
  // Pushed before either child is built, so the first child always lands at self + 1.
  nodes_.push_back(Node{});
  Box3 box = boxes[static_cast<std::size_t>(items_[static_cast<std::size_t>(begin)])];
  Box3 spread{centres[static_cast<std::size_t>(items_[static_cast<std::size_t>(begin)])],
              centres[static_cast<std::size_t>(items_[static_cast<std::size_t>(begin)])]};
  for (std::int32_t k = begin + 1; k < end; ++k) {
    const auto item = static_cast<std::size_t>(items_[static_cast<std::size_t>(k)]);
    Grow(box, boxes[item]);
    Grow(spread, Box3{centres[item], centres[item]});
  }
  nodes_[static_cast<std::size_t>(self)].box = box;
  if (end - begin <= kLeafSize) {
    nodes_[static_cast<std::size_t>(self)].start = begin;
    nodes_[static_cast<std::size_t>(self)].count = end - begin;
    return self;
  }
  int axis = 0;
  for (int a = 1; a < 3; ++a)
    if (spread.hi[a] - spread.lo[a] > spread.hi[axis] - spread.lo[axis]) axis = a;
  // nth_element puts the median centre at mid, with none greater before it and none smaller after;
  // e.g. begin 0 and end 10 give mid 5 and two halves of five boxes.
  const std::int32_t mid = begin + (end - begin) / 2;
  std::nth_element(items_.begin() + begin, items_.begin() + mid, items_.begin() + end,
                   [&](std::int32_t x, std::int32_t y) {
                     return centres[static_cast<std::size_t>(x)][axis] < centres[static_cast<std::size_t>(y)][axis];
                   });
  build(boxes, centres, begin, mid);
  const std::int32_t second = build(boxes, centres, mid, end);
  // Count 0 marks the node as inner; start becomes its second child's index.
  nodes_[static_cast<std::size_t>(self)].start = second;
  nodes_[static_cast<std::size_t>(self)].count = 0;
  return self;
}

}  // namespace qel
