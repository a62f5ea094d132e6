// A cell's text or formula holding a character that engine text
// (Windows-1252) cannot hold is kept whole, the engine reads "?" for it,
// and one warning of the read names the first such cell and the character,
// counting the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numerics/vb_text.h"
#include "workbook/workbook_file.h"
#include "workbook/cell_budget.h"
#include "workbook_fixtures.h"

namespace qel {
namespace {

TEST(LostCharacters, TheFirstCharacterWindows1252CannotHoldIsFound) {
  const struct {
    std::string utf8;
    std::uint32_t lost;
  } cases[] = {
      {"plain ?", 0},
      {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xC2\xB5m\xC2\xB2 \xE2\x80\x94", 0},  // "été € µm² —"
      {"\xCE\x94v = 3", 0x394},                                             // "Δv"
      {"\xC3\xA9 \xE2\x86\x92 \xCE\xB1", 0x2192},                           // "é → α": the first
      {"ok \xF0\x9F\x9A\x80", 0x1F680},                                     // beyond the first plane
      {"x\xFFy", 0xFFFD},                                                   // no UTF-8
      {"\xE2\x82", 0xFFFD},                                                 // cut short
      // Long runs of ASCII are passed at once, held characters between them.
      {std::string(40, 'a') + "\xC3\xA9" + std::string(40, 'b') + "\xCE\x94", 0x394},
      {std::string(70, 'a') + "\xE2\x82", 0xFFFD},
      {std::string(96, 'a'), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(wbfile::FirstLostCharacter(c.utf8), c.lost) << c.utf8;
}

std::string LostWarnings(const WorkbookModel& m) {
  std::string found;
  for (const std::string& w : m.warnings)
    if (w.find("Windows-1252") != std::string::npos) found += w + "\n";
  return found;
}

const std::string kLost = ", which Windows-1252 cannot hold";

// Each format's texts, shared or not, formulas and repeated cells alike.
TEST(LostCharacters, OneWarningOfTheReadNamesTheFirstCellAndItsCharacter) {
  const std::string alpha = "\xCE\xB1";  // U+03B1
  const std::string arrow = "\xE2\x86\x92";  // U+2192
  struct Case {
    const char* name;
    std::string file;  // its name
    std::string bytes;
    std::string warning;
    Long row, column;
    std::string holds;  // what that cell holds, UTF-8
    std::string reads;  // what the engine reads of it, shown in UTF-8
  };
  const auto inlineText = [](const std::string& ref, const std::string& t) {
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
  };
  const auto odsText = [](const std::string& t, int repeat = 1) {
    return "<table:table-cell table:number-columns-repeated=\"" + std::to_string(repeat) +
           "\" office:value-type=\"string\"><text:p>" + t + "</text:p></table:table-cell>";
  };
  const std::vector<Case> cases = {
      {"an .xlsx shared text in two cells, then an inline text", "book.xlsx",
       ZipBytes(XlsxEntries("<sheetData><row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\" t=\"s\"><v>0</v></c>"
                            "<c r=\"C2\" t=\"s\"><v>0</v></c>" +
                                inlineText("D2", arrow) + "</row></sheetData>",
                            "<si><t>" + alpha + " angle</t></si>")),
       "cell B2 of sheet S holds the character \"" + alpha + "\" (U+03B1)" + kLost +
           ", and so do 2 more cells with such characters: the program reads \"?\" for each",
       2, 2, alpha + " angle", "? angle"},
      {"an .xlsx formula's text", "formula.xlsx",
       ZipBytes(XlsxEntries("<sheetData><row r=\"1\"><c r=\"A1\" t=\"str\"><f>\"" + arrow +
                            "\"&amp;\"x\"</f><v>?x</v></c></row></sheetData>")),
       "cell A1 of sheet S holds the character \"" + arrow + "\" (U+2192)" + kLost +
           ": the program reads \"?\" for each",
       1, 1, "?x", "?x"},
      {"an .ods text repeated over three cells", "book.ods",
       ZipBytes(test::OdsEntries("<table:table table:name=\"T\"><table:table-row>" + odsText("ok") +
                                 odsText(alpha + "=1", 3) + "</table:table-row></table:table>")),
       "cell B1 of sheet T holds the character \"" + alpha + "\" (U+03B1)" + kLost +
           ", and so do 2 more cells with such characters: the program reads \"?\" for each",
       1, 3, alpha + "=1", "?=1"},
      {"a .csv field", "book.csv", "a,b\n1," + arrow + "\n",
       // The one sheet is named after the file only once it is read.
       "cell B2 holds the character \"" + arrow + "\" (U+2192)" + kLost + ": the program reads \"?\" for each", 2, 2,
       arrow, "?"},
      {"characters Windows-1252 holds", "kept.xlsx",
       ZipBytes(XlsxEntries("<sheetData><row r=\"1\">" + inlineText("A1", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC") +
                            "</row></sheetData>")),
       "", 1, 1, "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const auto file = dir / c.file;
    WriteBytes(file, c.bytes);
    const WorkbookModel m = LoadWorkbookFile(file);
    EXPECT_EQ(LostWarnings(m), c.warning.empty() ? "" : "the workbook " + file.string() + ": " + c.warning + "\n");
    EXPECT_EQ(ValueAt(m, c.row, c.column), c.holds);
    EXPECT_EQ(FromCp1252(ToCp1252(ValueAt(m, c.row, c.column))), c.reads);
  }
}

}  // namespace
}  // namespace qel
