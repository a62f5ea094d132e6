#pragma once
// The cells a reader stores, within the sheet limits and the workbook's
// budgets of cells and text bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "workbook/read_stop.h"
#include "workbook/sheet_model.h"

namespace qel::wbfile {

// Cells added as a reader meets them, kept within the sheet limits and the
// workbook's cell budget. Adding in row-major order costs no search.
// A text longer than a cell holds is cut to it; a formula that long is no
// formula of a workbook. Equal contents are held once in the sheet's pool.
// The stop is looked at every kStopLook cells: a read that stores cells
// repeated a million times from one piece of markup still ends at once.
class CellBudget {
 public:
  static constexpr std::size_t kStopLook = 4096;
  explicit CellBudget(const ReadStop* stop = nullptr) : stop_(stop) {}
  void add(SheetModel& sheet, Long row, Long column, CellContent content);
  // A content held in the sheet for cells that repeat it, checked as add
  // checks a cell's (the cell named is the first to hold it); nothing for an
  // empty content, which no cell stores.
  struct Held {
    CellPool::Id id;
    std::size_t textBytes;
    bool cut;
  };
  std::optional<Held> hold(SheetModel& sheet, Long row, Long column, CellContent content);
  // One more cell of a held content, counted and bounded as add does.
  void addHeld(SheetModel& sheet, Long row, Long column, const Held& held);
  // Refuses at once, as add would, that many cells more beyond the limit: a
  // reader checks a block of repeated cells before it expands them. add
  // still counts each cell it stores.
  void checkRoom(std::uint64_t cells) const;
  // The warning on the texts cut, once per read, naming the first.
  void warnCut(WorkbookModel& model) const;

 private:
  [[noreturn]] static void tooManyCells();
  const ReadStop* stop_;
  std::size_t sinceLook_ = 0;
  std::size_t used_ = 0;      // never beyond kMaxCells
  std::size_t contents_ = 0;  // held in the sheets' pools; nor these
  std::size_t textBytes_ = 0;
  std::size_t cut_ = 0;
  std::string firstCut_;
};

}  // namespace qel::wbfile
