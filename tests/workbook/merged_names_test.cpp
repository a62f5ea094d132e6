// Two different texts that read as one in Windows-1252 ("Mat-α" and
// "Mat-β" both "Mat-?"): where the run looks names up (the model lines and
// the database block) the read stops with a box naming both cells and the
// mend; elsewhere the read's warning names both cells and both texts whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link_fixture.h"
#include "numerics/vb_text.h"
#include "workbook/workbook_file.h"
#include "workbook/workbook_link.h"

namespace qel {
namespace {

using test::CaseSheet;
using test::LinkFixture;
using test::TempFolder;
using test::WriteXlsx;

const std::string kAlpha = "\xCE\xB1";  // U+03B1
const std::string kBeta = "\xCE\xB2";   // U+03B2

std::string MergedWarnings(const WorkbookModel& m) {
  std::string found;
  for (const std::string& w : m.warnings)
    if (w.find("hold different texts") != std::string::npos) found += w + "\n";
  return found;
}

TEST(MergedNames, TextsTheRunLooksUpThatReadAsOneStopTheReadWithABoxNamingBoth) {
  struct Text2 {
    int row, column;
    std::string text;
  };
  const struct {
    const char* name;
    std::vector<Text2> texts;  // written over the case sheet
    const char* cells;         // named in the box; nullptr: no box, the run goes on
    const char* warnedCells;   // named in the read's warning; nullptr: none
  } cases[] = {
      {"a model line's material and a database row", {{3, 2, "Mat-" + kAlpha}, {7, 14, "Mat-" + kBeta}},
       "cells B3 and N7 of sheet Case", "cells B3 and N7 of sheet Case"},
      {"two model lines", {{3, 2, "Mat-" + kAlpha}, {4, 2, " Mat-" + kBeta}}, "cells B3 and B4 of sheet Case",
       "cells B3 and B4 of sheet Case"},
      {"two database rows, letter case aside", {{7, 14, "gas " + kAlpha}, {9, 14, "GAS " + kBeta}},
       "cells N7 and N9 of sheet Case", "cells N7 and N9 of sheet Case"},
      {"the same name twice", {{3, 2, "Mat-" + kAlpha}, {7, 14, "Mat-" + kAlpha}}, nullptr, nullptr},
      {"the same name in other letter case", {{3, 2, "mat-" + kAlpha}, {7, 14, "MAT-" + kAlpha}}, nullptr, nullptr},
      {"names that differ in characters the code page holds", {{3, 2, "Mat-" + kAlpha}, {4, 2, "Mat-\xC3\xA9"}},
       nullptr, nullptr},
      {"the same name with an accented letter in other case",
       {{3, 2, "B\xC3\xA9-" + kAlpha}, {7, 14, "B\xC3\x89-" + kAlpha}}, nullptr, nullptr},
      {"outside the blocks", {{20, 1, "Mat-" + kAlpha}, {21, 1, "Mat-" + kBeta}}, nullptr,
       "cells A20 and A21 of sheet Case"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::FixtureSheet sheet = CaseSheet(3);
    for (const Text2& t : c.texts) sheet.text(t.row, t.column, t.text);
    TempFolder dir;
    const auto file = dir / "case.xlsx";
    WriteXlsx(file, {sheet});

    const WorkbookModel m = LoadWorkbookFile(file);
    if (c.warnedCells != nullptr) {
      EXPECT_EQ(MergedWarnings(m), "the workbook " + file.string() + ": " + c.warnedCells +
                                       " hold different texts, \"" + c.texts[0].text + "\" (U+03B1) and \"" +
                                       c.texts[1].text + "\" (U+03B2), that both read \"" +
                                       FromCp1252(ToCp1252(c.texts[1].text)) +
                                       "\" in Windows-1252: the engine takes each such pair for one text\n");
    } else {
      EXPECT_EQ(MergedWarnings(m), "");
    }

    LinkFixture f(file.string());
    if (c.cells != nullptr) f.port.answer(MsgAnswer::OK);
    CommExcel(f.cx);
    if (c.cells == nullptr) {
      EXPECT_TRUE(f.port.prompts.empty());
      EXPECT_EQ(f.driver.calls, 1);
      continue;
    }
    EXPECT_EQ(f.driver.calls, 0);
    ASSERT_EQ(f.port.prompts.size(), 1u);
    const std::string box = FromCp1252(f.port.prompts[0].prompt);
    EXPECT_EQ(box, "In \"case.xlsx\\Case\", the " + std::string(c.cells) + " hold different texts, \"" +
                       FromCp1252(ToCp1252(c.texts[0].text)) + "\" (U+03B1) and \"" +
                       FromCp1252(ToCp1252(c.texts[1].text)) + "\" (U+03B2), that both read \"" +
                       FromCp1252(ToCp1252(c.texts[1].text)) +
                       "\" in Windows-1252: the run looks materials, species and thrusters up by name and would "
                       "take the two for one.\rRename one of them so that they differ in characters Windows-1252 "
                       "holds: no computation is done.");
  }
}

}  // namespace
}  // namespace qel
