#pragma once
// The distinct contents of a sheet's cells, each held once however many
// cells hold it: a cell repeated a million times, or a long shared text
// shown in many cells, costs each of its cells an index, not a copy.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "workbook/cell_content.h"

namespace qel {

class CellPool {
 public:
  using Id = std::uint32_t;

  // The id of the content held equal to this one (kind, number to the bit,
  // text and formula), else of this one, held from now on.
  Id intern(CellContent content);
  // A content stays where it is for the life of the pool.
  const CellContent& at(Id id) const { return contents_[id]; }
  // The contents held, and the bytes of their texts and formulas.
  std::size_t size() const { return contents_.size(); }
  std::uint64_t textBytes() const { return textBytes_; }

 private:
  static constexpr Id kFree = ~Id{0};
  static std::size_t HashOf(const CellContent& c);
  void grow();

  std::deque<CellContent> contents_;
  // Open addressing over the contents' hashes, at most half full.
  std::vector<Id> slots_;
  std::uint64_t textBytes_ = 0;
};

}  // namespace qel
