// Markup that costs the parser without costing bytes: elements that store
// nothing, lines and references of texts, comments. A few hundred KB packed
// unpack to hundreds of MiB of them, within the bounds on bytes; their
// counts over the parts of an archive are bounded too. The files of that
// size are measured in bench/hostile_workbook_bench.cpp.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "read_failure.h"
#include "workbook/workbook_file.h"
#include "workbook/workbook_parts.h"
#include "workbook_fixtures.h"

namespace qel {
namespace {

using test::OdsEntries;
using test::ReadFailure;

// The .xlsx fixture with A1 = 7 and `elements` empty elements of a name no
// reader knows, half after the sheet's cells, half in the shared texts, and
// `lines` line ends in one of them. Besides those it holds 16 elements (the
// relationships 2 and 3, the workbook 3, the worksheet 5, the shared texts
// 3) and 2 pieces of text.
constexpr std::uint64_t kFixtureElements = 16;
constexpr std::uint64_t kFixturePieces = 2;
std::string XlsxWith(std::uint64_t elements, std::uint64_t lines) {
  const std::size_t half = static_cast<std::size_t>(elements / 2);
  return ZipBytes(XlsxEntries("<sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row></sheetData>" +
                                  Repeated("<x/>", static_cast<std::size_t>(elements) - half),
                              "<si><t>a</t></si>" + Repeated("<x/>", half) + "<x>" +
                                  std::string(static_cast<std::size_t>(lines), '\n') + "</x>"));
}

TEST(HostileMarkup, ElementsAndPiecesOfMarkupBeyondTheirBudgetAreRefused) {
  TempFolder dir;
  constexpr std::uint64_t kElements = wbfile::kMaxElements;
  constexpr std::uint64_t kPieces = wbfile::kMaxMarkupPieces;
  ASSERT_EQ(kElements, 8388608u);
  ASSERT_EQ(kPieces, 16777216u);
  // The one element that holds the line ends.
  const std::uint64_t fits = kElements - kFixtureElements - 1;
  const std::string elements = "its parts hold more than 8388608 elements together, more than this program reads";
  const std::string pieces =
      "its parts hold more than 16777216 pieces of text and markup (lines, references, comments) together, more "
      "than this program reads";
  // Comments, processing instructions, CDATA sections and references count
  // as the lines of a text do: a thousand of each, then lines to one beyond.
  const std::string odsPieces =
      "<table:table table:name=\"T\"><table:table-row><table:table-cell office:value-type=\"float\" "
      "office:value=\"7\"/></table:table-row></table:table>" +
      Repeated("<!---->", 1000) + Repeated("<?a?>", 1000) + Repeated("<![CDATA[]]>", 1000) + "<x>" +
      Repeated("&amp;", 1000) + std::string(static_cast<std::size_t>(kPieces) - 4000 + 1, '\n') + "</x>";
  struct Case {
    const char* file;
    std::string bytes;
    std::string message;  // after "cannot read the workbook <file>: "; "" when it reads
  };
  const Case cases[] = {
      {"elements.xlsx", XlsxWith(fits, 0), ""},
      {"more_elements.xlsx", XlsxWith(fits + 1, 0), elements},
      {"pieces.xlsx", XlsxWith(0, kPieces - kFixturePieces), ""},
      {"more_pieces.xlsx", XlsxWith(0, kPieces - kFixturePieces + 1), pieces},
      {"more_pieces.ods", ZipBytes(OdsEntries(odsPieces)), pieces},
  };
  for (const Case& c : cases) {
    const auto file = dir / c.file;
    WriteBytes(file, c.bytes);
    if (c.message.empty()) {
      EXPECT_EQ(ValueAt(LoadWorkbookFile(file), 1, 1), "7") << c.file;
      continue;
    }
    EXPECT_EQ(ReadFailure(file), "cannot read the workbook " + file.string() + ": " + c.message) << c.file;
  }
}

// Tags just within the bound on one piece of markup span many of the pieces
// the parser is fed at first; the pieces grow with them (so that such a tag
// is not read anew for every 64 KiB of it), and each reads whole.
TEST(HostileMarkup, LongTagsWithinTheBoundRead) {
  TempFolder dir;
  const std::string attribute(wbfile::kMaxMarkupBytes - 1024, 'a');
  std::string rows = "<sheetData>";
  for (int r = 1; r <= 3; ++r)
    rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\" s=\"" + attribute + "\"><v>" +
            std::to_string(r) + "</v></c></row>";
  const auto file = dir / "long_tags.xlsx";
  WriteBytes(file, ZipBytes(XlsxEntries(rows + "</sheetData>")));
  const WorkbookModel m = LoadWorkbookFile(file);
  for (Long r = 1; r <= 3; ++r) EXPECT_EQ(ValueAt(m, r, 1), std::to_string(r));
}

}  // namespace
}  // namespace qel
