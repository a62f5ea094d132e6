// Characters an .xlsx writes as "_xHHHH_" read as the characters they stand
// for, in texts, shared texts and sheet names; what no text may hold (a
// NUL, a surrogate without its other half) reads U+FFFD, so that every
// warning naming such a text is whole and the text functions count it as
// one character.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "numerics/utf8.h"
#include "watchdog.h"
#include "workbook/workbook_file.h"
#include "workbook_fixtures.h"

namespace qel {
namespace {

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool WellFormed(const std::string& s) {
  for (std::size_t at = 0; at < s.size();) {
    const Utf8Character c = Utf8CharacterAt(s, at);
    if (!c.wellFormed || c.code == 0) return false;
    at += c.bytes;
  }
  return true;
}

TEST(XlsxEscapes, EscapesReadAsTheirCharactersAndNoTextHoldsANulOrALoneSurrogate) {
  const test::Watchdog watchdog(std::chrono::seconds(120), "the helper's calculation never ended");
  const struct {
    const char* name;
    std::string escaped;
    std::string text;
  } cases[] = {
      {"a carriage return", "a_x000D_b", "a\rb"},
      {"a literal _x", "_x005F_x0041_", "_x0041_"},
      {"a NUL", "a_x0000_b", "a" + kReplacement + "b"},
      {"a high surrogate alone", "a_xD83D_b", "a" + kReplacement + "b"},
      {"a low surrogate alone", "_xDE00_", kReplacement},
      {"two high surrogates", "_xD83D__xD83D_", kReplacement + kReplacement},
      {"a pair", "_xD83D__xDE00_", "\xF0\x9F\x98\x80"},
      {"a pair in the other order", "_xDE00__xD83D_", kReplacement + kReplacement},
      {"a high surrogate before a character of its own", "_xD83D__xE000_", kReplacement + "\xEE\x80\x80"},
      {"lower-case digits", "_x00e9_", "\xC3\xA9"},
      {"no escape", "_x12G4_", "_x12G4_"},
  };
  // Each text in A (inline) and B (shared), its length in C.
  std::string rows, shared;
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const std::string r = std::to_string(k + 1);
    rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"inlineStr\"><is><t>" + cases[k].escaped +
            "</t></is></c><c r=\"B" + r + "\" t=\"s\"><v>" + std::to_string(k) + "</v></c><c r=\"C" + r +
            "\"><f>LEN(A" + r + ")</f></c></row>";
    shared += "<si><t>" + cases[k].escaped + "</t></si>";
  }
  TempFolder dir;
  WriteBytes(dir / "escapes.xlsx", ZipBytes(XlsxEntries("<sheetData>" + rows + "</sheetData>", shared)));
  const WorkbookModel m = LoadWorkbookFile(dir / "escapes.xlsx");
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].name);
    const Long row = static_cast<Long>(k + 1);
    const CellContent* inlineText = m.sheets[0].find(row, 1);
    const CellContent* sharedText = m.sheets[0].find(row, 2);
    ASSERT_NE(inlineText, nullptr);
    ASSERT_NE(sharedText, nullptr);
    EXPECT_EQ(inlineText->text, cases[k].text);
    EXPECT_EQ(sharedText->text, cases[k].text);
    EXPECT_EQ(ValueAt(m, row, 3), std::to_string(CharacterCount(cases[k].text)));
  }
  // A replaced character is told, as any the engine cannot hold.
  bool told = false;
  for (const std::string& w : m.warnings) {
    EXPECT_TRUE(WellFormed(w)) << w;
    told = told || w.find("\"" + kReplacement + "\" (U+FFFD), which Windows-1252 cannot hold") != std::string::npos;
  }
  EXPECT_TRUE(told);
}

TEST(XlsxEscapes, ASheetNameWithANulIsNamedWholeInItsWarnings) {
  TempFolder dir;
  auto parts = XlsxSheetsEntries({{"Da_x0000_ta", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"},
                                  {"Lone_xD800_", "<row r=\"1\"><c r=\"A1\"><v>2</v></c></row>"}});
  WriteBytes(dir / "names.xlsx", ZipBytes(parts));
  const WorkbookModel m = LoadWorkbookFile(dir / "names.xlsx");
  ASSERT_EQ(m.sheets.size(), 2u);
  EXPECT_EQ(m.sheets[0].name, "Da" + kReplacement + "ta");
  EXPECT_EQ(m.sheets[1].name, "Lone" + kReplacement);
  bool named = false;
  for (const std::string& w : m.warnings) {
    EXPECT_TRUE(WellFormed(w)) << w;
    named = named || w.find("the sheet name Da" + kReplacement + "ta holds") != std::string::npos;
  }
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace qel
