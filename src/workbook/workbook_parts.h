#pragma once
// The pieces the workbook file readers share: the archive of a zipped
// workbook, its XML parts read as a stream, and the limits that keep a
// damaged or hostile file from driving an allocation or a loop.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calc_contract/calc_bounds.h"
#include "calc_contract/calc_limits.h"
#include "calc_contract/cell_name.h"
#include "workbook/read_stop.h"
#include "workbook/sheet_model.h"

namespace qel::wbfile {

// What is wrong with a file, without its name (the caller adds it).
class BadWorkbook : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A part bigger than this, once unpacked, is not read at all; nor a part
// that would take the parts read from one archive beyond the second bound
// (entries of an archive may share their packed bytes).
inline constexpr std::uint64_t kMaxPartBytes = std::uint64_t{128} << 20;
inline constexpr std::uint64_t kMaxPackageBytes = std::uint64_t{512} << 20;
// Appends s to a cell's text being collected, up to kMaxCollectedText.
inline void AppendCollected(std::string& to, std::string_view s) {
  if (to.size() < kMaxCollectedText) to.append(s.substr(0, kMaxCollectedText - to.size()));
}
// Elements nested deeper than this, or one piece of markup (a tag with its
// attributes, a comment) longer than this, is no workbook part: the parser
// would keep them whole.
inline constexpr std::size_t kMaxXmlDepth = 256;
inline constexpr std::size_t kMaxMarkupBytes = std::size_t{1} << 20;
// What the parser meets in the parts read from one archive together: the
// elements, whether a reader uses them or not, their attributes (namespace
// declarations among them), and the other pieces it reports one by one
// (each line and each reference of a text, each comment, processing
// instruction and CDATA section). Each costs some 10 to 300 ns however few
// its bytes: within the bounds on bytes alone, 512 MiB of "<x/>" kept the
// reader a quarter of a minute. A workbook of the most cells read, each in
// a row of its own with a value and a formula or a text, holds about 4
// elements and as many attributes a cell; the spreadsheet programs write
// fewer, and a few pieces per element where they break their lines. An
// element's attributes are looked up one by one, and beyond some thousand
// of them the parser's own tables no longer stay in the processor's cache.
inline constexpr std::uint64_t kMaxElements = std::uint64_t{1} << 23;
inline constexpr std::uint64_t kMaxAttributes = std::uint64_t{1} << 23;
inline constexpr std::uint64_t kMaxMarkupPieces = std::uint64_t{1} << 24;
inline constexpr std::size_t kMaxElementAttributes = 1024;
// The parser reads, hashes and compares a name byte by byte (some 5 ns a
// byte), and expands each reference in an attribute value as it does one in
// a text: the bytes of names as the file writes them (prefix and local name)
// of every start tag, end tag, attribute and namespace declaration, over the
// parts of an archive; each reference in an attribute value is a piece of
// markup. The spreadsheet programs write some 20 (.xlsx) to 120 (.ods)
// bytes of names a cell.
inline constexpr std::uint64_t kMaxNameBytes = std::uint64_t{1} << 27;
// The parser also joins each element's and attribute's namespace to its
// local name, and hashes that of an attribute (some 2 ns a byte): the bytes
// of namespaces so joined. The spreadsheet programs' namespaces are some 50
// bytes, five or six of them joined a cell.
inline constexpr std::uint64_t kMaxJoinedNamespaceBytes = std::uint64_t{1} << 29;

// One name longer than this (prefix and local name as written), or more
// different names than this in one part, is no workbook part's: the parser
// keeps every name it met in a part, and one new to it costs some
// microseconds. The spreadsheet programs write names of a few dozen bytes,
// a few hundred different ones in a part.
inline constexpr std::size_t kMaxNameLength = 1024;
inline constexpr std::size_t kMaxPartNames = 4096;

// What the parser met in the parts of one archive parsed so far; each count
// refuses the archive (BadWorkbook) once it goes beyond its budget.
class MarkupCount {
 public:
  // An element with its attributes (namespace declarations among them).
  void element(std::uint64_t itsAttributes);
  // Lines and references of texts, references in attribute values,
  // comments, processing instructions, CDATA sections.
  void pieces(std::uint64_t n);
  // Bytes of names as written, and of namespaces joined to names.
  void names(std::uint64_t bytes, std::uint64_t joinedNamespaceBytes);

  std::uint64_t elements() const { return elements_; }
  std::uint64_t attributes() const { return attributes_; }
  std::uint64_t pieces() const { return pieces_; }
  std::uint64_t nameBytes() const { return nameBytes_; }
  std::uint64_t joinedNamespaceBytes() const { return joinedNamespaceBytes_; }

 private:
  std::uint64_t elements_ = 0;
  std::uint64_t attributes_ = 0;
  std::uint64_t pieces_ = 0;
  std::uint64_t nameBytes_ = 0;
  std::uint64_t joinedNamespaceBytes_ = 0;
};

// Refuses a sheet beyond kMaxSheetCount, or a name beyond kMaxSheetName; `sheets`
// is the count before this one.
void CheckSheet(std::size_t sheets, std::string_view name);

// Reads "C12" / "$C$12"; false when it is no reference inside the sheet.
bool ParseCellName(std::string_view ref, Long& row, Long& column);

// A number as saved in a file in the cell at (row, column) of the sheet
// named; throws for a text that is no number, and for one that is not
// finite or beyond the range of a double.
double ParseSavedNumber(std::string_view text, const std::string& sheet, Long row, Long column);

// The element and attribute names of a part: the namespace and the local
// name (the namespace is empty for an unqualified name).
struct XmlName {
  std::string_view ns;
  std::string_view local;
};
class XmlAttributes {
 public:
  explicit XmlAttributes(const char** atts) : atts_(atts) {}
  // The value of the attribute of that local name in any namespace.
  const char* get(std::string_view local) const;
  // The value of the attribute of that namespace and local name.
  const char* get(std::string_view ns, std::string_view local) const;

 private:
  const char** atts_;
};

class XmlHandler {
 public:
  virtual void start(const XmlName& name, const XmlAttributes& atts) = 0;
  virtual void end(const XmlName& name) = 0;
  virtual void text(std::string_view chars) = 0;

 protected:
  ~XmlHandler() = default;
};

// A zip archive, from a file or from bytes in memory. Every entry's
// declared sizes are checked when it opens; a part read is streamed through
// the XML parser in small pieces, so no part is held whole.
class ZipPackage {
 public:
  // kind names the format in messages (".xlsx", ".ods").
  static ZipPackage FromFile(const std::filesystem::path& file, const std::string& kind);
  static ZipPackage FromBytes(const void* data, std::size_t size, const std::string& kind);
  ZipPackage(ZipPackage&&) noexcept;
  ~ZipPackage();

  // Part names compare without case, as both formats want.
  bool has(const std::string& part) const;
  // Throws BadWorkbook when the part is missing, damaged or not well-formed.
  void parse(const std::string& part, XmlHandler& handler) const;
  // The bytes of the parts parsed so far, as unpacked.
  std::uint64_t unpackedBytes() const;
  // The markup met in the parts parsed so far.
  const MarkupCount& markup() const;
  // A part parsed looks at the stop between its pieces (StopRequested).
  void stopOn(const ReadStop* stop);

 private:
  struct Impl;
  explicit ZipPackage(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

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
// The characters of a UTF-8 text (a byte that is no UTF-8 counts as one),
// and the byte where the character `index` (from 0) begins, the text's size
// past its last.
std::size_t CharacterCount(std::string_view utf8);
std::size_t ByteOfCharacter(std::string_view utf8, std::size_t index);
// The warning on the sheet names that hold a character Windows-1252 cannot
// hold, once per read, naming the first: the engine reads "?" for it.
void WarnLostInSheetNames(WorkbookModel& model);
// "<first> holds the character U+03A9, which Windows-1252 cannot hold, and
// so do 2 more <kind>s with such characters: ...": count of them in all.
std::string LostCharacterWarning(const std::string& first, std::uint32_t character, std::size_t count,
                                 const std::string& kind);

// A cell of a shared formula other than the one that holds its text, and
// the one that holds it.
struct SharedFollower {
  Long row, column;
  std::string si;
};
struct SharedMaster {
  Long row, column;
  std::string formula;
};


// The shared formulas of one sheet as the reader met them; their texts are
// written out for the followers with the calculation.
struct SharedFormulas {
  std::size_t sheet;
  std::map<std::string, SharedMaster> masters;
  std::vector<SharedFollower> followers;
};

// A formula cell saved without its result: its sheet and place.
struct PendingFormula {
  std::size_t sheet;
  Long row, column;
};
// The formula cells saved without a result, as the readers meet them. The
// calculation's cost (and its depth, along a chain of formulas) grows with
// their number: beyond kMaxCalculated none is calculated, and their places
// are no longer kept (each is a formula cell still without a value).
class PendingFormulas {
 public:
  static constexpr std::size_t kMaxCalculated = kMaxCalculatedFormulas;
  void add(std::size_t sheet, Long row, Long column) {
    if (++count_ <= kMaxCalculated) list_.push_back({sheet, row, column});
  }
  std::size_t count() const { return count_; }
  bool beyondBound() const { return count_ > kMaxCalculated; }
  // Every pending formula while within the bound.
  const std::vector<PendingFormula>& list() const { return list_; }

 private:
  std::vector<PendingFormula> list_;
  std::size_t count_ = 0;
};
// Writes into each follower's cell its master's formula moved to it (a
// master longer than kMaxFormulaText, or texts beyond
// kMaxSharedFormulaText together, leave the follower's formula "="), then
// calculates the pending formulas from the values of every other cell
// (saved results stand as they were saved) and stores their results. Both
// run in the calculation helper (calc_helper.h), within its limits: a
// formula that cannot be calculated reads "#VALUE!", and so do all of them
// in a workbook too big for the model, beyond the bound of pending formulas,
// or where the helper is missing, fails or reaches a limit (said in
// model.warnings; each such cell is noted with why in model.uncalculated,
// and a helper that could not be run at all in model.calcHelperNotRun). A
// stop requested throws StopRequested.
void CalculateFormulas(WorkbookModel& model, const PendingFormulas& pending, const std::vector<SharedFormulas>& shared,
                       const CalcHelperSettings& settings, const ReadStop* stop);

// The readers of the three formats. Texts, formulas, sheet names and defined
// names stay UTF-8, as the file holds them; the engine's Windows-1252 is
// made where it takes them (automation.h).
// Formula cells saved without a result are added to pending.
// The .xlsx reader leaves the shared formulas' texts to CalculateFormulas.
// Besides the package's look between pieces of markup, the stop is looked
// at while cells are stored (CellBudget).
void ReadXlsx(const ZipPackage& zip, WorkbookModel& model, PendingFormulas& pending,
              std::vector<SharedFormulas>& shared, const ReadStop* stop = nullptr);
void ReadOds(const ZipPackage& zip, WorkbookModel& model, PendingFormulas& pending, const ReadStop* stop = nullptr);
// An OpenDocument formula ("of:=SUM([.A1:.B2];[Sheet2.C3])") in the A1
// notation of the workbook's formula texts ("=SUM(A1:B2,Sheet2!C3)").
std::string OdfFormulaToA1(std::string_view formula);
// The .csv reader, fed the file in pieces of any size; it adds what it
// left out to model.warnings.
class CsvReader {
 public:
  explicit CsvReader(WorkbookModel& model, const ReadStop* stop = nullptr);
  void feed(std::string_view piece);
  void finish();

 private:
  void consume(std::string_view bytes);
  void put();
  void endLine();
  enum class State { Plain, Quoted, QuoteInQuoted, AfterCr };
  WorkbookModel& model_;
  SheetModel& sheet_;
  CellBudget budget_;
  long long row_ = 1, column_ = 1;
  bool rowsCut_ = false, columnsCut_ = false;
  bool fieldStarted_ = false;
  std::size_t markSeen_ = 0;  // bytes of a byte order mark at the start
  State state_ = State::Plain;
  std::string field_;
};
// The whole file at once.
void ReadCsv(std::string_view bytes, WorkbookModel& model);

// Days from 1970-01-01 to a day of the Gregorian calendar.
constexpr long DaysFromCivil(long year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const long era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(year - era * 400);
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}
// The spreadsheet's day 0, from which dates count as numbers.
inline constexpr long kDayZero = DaysFromCivil(1899, 12, 30);
// The day number of an ISO 8601 date, or date and time ("2024-01-15",
// "2024-01-15T10:30:00.5"), counted from dayZero; nullopt when not one.
std::optional<double> IsoDateSerial(std::string_view text, long dayZero);

}  // namespace qel::wbfile
