// What a person reads when the demo workbook is altered: a line that cannot
// be built, a misspelt material. The workbook is a copy of the demo, changed
// and written again, read through the link into the driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/demo_runner.h"
#include "app/driver_adapter.h"
#include "engine/core/cell_counts.h"
#include "engine/core/cell_fields.h"
#include "engine/driver/driver_rig.h"
#include "numerics/warning_log.h"
#include "workbook/altered_copy.h"
#include "workbook/link_fixture.h"
#include "workbook/workbook_link.h"

namespace qel::test {
namespace {

// A fresh folder holding an altered copy of the demo workbook.
std::filesystem::path AlteredDemoFolder(const std::function<void(WorkbookModel&)>& alter) {
  const std::filesystem::path folder = FreshFolder("qel_demo_messages");
  WriteAlteredCopy(QEL_DEMO_WORKBOOK, folder / "demo.xlsx", alter);
  return folder;
}

class AlteredDemo : public DemoRunner {
 public:
  explicit AlteredDemo(const std::function<void(WorkbookModel&)>& alter)
      : DemoRunner(AlteredDemoFolder(alter), "demo.xlsx") {}

  std::string Trace() const {
    std::ifstream in(folder / "QelTraceResults.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// Sums of a field's magnitudes over the cells of primitive p.
double FieldSum(const CellTable& t, Long p, int field) {
  const CellCounts n = ReadCellCounts(t, p);
  double sum = 0;
  for (Long i = 1; i <= n.nx; ++i)
    for (Long j = 1; j <= n.ny; ++j) sum += std::abs(t(p, i, j, field));
  return sum;
}

// A box about a model line names it first, by its number and primitive; the
// abort prompt after it stays the question it is.
TEST(DemoMessages, ABoxAboutAModelLineNamesTheLine) {
  const struct {
    const char* text;  // the demo's line 4, on row 7
    const char* box;
  } cases[] = {
      {"BusMinusY rect 1.8 2.4 cells 4 6 R Q 90",
       "line 4 (BusMinusY): r q 90 PB at:Error Rotation with no correct axis name in imput data : r q 90 axe Y taken "
       "by default"},
      {"BusMinusY rect 1.8 2.4 cells 4 6 R X 90 T 0 -0.9",
       "line 4 (BusMinusY): Input data in Excel sheet not correct: line ==>0 -0.9<== !   Please read user manual   "},
  };
  for (const auto& c : cases) {
    AlteredDemo d([&](WorkbookModel& m) {
      ASSERT_EQ(CellTextAt(m, 7, 3).rfind("BusMinusY rect", 0), 0u);
      PutText(m, 7, 3, c.text);
    });
    d.link.port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
    d.Compute(13);
    ASSERT_EQ(d.link.port.prompts.size(), 2u) << c.text;
    EXPECT_EQ(d.link.port.prompts[0].prompt, c.box);
    EXPECT_EQ(d.link.port.prompts[1].prompt, kAbortPromptText);
    EXPECT_EQ(d.view.calls.size(), 4u) << c.text;  // the run went on to the view
  }
}

// A misspelt material: one box naming the line, its primitive and the
// material; the line's heat flux, forces and sputtering are not computed and
// nothing else asks; the trace file says which line was skipped. Its plume
// and the other lines are computed as ever.
TEST(DemoMessages, AMisspeltMaterialGivesOneBoxAndTheLineIsSkipped) {
  const struct {
    Long line;
    const char* material;  // the cell on the line's row, column B
    const char* name;
    const char* missing;
  } cases[] = {
      {10, "SiO2|Agg", "Radiator", "Agg"},  // the second of two
      {7, "SiO3", "WingPlusY", "SiO3"},     // the turning wing
  };
  AlteredDemo plain([](WorkbookModel&) {});
  plain.link.port.answer(MsgAnswer::OK);  // plot 95's note on the recto sides
  plain.Compute(95);
  const CellTable& pt = plain.run.model.cellTable;
  for (const auto& c : cases) {
    for (double plot : {19.0, 95.0, 23.0}) {
      SCOPED_TRACE(std::string(c.name) + " plot " + std::to_string(plot));
      AlteredDemo d([&](WorkbookModel& m) { PutText(m, 3 + c.line, 2, c.material); });
      if (plot == 95) d.link.port.answer(MsgAnswer::OK);
      d.link.port.answer(MsgAnswer::OK);
      d.Compute(plot);
      std::vector<Text> boxes = d.link.port.boxTexts();
      if (plot == 95) boxes.erase(boxes.begin());
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], "line " + std::to_string(c.line) + " (" + c.name +
                              "): Database wrong: material not found. Note in case of 2 materials, please separate "
                              "with a pipe | " +
                              c.missing + "\rThe material-dependent values of this line are not computed.");
      EXPECT_EQ(d.link.port.prompts.back().icon, MsgIcon::Critical);
      EXPECT_TRUE(d.link.port.warnings.empty());

      const std::string trace = d.Trace();
      const std::string note = " Note: line " + std::to_string(c.line) + " (" + c.name +
                               ") skipped: material not found in the database: " + c.missing +
                               "; its heat flux, forces and sputtering are not computed\r\n";
      EXPECT_EQ(trace.find("\r\n" + note), trace.find("\r\n")) << trace;  // right under the run's line

      const CellTable& t = d.run.model.cellTable;
      EXPECT_GT(FieldSum(t, c.line, cellfield::Current), 0);
      for (int f : {cellfield::HeatFlux, cellfield::Sputtering, cellfield::Force})
        EXPECT_EQ(FieldSum(t, c.line, f), 0) << f;
      const Long other = c.line == 10 ? 7 : 10;
      if (plot == 95) {
        EXPECT_EQ(FieldSum(t, other, cellfield::Sputtering), FieldSum(pt, other, cellfield::Sputtering));
        EXPECT_GT(FieldSum(t, other, cellfield::Sputtering), 0);
      }
      EXPECT_GT(FieldSum(t, other, cellfield::HeatFlux), 0);
    }
  }
}

constexpr const char* kAreasNotFinite = " gives cell areas that are not finite: a cell holds at most 3.402823E+38";

// The result file of a run whose name holds part, as bytes ("" unless one).
std::string ResultFile(const AlteredDemo& d, const std::string& part) {
  const std::vector<std::string> names = d.Files(part);
  if (names.size() != 1) return std::string();
  std::ifstream in(d.folder / names[0], std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The line of a result file that begins with start ("" when none).
std::string LineStarting(const std::string& file, const std::string& start) {
  const std::size_t at = file.find("\r\n" + start);
  if (at == std::string::npos) return std::string();
  return file.substr(at + 2, file.find("\r\n", at + 2) - at - 2);
}

// The bytes of every file the run wrote into the demo's folder, the
// workbook aside, one after the other.
std::string EveryResultFile(const AlteredDemo& d) {
  std::string all;
  for (const auto& e : std::filesystem::directory_iterator(d.folder)) {
    if (e.path().filename() == "demo.xlsx" || e.path().extension() == ".qellock") continue;
    std::ifstream in(e.path(), std::ios::binary);
    all += std::string(std::istreambuf_iterator<char>(in), {});
  }
  return all;
}

// A model line with a word where a number is read (a misspelt keyword, a
// number that is none or that no cell holds), or with sizes each a Single
// whose cells are not (an area of two of them): one box that quotes the line
// as written and names the word or what is not finite; the line is not
// built, the model summary of the result file says so, and no number of the
// result files is infinite.
TEST(DemoMessages, AWordOrASizeNoCellHoldsIsNamedAndTheLineNotBuilt) {
  const struct {
    Long line;         // on row line + 3
    const char* name;  // its primitive
    const char* material;
    const char* text;
    const char* box;  // after the line's name and its quoted text
  } cases[] = {
      {4, "BusMinusY", "SiO2", "BusMinusY rect 1.8 2.4 cels 4 6 R X 90",
       ": the word \"cels\" is not understood where the cell counts are read"},
      {4, "BusMinusY", "SiO2", "BusMinusY rect nan 2.4 cells 4 6 R X 90", " gives \"nan\", which is not a number"},
      {4, "BusMinusY", "SiO2", "BusMinusY rect 1e308 1e308 cells 4 6 R X 90",
       " gives \"1e308\", which is too large a number: a cell holds at most 3.402823E+38"},
      {4, "BusMinusY", "SiO2", "BusMinusY rect 1e30 1e30 cells 4 6 R X 90", kAreasNotFinite},
      {4, "BusMinusY", "SiO2", "BusMinusY rect 1e20 1e20 cells 4 6 R X 90", kAreasNotFinite},
      {4, "BusMinusY", "SiO2", "BusMinusY par 1e30 0.15 1 cells 4 6 R X 90", kAreasNotFinite},
      {4, "BusMinusY", "SiO2", "BusMinusY rect2sides -1e30 1e30 -1e30 1e30 1 1 0 cells 4 6 R X 90", kAreasNotFinite},
      // The first line of the model is marked as any other.
      {1, "BusPlusX", "Kapton", "BusPlusX rect 2.4 1.8 cels 6 4 R Y 90 T 0.9 0 0",
       ": the word \"cels\" is not understood where the cell counts are read"},
  };
  // A zone of the summary's row: the text, then blanks to 14 characters.
  const auto zone = [](const std::string& text) { return text + std::string(14 - text.size(), ' '); };
  for (const auto& c : cases) {
    AlteredDemo d([&](WorkbookModel& m) {
      ASSERT_EQ(CellTextAt(m, c.line + 3, 3).rfind(std::string(c.name) + " rect", 0), 0u);
      PutText(m, c.line + 3, 3, c.text);
    });
    d.link.port.answer(MsgAnswer::OK);
    d.Compute(13);
    ASSERT_EQ(d.link.port.prompts.size(), 1u) << c.text;
    EXPECT_EQ(d.link.port.prompts[0].prompt,
              "line " + std::to_string(c.line) + " (" + c.name + "): \"" + c.text + "\"" + c.box);
    EXPECT_EQ(d.link.port.prompts[0].title, "Model line not built");
    EXPECT_TRUE(d.link.port.warnings.empty()) << c.text;

    const std::string plot = ResultFile(d, "plot13");
    ASSERT_FALSE(plot.empty()) << c.text;
    const std::string nbsp = "\xA0";
    std::string spec = c.text;
    for (std::size_t b = spec.find(' '); b != std::string::npos; b = spec.find(' ', b)) spec.replace(b, 1, nbsp);
    const std::string head = zone(" " + std::to_string(c.line)) + zone(c.name) + zone(c.material) + spec;
    const std::string mark = "(not" + nbsp + "built)";
    const std::string row = LineStarting(plot, head);
    ASSERT_GT(row.size(), head.size() + mark.size()) << c.text;
    EXPECT_EQ(row.substr(row.size() - mark.size()), mark) << row;
    EXPECT_EQ(row.find_first_not_of(' ', head.size()), row.size() - mark.size()) << row;
    // The lines built are listed as ever.
    EXPECT_EQ(LineStarting(plot, " 3            BusPlusY").find("built"), std::string::npos);
    const std::string files = EveryResultFile(d);
    EXPECT_EQ(files.find("Inf"), std::string::npos) << c.text;
    EXPECT_EQ(files.find("NaN"), std::string::npos) << c.text;
  }
}

// Every primitive type in place of a bus face (the thruster in place of the
// thruster), with sizes each a Single whose cells are not, through plots of
// the plume, the turning wing's sputtering and the redeposition: the line is
// named first and not built, and no result file holds a number that is not
// finite. A bus face's line gives the one box; the thruster's is followed by
// the boxes of a run without its thruster, as when the sizing pass refuses it.
TEST(DemoMessages, EveryTypeWithCellsNoSingleHoldsIsNamedAndNoResultIsInfinite) {
  const struct {
    Long row;  // the line's row: line 4 or the thruster's line 11
    const char* text;
  } lines[] = {
      {7, "BusMinusY rectfree -3e38 3e38 0 1 cells 1 2"},
      {7, "BusMinusY rectOriented 0 0 0 1e30 0 0 1e30 1e30 0 0 1e30 0 cells 3 2"},
      {7, "BusMinusY rect2sides -1e30 1e30 -1e30 1e30 1.2 1.1 0.1 cells 4 6"},
      {7, "BusMinusY con 1e30 1e30 1 cells 6 3"},
      {7, "BusMinusY con2 1e30 1e30 1 20 cells 6 3"},
      {7, "BusMinusY disc 1e20 0.5 1 cells 6 3"},
      {7, "BusMinusY sph 1e20 2e20 1 cells 6 4"},
      {7, "BusMinusY elli 1e30 1.5 1 2 cells 6 4"},
      {7, "BusMinusY cyl 1e20 1e20 1 cells 6 3"},
      {7, "BusMinusY cylellipse 1e20 1e20 1 0.5 cells 6 3"},
      {7, "BusMinusY cylshape 1e20 1e20 0.5 cells 8 3"},
      {7, "BusMinusY cylscreenb 1e20 1e20 0.5 cells 8 3"},
      {7, "BusMinusY cylshape44 1e20 1e20 0.5 cells 10 3"},
      {7, "BusMinusY cylshape4b 1e20 1e20 0.5 cells 7 3"},
      {7, "BusMinusY cylshapeX6b 1e20 1e20 0.5 -1 0 1 2 3 4 5 cells 14 3"},
      {7, "BusMinusY rect 3e38 1 cells 1 1 T 3e38 0 0"},
      {14, "Hall thr 1e30 0.2 cells 4 2 R X -140 T 0 0.6 -1.3"},
  };
  const auto boxesOf = [](Long row, const char* text, double plot) {
    AlteredDemo d([&](WorkbookModel& m) { PutText(m, row, 3, text); });
    d.link.port.answerRepeatedly(MsgAnswer::OK);
    d.Compute(plot);
    std::vector<Text> boxes = d.link.port.boxTexts();
    if (plot == 95) boxes.erase(boxes.begin());  // the note on the recto sides
    EXPECT_FALSE(d.run.model.lineCells[static_cast<std::size_t>(row - 3)].built);
    const std::string files = EveryResultFile(d);
    EXPECT_EQ(files.find("Inf"), std::string::npos);
    EXPECT_EQ(files.find("NaN"), std::string::npos);
    return boxes;
  };
  for (const auto& line : lines) {
    for (double plot : {13.0, 19.0, 95.0}) {
      SCOPED_TRACE(std::string(line.text) + " plot " + std::to_string(plot));
      const std::vector<Text> boxes = boxesOf(line.row, line.text, plot);
      ASSERT_FALSE(boxes.empty());
      const std::string name = line.row == 7 ? "line 4 (BusMinusY): \"" : "line 11 (Hall): \"";
      EXPECT_EQ(boxes[0].rfind(name + line.text + "\" gives cell ", 0), 0u) << boxes[0];
      if (line.row == 7) {
        EXPECT_EQ(boxes.size(), 1u);
        continue;
      }
      std::vector<Text> refused = boxesOf(line.row, "Hall thr nan 0.2 cells 4 2 R X -140 T 0 0.6 -1.3", plot);
      ASSERT_FALSE(refused.empty());
      EXPECT_EQ(std::vector<Text>(boxes.begin() + 1, boxes.end()),
                std::vector<Text>(refused.begin() + 1, refused.end()));
    }
  }
}

// The turning wing's line holds a term the geometry cannot read, which it
// meets again at every rotation step: each box shows once in the run (the
// full build's, then the step rotation's), and every step after only adds
// the same texts to the warning log with a leading "_".
TEST(DemoMessages, ABoxOfTheTurningLineShowsOncePerRun) {
  const std::string lead = "line 7 (WingPlusY): a r y 15 t 0 3.6 0 PB at:";
  const std::string term = " this specification of rotation translation is not allowed here. See Tavrin ";
  const std::string marking =
      "Automatic rotation specification not compliant , see user manual... Primitive a r y 15 t 0 3.6 0";
  const std::string small = "Automatic rotation specification not compliant";
  for (double plot : {19.0, 95.0}) {
    SCOPED_TRACE("plot " + std::to_string(plot));
    AlteredDemo d([&](WorkbookModel& m) { PutText(m, 10, 3, "WingPlusY rect 2 5 cells 8 16 A R Y 15 T 0 3.6 0"); });
    d.link.port.answerRepeatedly(MsgAnswer::OK);
    d.Compute(plot);
    std::vector<Text> boxes = d.link.port.boxTexts();
    if (plot == 95) boxes.erase(boxes.begin());  // the note on the recto sides
    const auto firstLine = [](const Text& t) { return t.substr(0, t.find("\r\n")); };
    const std::vector<Text> expected = {lead + "1" + term, lead + "5" + term, lead + marking,
                                        "line 7 (WingPlusY): " + small, "line 7 (WingPlusY): " + small + " "};
    ASSERT_EQ(boxes.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(firstLine(boxes[k]), expected[k]) << k;
    EXPECT_EQ(d.link.port.prompts.back().title, kPetiteErreurTitle);

    // The small-error routine logs what it shows; every repeat is logged with "_".
    const std::vector<Text>& log = d.link.port.warnings;
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], small);
    EXPECT_EQ(log[1], small + " ");
    const std::vector<Text> step = {"_" + lead + "1" + term, "_" + lead + "5" + term, "_" + lead + marking,
                                    "_" + small, "_" + small + " "};
    for (std::size_t k = 2; k < log.size(); ++k)
      EXPECT_NE(std::find(step.begin(), step.end(), log[k]), step.end()) << k << " " << log[k];
    // The turn's twelve steps: the first shows, the others log.
    EXPECT_GE(std::count(log.begin(), log.end(), step[2]), 11);
  }
}

}  // namespace
}  // namespace qel::test
