// The overlay's layout with a font of known measures (each character half
// its size in points wide, lines 1.5 times the size apart): title lines fit
// the frame in a smaller font down to the smallest size, then break at
// blanks; the legend starts below the last title line; nothing else moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "view/scene/overlay_layout.h"

namespace qel::view {
namespace {

constexpr double kSmallest = 7;

const OverlayMeasure kMeasure{[](const Text& t, double points) { return static_cast<double>(t.size()) * points / 2; },
                              [](double points) { return 1.5 * points; }};

OverlayItem TextItem(OverlayItem::Role role, Long x, Long y, Long fontSize, const Text& text) {
  OverlayItem item;
  item.text = text;
  item.fontSize = fontSize;
  item.x1 = item.x2 = x;
  item.y1 = item.y2 = y;
  item.role = role;
  return item;
}

OverlayItem Title(Long y, const Text& text) { return TextItem(OverlayItem::Role::TitleLine, 0, y, 10, text); }

OverlayItem LegendLabel(Long y, const Text& text) { return TextItem(OverlayItem::Role::Legend, 8, y, 7, text); }

OverlayItem LegendBox(Long y) {
  OverlayItem item;
  item.kind = OverlayItem::Kind::Box;
  item.x1 = 4, item.x2 = 8;
  item.y1 = item.y2 = y;
  item.role = OverlayItem::Role::Legend;
  return item;
}

// The three title lines as the view makes them, the legend's top label and
// box and its bottom label, and a text at a scene point.
std::vector<OverlayItem> Overlay(const Text& a, const Text& b, const Text& c) {
  OverlayItem point;
  point.text = "X ";
  point.x1 = point.x2 = 90;
  point.y1 = point.y2 = 10;
  return {Title(3, a), Title(23, b), Title(43, c), LegendBox(28), LegendLabel(21, "9.9"), LegendLabel(269, "0."),
          point};
}

struct Row {
  Long top, bottom;
};

// The rows each shown text covers.
Row RowsOf(const ShownOverlayItem& s) {
  return {s.item.y1, s.item.y1 + static_cast<Long>(kMeasure.lineHeight(s.points)) - 1};
}

Text Joined(const std::vector<ShownOverlayItem>& shown) {
  Text all;
  for (const ShownOverlayItem& s : shown)
    if (s.item.role == OverlayItem::Role::TitleLine && !s.item.text.empty())
      all += (all.empty() ? "" : " ") + s.item.text;
  return all;
}

TEST(OverlayLayout, TitleLinesStayWholeAboveTheLegendAtTheSmallestSizeOrMore) {
  const Text longLine = "   QelOmbix  M  Sputtering (m/s) Scale 0. -> 20.54E-12 Process: With shadow";  // 75 characters
  const Text word40(40, 'W');
  struct Case {
    const char* what;
    Text lines[3];
    double frameWidth;
    std::size_t titleItems;  // title lines shown, broken ones counted per piece
    double points;           // the first line's size
    Long legendTop;          // the legend's top label
  };
  const Case cases[] = {
      {"one short line", {"   Erosion", "", ""}, 800, 3, 10, 21},
      {"two lines", {"   Density", "Average in the volume", ""}, 800, 3, 10, 23 + 15},
      {"three lines", {"   Density", "Average", "Phase shift"}, 800, 3, 10, 43 + 15},
      {"unknown frame width", {longLine, "", ""}, 0, 3, 10, 21},
      // 375 pixels at size 10 in a room of 319: aimed at 98 % of it.
      {"a long line shrunk", {longLine, "", ""}, 320, 3, 10 * 319.0 / 375 * 0.98, 21},
      // 262.5 pixels at size 7 in a room of 199: two lines, at rows 3 and
      // 14 (3 + 10.5 rounded up), down to 24.5; the legend from row 25.
      {"shrunk to the smallest size and broken", {longLine, "", ""}, 200, 2 + 2, kSmallest, 25},
      // 43 characters of 3.5 pixels in a room of 99: 28, then 15.
      {"a word wider than the frame", {"   " + word40, "", ""}, 100, 2 + 2, kSmallest, 25},
      // The second line at row 25, at the first one's size, down to 35.5.
      {"a broken line pushes the next one down", {longLine, "Average", ""}, 200, 2 + 2, kSmallest, 36},
  };
  for (const Case& c : cases) {
    const std::vector<OverlayItem> overlay = Overlay(c.lines[0], c.lines[1], c.lines[2]);
    const std::vector<ShownOverlayItem> shown = LayOutOverlay(overlay, c.frameWidth, kSmallest, kMeasure);
    std::vector<ShownOverlayItem> titles, legend;
    for (const ShownOverlayItem& s : shown) {
      if (s.item.role == OverlayItem::Role::TitleLine) titles.push_back(s);
      if (s.item.role == OverlayItem::Role::Legend) legend.push_back(s);
    }
    ASSERT_EQ(titles.size(), c.titleItems) << c.what;
    EXPECT_NEAR(titles[0].points, c.points, 1e-9) << c.what;
    ASSERT_EQ(legend.size(), 3u) << c.what;
    EXPECT_EQ(legend[1].item.y1, c.legendTop) << c.what;
    // The whole legend moves as one: the top box stays 7 rows under its label.
    EXPECT_EQ(legend[0].item.y1, legend[1].item.y1 + 7) << c.what;
    EXPECT_EQ(legend[0].item.y2, legend[0].item.y1) << c.what;
    EXPECT_EQ(legend[2].item.y1 - legend[1].item.y1, 269 - 21) << c.what;
    // Every word is shown, in order; within the frame when it is known; no
    // line below the smallest size; no two lines on one row; all above the
    // legend's top label.
    Text words;
    for (int k = 0; k < 3; ++k)
      if (!c.lines[k].empty()) words += (words.empty() ? "" : " ") + c.lines[k];
    const auto squeeze = [](Text t) {
      t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
      return t;
    };
    EXPECT_EQ(squeeze(Joined(shown)), squeeze(words)) << c.what;
    Long lastBottom = -1;
    for (const ShownOverlayItem& t : titles) {
      if (t.item.text.empty()) continue;
      EXPECT_GE(t.points, kSmallest) << c.what;
      if (c.frameWidth > 0) {
        EXPECT_LE(kMeasure.width(t.item.text, t.points), c.frameWidth - 1) << c.what;
      }
      const Row rows = RowsOf(t);
      EXPECT_GT(rows.top, lastBottom) << c.what << ": " << t.item.text;
      lastBottom = rows.bottom;
      EXPECT_LE(rows.bottom, legend[1].item.y1 - 1) << c.what << ": " << t.item.text;
    }
    // The text at a scene point stays where it is.
    EXPECT_EQ(shown.back().item.y1, 10) << c.what;
    EXPECT_EQ(shown.back().points, 10) << c.what;
  }
}

// With no legend (the modes that show none) the title lines are laid out
// alone; with no title line the legend keeps its place.
TEST(OverlayLayout, ALegendOrTitleAloneKeepsItsPlace) {
  const std::vector<OverlayItem> titles{Title(3, "   Density"), Title(23, "Average"), Title(43, "")};
  const auto shown = LayOutOverlay(titles, 800, kSmallest, kMeasure);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1].item.y1, 23);
  const std::vector<OverlayItem> legend{Title(3, ""), LegendBox(28), LegendLabel(21, "9.9")};
  const auto alone = LayOutOverlay(legend, 800, kSmallest, kMeasure);
  EXPECT_EQ(alone[2].item.y1, 21);
}

TEST(OverlayLayout, BreaksAtBlanksIntoPiecesThatFit) {
  const auto chars = [](const Text& t) { return static_cast<double>(t.size()); };
  struct Case {
    Text text;
    double room;
    std::vector<Text> pieces;
  };
  const Case cases[] = {
      {"ab cd ef", 8, {"ab cd ef"}},
      {"ab cd ef", 5, {"ab cd", "ef"}},
      {"ab cd ef", 4, {"ab", "cd", "ef"}},
      {"   ab  cd   ef", 7, {"   ab", "cd   ef"}},  // the leading blanks stay, a break's blanks go
      {"abcdefgh ij", 3, {"abc", "def", "gh", "ij"}},
      {"ab ", 2, {"ab"}},
      // Leading blanks wider than the room: the first piece still holds
      // ink, never blanks alone.
      {"  abc de", 1, {"  a", "b", "c", "d", "e"}},
      {"  abc de", 3, {"  a", "bc", "de"}},
      {"   Density", 2, {"   D", "en", "si", "ty"}},
      // A number ending in its point keeps its unit; a word ending in a
      // point is no number.
      {"ab 0. cd", 6, {"ab", "0. cd"}},
      {"ab x. cd", 6, {"ab x.", "cd"}},
      {"i.e. 74. \xB5m/h", 10, {"i.e.", "74. \xB5m/h"}},
  };
  for (const Case& c : cases) EXPECT_EQ(BreakAtBlanks(c.text, c.room, chars), c.pieces) << c.text << " " << c.room;
}

// The title's lines are shown at one size: the one the widest needs, for
// the lines that would fit larger too; lines of no text pass as they are.
TEST(OverlayLayout, TheTitlesLinesShareOneSize) {
  const Text longLine = "   QelOmbix  M  Sputtering (m/s) Scale 0. -> 20.54E-12 Process: With shadow";  // 75 characters
  const Text mid(60, 'M'), wide(70, 'M');
  struct Case {
    const char* what;
    Text lines[3];
    double frameWidth;
    double points;  // every title piece's size
  };
  const Case cases[] = {
      {"all fit", {"   Density", "Average", "Phase"}, 800, 10},
      // The first line needs 10 * 319 / 375 * 0.98; the others follow it.
      {"the first shrunk", {longLine, "Average", "Phase"}, 320, 10 * 319.0 / 375 * 0.98},
      // The last line alone is too wide (300 pixels in 279): all shrink.
      {"the last shrunk", {"   Density", "", mid}, 280, 10 * 279.0 / 300 * 0.98},
      // Two shrunk by different factors: the smaller size for all.
      {"two shrunk", {longLine, wide, "Phase"}, 320, 10 * 319.0 / 375 * 0.98},
      // Down to the smallest size, where the long line breaks.
      {"shrunk to the smallest", {longLine, "Average", mid}, 200, kSmallest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto shown = LayOutOverlay(Overlay(c.lines[0], c.lines[1], c.lines[2]), c.frameWidth, kSmallest, kMeasure);
    int titles = 0;
    for (const ShownOverlayItem& s : shown) {
      if (s.item.role != OverlayItem::Role::TitleLine) continue;
      ++titles;
      if (s.item.text.empty()) continue;
      EXPECT_NEAR(s.points, c.points, 1e-9) << s.item.text;
      EXPECT_LE(static_cast<double>(s.item.x1) + kMeasure.width(s.item.text, s.points), c.frameWidth - 1)
          << s.item.text;
    }
    EXPECT_GE(titles, 3);
  }
}

// A broken title line's further pieces start where its text starts, and
// one blank in when the line starts with no blank: at the frame's very edge
// a glyph's overhang is cut. At size 7 a blank is 3.5 pixels wide.
TEST(OverlayLayout, TheFurtherPiecesOfABrokenLineStartWhereItsTextStarts) {
  struct Case {
    Text line;
    Long indent;
  };
  const Case cases[] = {
      {"Average integral density (m-2)", 4},
      {"   Average integral density (m-2)", 11},
      {"\xA0\xA0" "Average integral density (m-2)", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto shown = LayOutOverlay({Title(3, c.line)}, 60, kSmallest, kMeasure);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].item.x1, 0);
    for (std::size_t k = 1; k < shown.size(); ++k) {
      EXPECT_EQ(shown[k].item.x1, c.indent) << shown[k].item.text;
      EXPECT_EQ(shown[k].item.x2, c.indent) << shown[k].item.text;
    }
  }
}

// A line that starts with blanks, in a view so narrow that they alone fill
// it: no piece is empty, and every character is shown.
TEST(OverlayLayout, ALineLedByBlanksInAVeryNarrowViewGivesNoEmptyPiece) {
  for (const double frameWidth : {2.0, 6.0, 12.0, 20.0}) {
    SCOPED_TRACE(frameWidth);
    const Text line = "  Density (m-3) Scale";
    const auto shown = LayOutOverlay({Title(3, line)}, frameWidth, kSmallest, kMeasure);
    ASSERT_FALSE(shown.empty());
    Text all;
    for (const ShownOverlayItem& s : shown) {
      EXPECT_FALSE(s.item.text.empty()) << "at row " << s.item.y1;
      all += s.item.text;
    }
    all.erase(std::remove(all.begin(), all.end(), ' '), all.end());
    EXPECT_EQ(all, "Density(m-3)Scale");
  }
}

// A text's words: what stands between blanks, plain or no-break.
std::vector<Text> WordsOf(const Text& t) {
  std::vector<Text> words;
  Text word;
  for (char c : t) {
    if (c == ' ' || c == '\xA0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// As the volume report writes its text: every blank a no-break space.
Text NoBreak(Text t) {
  std::replace(t.begin(), t.end(), ' ', '\xA0');
  return t;
}

// The title lines of the demo's density plot with its volume report (the
// view's own first line ahead of the report's, in plain blanks), and of a
// sputtering plot with its rate in micrometres an hour, broken in frames
// from wide to narrow: every number and every unit whole, a unit on the
// line of its number, each piece within the frame, the further pieces of a
// line where its text starts.
TEST(OverlayLayout, TheVolumeReportBreaksBetweenWholeNumbersAtEveryWidth) {
  const Text indent(10, ' ');
  const Text density[3] = {
      "   QelOmbix  M  Density (m-3) Scale  0.  ->  188.E+12  " +
          NoBreak(" Average #PlumeColumn = 69.36E+12 @  27.95 m\xB2"),
      NoBreak(indent + " Average in the volume, max min    K1(rd.Hz) =  176.5E+06 245.0E+06 145.3E+06 K2(rd.Hz3) = "
                       " 901.E+21 1.808E+24 537.6E+21"),
      NoBreak(indent + " Phase shift for Freq=10GHz  1.011 deg  (max  1.404 deg ).              Average  "
                       "integral(density.dl)  208.1E+12 (m-2)"),
  };
  const Text sputtering[3] = {
      "   QelOmbix  M  Sputtering (m/s) Scale  0.  ->  20.54E-12    (Average/Rotations  R  1.21E-12 to  20.5E-12 "
      "i.e.  74. \xB5m/h )  Process: With shadow",
      "", ""};
  const std::vector<Text> units = {"m\xB2", "deg", "(m-2)", "\xB5m/h"};
  struct Case {
    const Text* lines;
    double frameWidth;
    std::size_t pieces;  // title pieces shown, the empty lines counted
  };
  const Case cases[] = {
      {density, 900, 3},    {density, 440, 5},    {density, 400, 5},    {density, 300, 6},
      {density, 240, 7},    {density, 200, 8},    {density, 160, 11},   {sputtering, 900, 3},
      {sputtering, 300, 4}, {sputtering, 200, 5}, {sputtering, 160, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0].substr(17, 10) + " in " + std::to_string(static_cast<int>(c.frameWidth)));
    const std::vector<OverlayItem> overlay = Overlay(c.lines[0], c.lines[1], c.lines[2]);
    const std::vector<ShownOverlayItem> shown = LayOutOverlay(overlay, c.frameWidth, kSmallest, kMeasure);
    std::vector<ShownOverlayItem> titles;
    for (const ShownOverlayItem& s : shown)
      if (s.item.role == OverlayItem::Role::TitleLine) titles.push_back(s);
    EXPECT_EQ(titles.size(), c.pieces);
    std::vector<Text> words, shownWords;
    for (int k = 0; k < 3; ++k)
      for (const Text& w : WordsOf(c.lines[k])) words.push_back(w);
    // A line's first piece stands at the frame's edge, its further pieces
    // where its text starts (a blank in at least), from their first ink,
    // none from a unit.
    int line = -1;
    Long lineIndent = 0;
    for (const ShownOverlayItem& p : titles) {
      const Text& text = p.item.text;
      if (p.item.x1 == 0) {
        ASSERT_LT(++line, 3);
        EXPECT_EQ(text.empty(), c.lines[line].empty());
        const std::size_t ink = std::min(text.find_first_not_of(" \xA0"), text.size());
        lineIndent = static_cast<Long>(std::ceil(kMeasure.width(ink == 0 ? " " : text.substr(0, ink), p.points)));
      } else {
        EXPECT_EQ(p.item.x1, lineIndent) << text;
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.front(), ' ') << text;
        EXPECT_NE(text.front(), '\xA0') << text;
        EXPECT_EQ(std::count(units.begin(), units.end(), WordsOf(text).front()), 0) << text;
      }
      EXPECT_LE(static_cast<double>(p.item.x1) + kMeasure.width(text, p.points), c.frameWidth - 1) << text;
      for (const Text& w : WordsOf(text)) shownWords.push_back(w);
    }
    EXPECT_EQ(line, 2);
    // No word cut: the words shown are the lines' words, in order.
    EXPECT_EQ(shownWords, words);
  }
}

}  // namespace
}  // namespace qel::view
