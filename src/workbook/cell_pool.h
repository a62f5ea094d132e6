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
  // text and formula), else of this one, held from now on (in the place of
  // one released, if any).
  Id intern(CellContent content);
  // A content stays where it is until it is released.
  const CellContent& at(Id id) const { return contents_[id]; }
  // Gives up a content no cell holds any longer: its texts are freed and
  // its id is the next one interned.
  void release(Id id);
  // The contents held, and the bytes of their texts and formulas.
  std::size_t size() const { return contents_.size() - released_.size(); }
  // Every id is below this: a table by id is this long.
  std::size_t idBound() const { return contents_.size(); }
  std::uint64_t textBytes() const { return textBytes_; }

 private:
  static constexpr Id kFree = ~Id{0};
  static std::size_t HashOf(const CellContent& c);
  void grow();
  bool isReleased(Id id) const { return id < releasedMark_.size() && releasedMark_[id]; }

  std::deque<CellContent> contents_;
  // Open addressing over the contents' hashes, at most half full.
  std::vector<Id> slots_;
  std::uint64_t textBytes_ = 0;
  std::vector<Id> released_;       // ids free to be interned again
  std::vector<bool> releasedMark_;  // by id, once any was released
};

}  // namespace qel
