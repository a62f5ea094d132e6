#include "workbook/cell_pool.h"

#include <bit>
#include <functional>
#include <stdexcept>
#include <string_view>

namespace qel {
namespace {

bool Same(const CellContent& a, const CellContent& b) {
  return a.kind == b.kind && std::bit_cast<std::uint64_t>(a.number) == std::bit_cast<std::uint64_t>(b.number) &&
         a.text == b.text && a.formula == b.formula;
}

}  // namespace

std::size_t CellPool::HashOf(const CellContent& c) {
  const std::hash<std::string_view> h;
  std::uint64_t v = h(c.text);
  v = v * 0x9E3779B97F4A7C15ull + h(c.formula);
  v = v * 0x9E3779B97F4A7C15ull + std::bit_cast<std::uint64_t>(c.number);
  v = v * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(c.kind);
  // Every bit into the low ones the table looks at: the numbers of a sheet
  // (whole ones above all) differ only in their high bits.
  v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
  v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::size_t>(v ^ (v >> 31));
}

void CellPool::grow() {
  std::vector<Id> slots(slots_.empty() ? 64 : 2 * slots_.size(), kFree);
  const std::size_t mask = slots.size() - 1;
  for (Id id = 0; id < contents_.size(); ++id) {
    if (isReleased(id)) continue;
    std::size_t at = HashOf(contents_[id]) & mask;
    while (slots[at] != kFree) at = (at + 1) & mask;
    slots[at] = id;
  }
  slots_ = std::move(slots);
}

CellPool::Id CellPool::intern(CellContent content) {
  if (2 * (size() + 1) > slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = HashOf(content) & mask;
  for (; slots_[at] != kFree; at = (at + 1) & mask)
    if (Same(contents_[slots_[at]], content)) return slots_[at];
  textBytes_ += content.text.size() + content.formula.size();
  Id id;
  if (!released_.empty()) {
    id = released_.back();
    released_.pop_back();
    releasedMark_[id] = false;
    contents_[id] = std::move(content);
  } else {
    if (contents_.size() >= kFree) throw std::length_error("more distinct cell contents than a sheet holds");
    id = static_cast<Id>(contents_.size());
    contents_.push_back(std::move(content));
  }
  slots_[at] = id;
  return id;
}

void CellPool::release(Id id) {
  if (id >= contents_.size() || isReleased(id)) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = HashOf(contents_[id]) & mask;
  while (slots_[at] != id) at = (at + 1) & mask;
  // Removed from its run of slots without a tombstone: each later id of the
  // run that the gap now parts from its home slot moves into the gap.
  for (std::size_t next = (at + 1) & mask; slots_[next] != kFree; next = (next + 1) & mask) {
    const std::size_t home = HashOf(contents_[slots_[next]]) & mask;
    // The id at `next` stays unless its home lies cyclically in (at, next].
    const bool stays = at <= next ? (at < home && home <= next) : (at < home || home <= next);
    if (stays) continue;
    slots_[at] = slots_[next];
    at = next;
  }
  slots_[at] = kFree;
  CellContent& held = contents_[id];
  textBytes_ -= held.text.size() + held.formula.size();
  // Swapped out, not assigned: an assignment would keep their memory.
  Text().swap(held.text);
  Text().swap(held.formula);
  held.kind = CellKind::Empty;
  held.number = 0;
  if (releasedMark_.size() < contents_.size()) releasedMark_.resize(contents_.size());
  releasedMark_[id] = true;
  released_.push_back(id);
}

}  // namespace qel
