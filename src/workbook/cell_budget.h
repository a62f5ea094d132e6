#pragma once
// The cells a reader stores, within the sheet limits and the workbook's
// budgets of cells and text bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
  void add(SheetModel& sheet, Long row, Long column, CellContent content, std::uint32_t lost = 0);
  // A content held in the sheet for cells that repeat it, checked as add
  // checks a cell's (the cell named is the first to hold it); nothing for an
  // empty content, which no cell stores.
  // lost: the first character of the content's text or formula that
  // Windows-1252 cannot hold (FirstLostCharacter), 0 for none.
  struct Held {
    CellPool::Id id;
    std::size_t textBytes;
    bool cut;
    std::uint32_t lost = 0;
  };
  std::optional<Held> hold(SheetModel& sheet, Long row, Long column, CellContent content, std::uint32_t lost = 0);
  // One more cell of a held content, counted and bounded as add does.
  void addHeld(SheetModel& sheet, Long row, Long column, const Held& held);
  // Refuses at once, as add would, that many cells more beyond the limit: a
  // reader checks a block of repeated cells before it expands them. add
  // still counts each cell it stores.
  void checkRoom(std::uint64_t cells) const;
  // The warnings on the texts cut and on the characters lost, each once
  // per read, naming the first cell.
  void warnTexts(WorkbookModel& model) const;

 private:
  [[noreturn]] static void tooManyCells();
  const ReadStop* stop_;
  std::size_t sinceLook_ = 0;
  std::size_t used_ = 0;      // never beyond kMaxCells
  std::size_t contents_ = 0;  // held in the sheets' pools; nor these
  std::size_t textBytes_ = 0;
  std::size_t cut_ = 0;
  std::string firstCut_;
  std::size_t lost_ = 0;
  std::string firstLost_;
  std::uint32_t firstLostCharacter_ = 0;
};

// The first character of a UTF-8 text that engine text (Windows-1252)
// cannot hold and reads as "?": its code point, U+FFFD for bytes that are
// no UTF-8; 0 when every character is kept.
std::uint32_t FirstLostCharacter(std::string_view utf8);
// "U+03A9": a character named in a warning, where its text may show it as "?".
std::string CodePointName(std::uint32_t cp);
// The warning on the sheet names that hold a character Windows-1252 cannot
// hold, once per read, naming the first: the engine reads "?" for it.
void WarnLostInSheetNames(WorkbookModel& model);
// "<first> holds the character "Ω" (U+03A9), which Windows-1252 cannot hold, and
// so do 2 more <kind>s with such characters: ...": count of them in all.
std::string LostCharacterWarning(const std::string& first, std::uint32_t character, std::size_t count,
                                 const std::string& kind);

}  // namespace qel::wbfile
