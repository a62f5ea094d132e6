/*
 * Helpers shared by the workbook readers. They check sheet limits, parse cell names, saved numbers
 * and ISO dates into day serials, and run the CellBudget that admits cells under bounds on cells,
 * distinct contents and text bytes. They also build the warnings for cut texts and characters
 * Windows-1252 cannot hold. A cell is admitted in two steps. hold interns its content into the
 * sheet's pool, cutting long text and rejecting a long formula. addHeld places it, counts it and
 * looks at the stop every kStopLook cells; add runs both. Limits throw BadWorkbook, and warnTexts
 * and WarnLostInSheetNames each turn their counts into at most one warning per kind.
 */
#include "workbook/workbook_parts.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "numerics/vb_text.h"

namespace qel::wbfile {

void CheckSheet(std::size_t sheets, std::string_view name) {
  // A count already equal to kMaxSheetCount throws.
  if (sheets >= kMaxSheetCount)
    throw BadWorkbook("it holds more than " + std::to_string(kMaxSheetCount) + " sheets, more than this program reads");
  if (name.size() > kMaxSheetName)
    throw BadWorkbook("it names a sheet with more than " + std::to_string(kMaxSheetName) +
                      " bytes, longer than any workbook writes");
}

// Accepts an optional '$', one to three letters of either case, an optional '$', then one to seven
// digits and nothing more. For example "$B$12" gives column 2, row 12, and "AA1" gives column
// 26·1+1 = 27. On false, row and column are left untouched.
bool ParseCellName(std::string_view ref, Long& row, Long& column) {
  std::size_t i = 0;
  if (i < ref.size() && ref[i] == '$') ++i;
  long c = 0;
  std::size_t letters = 0;
  for (; i < ref.size(); ++i, ++letters) {
    const char ch = ref[i];
    if (ch >= 'a' && ch <= 'z')
      c = c * 26 + (ch - 'a' + 1);
    else if (ch >= 'A' && ch <= 'Z')
      c = c * 26 + (ch - 'A' + 1);
    else
      break;
    // Checked after the letter is added, so a fourth letter returns false and c never exceeds
    // three letters' worth.
    if (letters == 3) return false;
  }
  if (letters == 0) return false;
  if (i < ref.size() && ref[i] == '$') ++i;
  long r = 0;
  std::size_t digits = 0;
  for (; i < ref.size() && ref[i] >= '0' && ref[i] <= '9'; ++i, ++digits) {
    // At most seven digits, so r stays below 10,000,000 before the sheet bounds are applied.
    if (digits == 7) return false;
    r = r * 10 + (ref[i] - '0');
  }
  if (digits == 0 || i != ref.size()) return false;
  if (r < 1 || r > kSheetRows || c < 1 || c > kSheetColumns) return false;
  row = static_cast<Long>(r);
  column = static_cast<Long>(c);
  return true;
}

double ParseSavedNumber(std::string_view text, const std::string& sheet, Long row, Long column) {
  auto where = [&] { return "cell " + CellName(row, column) + " of sheet " + sheet; };
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  // std::from_chars takes no leading '+', so one is dropped here; "+1.5" reads as 1.5.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Read wider than a double, so that a value beyond its range is told
  // apart from one too small to keep (which becomes 0 as a spreadsheet has it).
  long double wide = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), wide);
  if (ec == std::errc::result_out_of_range) throw BadWorkbook(where() + " holds a number out of range");
  if (ec != std::errc() || end != text.data() + text.size()) throw BadWorkbook(where() + " holds no readable number");
  // from_chars also accepts "inf" and "nan", which isfinite rejects. A value like "1e400" may fit
  // a wider long double yet exceed the double maximum, and it is rejected here too.
  if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<double>::max())
    throw BadWorkbook(where() + " holds a number out of range");
  return static_cast<double>(wide);
}

// Reads "YYYY-MM-DD", optionally with a leading '-', "Thh:mm", ":ss", ".fraction" and a zone
// marker. The result is DaysFromCivil minus dayZero plus the time as a day fraction; anything else
// gives nullopt.
std::optional<double> IsoDateSerial(std::string_view t, long dayZero) {
  // Reads exactly len digits at at, failing on a short text or any non-digit.
  auto number = [&](std::size_t at, std::size_t len, long& out) {
    if (at + len > t.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + len; ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      out = out * 10 + (t[i] - '0');
    }
    return true;
  };
  std::size_t at = 0;
  bool negative = false;
  if (!t.empty() && t[0] == '-') {
    negative = true;
    at = 1;
  }
  long y = 0, m = 0, d = 0;
  if (!number(at, 4, y) || at + 4 >= t.size() || t[at + 4] != '-' || !number(at + 5, 2, m) || at + 7 >= t.size() ||
      t[at + 7] != '-' || !number(at + 8, 2, d))
    return std::nullopt;
  if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  if (negative) y = -y;
  double serial = static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) - dayZero);
  at += 10;
  if (at < t.size() && t[at] == 'T') {
    long hh = 0, mm = 0, ss = 0;
    if (!number(at + 1, 2, hh) || at + 3 >= t.size() || t[at + 3] != ':' || !number(at + 4, 2, mm)) return std::nullopt;
    // Skips 'T', two hour digits, ':' and two minute digits.
    at += 6;
    double seconds = 0;
    if (at < t.size() && t[at] == ':') {
      if (!number(at + 1, 2, ss)) return std::nullopt;
      seconds = static_cast<double>(ss);
      at += 3;
      if (at < t.size() && t[at] == '.') {
        double scale = 0.1;
        // Each further digit adds with a scale ten times smaller: ".25" adds 0.2 + 0.05.
        for (++at; at < t.size() && t[at] >= '0' && t[at] <= '9'; ++at, scale /= 10) seconds += (t[at] - '0') * scale;
      }
    }
    if (hh > 24 || mm > 59 || seconds >= 61) return std::nullopt;
    // For example "T06:30:15" adds (21600 + 1800 + 15) / 86400 ≈ 0.2710.
    serial += (static_cast<double>(hh * 3600 + mm * 60) + seconds) / 86400.0;
  }
  // A time zone ("Z", "+01:00") changes nothing of the day shown.
  if (at < t.size() && t[at] != 'Z' && t[at] != '+' && t[at] != '-') return std::nullopt;
  return serial;
}

void CellBudget::tooManyCells() {
  throw BadWorkbook("it holds more than " + std::to_string(kMaxCells) + " cells, more than this program reads");
}

void CellBudget::checkRoom(std::uint64_t cells) const {
  // Written as a subtraction from kMaxCells so that used_ + cells cannot overflow.
  if (cells > kMaxCells - used_) tooManyCells();
}

void CellBudget::add(SheetModel& sheet, Long row, Long column, CellContent content, std::uint32_t lost) {
  // Positions outside the sheet are dropped before hold, so nothing is interned for them.
  if (row < 1 || column < 1 || row > kSheetRows || column > kSheetColumns) return;
  if (const std::optional<Held> held = hold(sheet, row, column, std::move(content), lost))
    addHeld(sheet, row, column, *held);
}

namespace {
// A cell named in a message; a .csv file's one sheet is named after the
// file only once it is read.
std::string Where(const SheetModel& sheet, Long row, Long column) {
  return "cell " + CellName(row, column) + (sheet.name.empty() ? "" : " of sheet " + sheet.name);
}
// "U+03A9": a character named in a warning, which the log shows in engine text.
std::string CodePointName(std::uint32_t cp) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
  return code;
}
}  // namespace

std::optional<CellBudget::Held> CellBudget::hold(SheetModel& sheet, Long row, Long column, CellContent content,
                                                 std::uint32_t lost) {
  if (content.kind == CellKind::Empty && content.formula.empty()) return std::nullopt;
  // The byte length is compared first: characters never outnumber bytes, so the count is only
  // taken when the bytes already pass the limit.
  if (content.formula.size() > kMaxCellText + 1 && CharacterCount(content.formula) > kMaxCellText + 1)
    throw BadWorkbook(Where(sheet, row, column) + " holds a formula of more than " + std::to_string(kMaxCellText) +
                      " characters");
  // Texts are UTF-8: a cell holds so many characters, each whole.
  const bool cut = content.text.size() > kMaxCellText && CharacterCount(content.text) > kMaxCellText;
  // ByteOfCharacter gives the byte where character number kMaxCellText starts, so exactly the
  // first kMaxCellText whole characters remain.
  if (cut) content.text.resize(ByteOfCharacter(content.text, kMaxCellText));
  const std::size_t textBytes = content.text.size() + content.formula.size();
  // The pool only grows for content not already in it; identical content reuses its id and costs
  // no content count.
  const std::size_t before = sheet.cells.pool().size();
  const CellPool::Id id = sheet.cells.pool().intern(std::move(content));
  // A cell written over and over, each time anew, keeps every content it
  // was given: they count as cells.
  if (sheet.cells.pool().size() != before && ++contents_ > kMaxCells) tooManyCells();
  return Held{id, textBytes, cut, lost};
}

void CellBudget::addHeld(SheetModel& sheet, Long row, Long column, const Held& held) {
  if (row < 1 || column < 1 || row > kSheetRows || column > kSheetColumns) return;
  // The stop is looked at once every kStopLook admitted cells, not on each cell.
  if (++sinceLook_ == kStopLook) {
    sinceLook_ = 0;
    CheckStop(stop_);
  }
  // Post-increment against 0 records only the first cut cell; later ones are only counted.
  if (held.cut && cut_++ == 0) firstCut_ = Where(sheet, row, column);
  if (held.lost != 0 && lost_++ == 0) {
    firstLost_ = Where(sheet, row, column);
    firstLostCharacter_ = held.lost;
  }
  textBytes_ += held.textBytes;
  // Text bytes are added before placing, so a cell written again still adds its bytes to the
  // total.
  if (textBytes_ > kMaxTextBytes)
    throw BadWorkbook("its cells hold more than " + std::to_string(kMaxTextBytes >> 20) +
                      " MiB of text, more than this program reads");
  // A cell written again counts once, also at the bound.
  if (!sheet.cells.place(row, column, held.id)) return;
  if (used_ == kMaxCells) {
    // At the bound the new cell is taken out again before throwing, so a sheet never keeps more
    // than kMaxCells counted cells.
    sheet.cells.erase(row, column);
    tooManyCells();
  }
  ++used_;
}

void CellBudget::warnTexts(WorkbookModel& model) const {
  if (cut_ > 0) {
    const std::string limit = " cut to the " + std::to_string(kMaxCellText) + " characters a cell holds";
    if (cut_ == 1)
      model.warnings.push_back("the text of " + firstCut_ + " is" + limit);
    else
      model.warnings.push_back("the texts of " + std::to_string(cut_) + " cells (the first " + firstCut_ + ") are" +
                               limit);
  }
  if (lost_ > 0) model.warnings.push_back(LostCharacterWarning(firstLost_, firstLostCharacter_, lost_, "cell"));
}

// For example, first "cell B2 of sheet S", character 0x3A9 and count 3 give "... holds the
// character U+03A9, ..., and so do 2 more cells with such characters: ...".
std::string LostCharacterWarning(const std::string& first, std::uint32_t character, std::size_t count,
                                 const std::string& kind) {
  // The log holds engine text: the character is named by its code point.
  std::string w = first + " holds the character " + CodePointName(character) + ", which Windows-1252 cannot hold";
  if (count > 1)
    w += ", and so do " + std::to_string(count - 1) + " more " + kind + (count == 2 ? "" : "s") +
         " with such characters";
  return w + ": the program reads \"?\" for each";
}

std::size_t CharacterCount(std::string_view utf8) {
  std::size_t n = 0;
  // Counts every byte that is not a continuation byte (10xxxxxx), which is one per character in
  // well-formed UTF-8.
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// Returns the byte offset where character number index starts, or the text's size when there are
// fewer characters.
std::size_t ByteOfCharacter(std::string_view utf8, std::size_t index) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i)
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && n++ == index) return i;
  return utf8.size();
}

void WarnLostInSheetNames(WorkbookModel& model) {
  std::size_t lost = 0;
  std::string first;
  std::uint32_t character = 0;
  for (const SheetModel& sheet : model.sheets) {
    const std::uint32_t cp = FirstLostCharacter(sheet.name);
    // lost++ > 0 lets only the first sheet name with a lost character be named, while every such
    // name is counted.
    if (cp == 0 || lost++ > 0) continue;
    first = "the sheet name " + sheet.name;
    character = cp;
  }
  if (lost > 0) model.warnings.push_back(LostCharacterWarning(first, character, lost, "sheet name"));
}

std::uint32_t FirstLostCharacter(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // ASCII is always kept, so a literal '?' never reaches the comparison below.
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
    // A stray continuation byte or a sequence cut short reports U+FFFD.
    if (length == 1 || i + length > utf8.size()) return 0xFFFD;
    // 0x7F >> length keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    std::uint32_t cp = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return 0xFFFD;
      cp = (cp << 6) | (next & 0x3F);
    }
    // The engine's own conversion decides what it keeps.
    if (ToCp1252(std::string(utf8.substr(i, length))) == "?") return cp;
    i += length;
  }
  return 0;
}

}  // namespace qel::wbfile
