#pragma once
// The cells of one sheet in row-major order, rows and columns from 1 (the
// order in which Find walks): each cell a place and the index of its
// content in the sheet's pool, 12 bytes. The places are kept sorted in runs
// of at most kRun, so that a cell added after the last costs no search and
// one added anywhere else moves at most one run.
#include <compare>
#include <cstddef>
#include <vector>

#include "workbook/cell_pool.h"

namespace qel {

class SheetCells {
  struct Placed {
    Long row, column;
    CellPool::Id content;
  };

 public:
  // Row and column from 1; compared in row-major order.
  struct Place {
    Long row, column;
    friend auto operator<=>(const Place&, const Place&) = default;
  };
  // A cell as iterating gives it: `const auto& [place, content] : cells`.
  struct Cell {
    Place place;
    const CellContent& content;
  };

  SheetCells() = default;
  // A sheet's cells are moved with it, never copied: a copy would hold each
  // content a second time.
  SheetCells(SheetCells&&) noexcept = default;
  SheetCells& operator=(SheetCells&&) noexcept = default;
  SheetCells(const SheetCells&) = delete;
  SheetCells& operator=(const SheetCells&) = delete;

  class Iterator {
   public:
    Cell operator*() const {
      const Placed& p = (*runs_)[run_][at_];
      return {{p.row, p.column}, pool_->at(p.content)};
    }
    CellPool::Id content() const { return (*runs_)[run_][at_].content; }
    Iterator& operator++() {
      if (++at_ == (*runs_)[run_].size()) {
        ++run_;
        at_ = 0;
      }
      return *this;
    }
    bool operator==(const Iterator& o) const { return run_ == o.run_ && at_ == o.at_; }

   private:
    friend class SheetCells;
    Iterator(const std::vector<std::vector<Placed>>* runs, const CellPool* pool, std::size_t run, std::size_t at)
        : runs_(runs), pool_(pool), run_(run), at_(at) {}
    const std::vector<std::vector<Placed>>* runs_;
    const CellPool* pool_;
    std::size_t run_, at_;
  };

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Iterator begin() const { return {&runs_, &pool_, 0, 0}; }
  Iterator end() const { return {&runs_, &pool_, runs_.size(), 0}; }
  // The first cell after (row, column) in row-major order.
  Iterator after(Long row, Long column) const;

  // Nothing where no cell is.
  const CellContent* find(Long row, Long column) const;
  // The cell at (row, column) holds the pool's content `id` from now on;
  // true when there was no cell.
  bool place(Long row, Long column, CellPool::Id id);
  void erase(Long row, Long column);

  CellPool& pool() { return pool_; }
  const CellPool& pool() const { return pool_; }

 private:
  friend class CellRewrite;
  static constexpr std::size_t kRun = 256;
  // The content id of the cell at (row, column); nothing where no cell is.
  CellPool::Id* contentAt(Long row, Long column);
  // The cell placed at key; nothing where no cell is.
  const Placed* placedAt(Place key) const;
  // The run that holds the place or would: the first whose last place is
  // not before it (runs_.end() past every run).
  std::vector<std::vector<Placed>>::const_iterator runOf(Place key) const;

  std::vector<std::vector<Placed>> runs_;  // none empty
  std::size_t size_ = 0;
  CellPool pool_;
};

}  // namespace qel
