// The tables the result files are made of, case by case.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/driver/corner_table.h"
#include "engine/driver/primitive_parameters.h"
#include "engine/driver/quantity_listing.h"
#include "engine/driver/result_files_model.h"
#include "numerics/result_lines.h"
#include "engine/driver/summary_statistics.h"
#include "numerics/vb_error.h"
#include "numerics/warning_log.h"

namespace qel::test {
namespace {

class TextSink : public ResultSink {
 public:
  void write(const Text& bytes) override { text += bytes; }
  std::vector<Text> lines() const { return SplitResultLines(text); }
  Text text;
};

bool Contains(const Text& s, const Text& part) { return s.find(part) != Text::npos; }

TEST(PrimStatistics, StatisticsCellsAndTheSheetsOfATwoSheetRectangle) {
  ResultFilesModel m;
  m.run.SizeSummaryTables(4);
  const Long wing = ResultFilesModel::kWing;
  const PrimStats s = PrimStatistics(m.ctx, wing, cellfield::HeatFlux);
  // Heat flux 100 i + j over 2 x 4 cells of area -0.125.
  EXPECT_EQ(101, s.minimum);
  EXPECT_EQ(204, s.maximum);
  EXPECT_EQ(1220, s.sum);
  EXPECT_EQ(1, s.area);
  EXPECT_EQ(152.5, s.weighted);
  const CellTable& t = m.run.model.cellTable;
  EXPECT_EQ(101, t(wing, 0, 1, 22));
  EXPECT_EQ(204, t(wing, 0, 2, 22));
  EXPECT_EQ(1220, t(wing, 0, 3, 22));
  EXPECT_EQ(152.5, t(wing, 0, 4, 22));
  EXPECT_EQ(1372.5, m.run.results.primSumCheck(wing).toDouble());
  // Sheets k = 1..2 and 3..4.
  EXPECT_EQ(101, t(wing, 0, 5, 22));
  EXPECT_EQ(202, t(wing, 0, 6, 22));
  EXPECT_EQ(103, t(wing, 0, 7, 22));
  EXPECT_EQ(204, t(wing, 0, 8, 22));

  // Type codes 15.5 and 16 get no sheet values; the thruster counts its first cell only.
  for (float code : {15.5f, 16.0f}) {
    ResultFilesModel other;
    other.run.SizeSummaryTables(4);
    other.run.model.cellTable.set(wing, 0, 0, headerfield::TypeCode, code);
    PrimStatistics(other.ctx, wing, cellfield::HeatFlux);
    EXPECT_EQ(0, other.run.model.cellTable(wing, 0, 5, 22)) << code;
  }
  const PrimStats thr = PrimStatistics(m.ctx, ResultFilesModel::kThr, cellfield::Incidence);
  EXPECT_EQ(11, thr.sum);
  EXPECT_EQ(0.25, thr.area);
}

// The summary finds the statistics of the primitives it may read in
// parallel: the table, the stored minima, maxima, sums and sheet extremes and
// the sum checks are those PrimStatistics gives one primitive after the
// other; a primitive whose cell counts reach beyond the table still fails
// there, after the lines of the primitives before it.
TEST(SummaryTable, StatisticsFoundInParallelAreThoseOfThePlainOrder) {
  for (const bool beyond : {false, true}) {
    SCOPED_TRACE(beyond);
    for (int q : {cellfield::HeatFlux, cellfield::Incidence, cellfield::Force}) {
      SCOPED_TRACE(q);
      ResultFilesModel summed, plain;
      for (ResultFilesModel* m : {&summed, &plain}) {
        m->run.SizeSummaryTables(4);
        m->run.results.tableLastPrim = 3;
        m->run.results.summaryQuantity = q;
        if (beyond) m->run.model.cellTable.set(ResultFilesModel::kWing, 0, 0, headerfield::Nx, 50);
      }
      TextSink out;
      bool failed = false;
      try {
        SummaryTable(summed.ctx, out);
      } catch (const VbError&) {
        failed = true;
      }
      EXPECT_EQ(beyond, failed);
      for (Long p = 1; p <= 3; ++p) {
        if (p == ResultFilesModel::kThr && q > 10) continue;
        try {
          PrimStatistics(plain.ctx, p, q);
        } catch (const VbError&) {
          EXPECT_TRUE(beyond && p == ResultFilesModel::kWing);
        }
      }
      for (Long p = 1; p <= 3; ++p) {
        EXPECT_EQ(plain.run.results.primSumCheck(p).toDouble(), summed.run.results.primSumCheck(p).toDouble()) << p;
        for (Long k = 1; k <= 8; ++k)
          EXPECT_EQ(plain.run.model.cellTable(p, 0, k, q), summed.run.model.cellTable(p, 0, k, q)) << p << " " << k;
      }
      if (!beyond) {
        EXPECT_TRUE(Contains(out.text, "2Panel"));
      } else {
        EXPECT_FALSE(Contains(out.text, "3Wing"));
      }
    }
  }
}

TEST(SummaryTable, GroupedCollectionWritesNothingAndKeepsTheSums) {
  ResultFilesModel m;
  m.run.SizeSummaryTables(4);
  auto& r = m.run.results;
  r.tableLastPrim = 3;
  r.groupedCollection = 1;
  TextSink out;
  for (int q = 39; q <= 81; ++q) {
    r.summaryQuantity = q;
    SummaryTable(m.ctx, out);
  }
  EXPECT_EQ("", out.text);
  EXPECT_EQ(44, r.groupedCollection);
  EXPECT_NEAR(24e-6, r.primQuantitySums(ResultFilesModel::kPanel, 39).toDouble(), 1e-12);
  EXPECT_EQ(0, r.primQuantitySums(ResultFilesModel::kWing, 39).toDouble());  // all 0: still stored
  EXPECT_EQ(39, r.primQuantitySums(0, 39).toDouble());
}

// The material of a redeposition-kind quantity is its slot: quantities 90,
// 95 and 100 are the first model material whatever its name.
TEST(SummaryTable, RedepositionListFromTheMaterialSlot) {
  struct Case {
    int q;
    Text firstMaterial;  // model material 1
    bool listed;
    int boxes;
  };
  for (const Case& c :
       {Case{90, "Ag", true, 0}, Case{100, "Ag", true, 0}, Case{90, "Silver", true, 0}, Case{90, "", false, 2}}) {
    SCOPED_TRACE(c.q);
    ResultFilesModel m;
    m.Plot(95);
    m.run.SizeSummaryTables(4);
    m.run.materials.modelMatList(1) = c.firstMaterial;
    if (c.boxes > 0) m.port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
    auto& r = m.run.results;
    r.tableLastPrim = 3;
    r.summaryQuantity = c.q;
    TextSink out;
    SummaryTable(m.ctx, out);
    EXPECT_EQ(c.listed, Contains(out.text,
                                 "for\xA0the\xA0true\xA0"
                                 "AverageDeposition"))
        << out.text;
    EXPECT_EQ(static_cast<std::size_t>(c.boxes), m.port.prompts.size());
    if (c.boxes > 0) {
      EXPECT_EQ("Wrong thing in Synthetic table " + m.run.resultColumnNames(c.q), m.port.prompts[0].prompt);
    }
  }
}

TEST(SummaryTable, NoListBeyondTheRedepositionMemory) {
  ResultFilesModel m;
  m.Plot(90);
  m.run.SizeSummaryTables(4);
  m.run.rotation.redepStep.redim(Bounds{-1, 3}, Bounds{1, 2}, Bounds{0, 15}, Bounds{0, 2});  // primitives 0..2
  m.run.rotation.redepStep(2, 2, 1, ResultFilesModel::kPanel) = 1e-13f;
  auto& r = m.run.results;
  r.tableLastPrim = 3;
  r.summaryQuantity = 90;
  TextSink out;
  SummaryTable(m.ctx, out);
  const auto lines = out.lines();
  ASSERT_EQ(8u, lines.size());
  EXPECT_TRUE(Contains(lines[3], "Panel") && Contains(lines[3], "AverageDeposition"));
  EXPECT_TRUE(Contains(lines[5], "Wing") && !Contains(lines[5], "Ag"));
  EXPECT_TRUE(Contains(lines[6], "NOTE"));
  EXPECT_EQ("", lines[7]);
}

// A step at which the panel received nothing has no extremes: its list
// shows 0 and 0 there, as for extremes of 0, and the other steps as stored.
TEST(SummaryTable, AStepWithoutExtremesListsZeros) {
  Text shown[2];
  for (int n = 0; n < 2; ++n) {
    ResultFilesModel m;
    m.Plot(90);
    m.run.SizeSummaryTables(4);
    const float mark = n == 0 ? NoRedepExtreme() : 0.0f;
    m.run.rotation.redepStep(1, 1, 1, ResultFilesModel::kPanel) = mark;
    m.run.rotation.redepStep(1, 2, 1, ResultFilesModel::kPanel) = mark;
    auto& r = m.run.results;
    r.tableLastPrim = 3;
    r.summaryQuantity = 90;
    TextSink out;
    SummaryTable(m.ctx, out);
    for (const Text& line : out.lines())
      if (Contains(line, "Panel")) shown[n] = line;
  }
  EXPECT_TRUE(Contains(shown[0], "AverageDeposition")) << shown[0];
  EXPECT_EQ(shown[1], shown[0]);
  EXPECT_FALSE(Contains(shown[0], "nan") || Contains(shown[0], "NaN") || Contains(shown[0], "E+31")) << shown[0];
}

TEST(QuantityListing, AxisUnitTexts) {
  EXPECT_EQ("(m)", AxisUnitText(1));
  EXPECT_EQ("(deg)", AxisUnitText(2));
  EXPECT_EQ("Ray(m)", AxisUnitText(3));
  EXPECT_EQ("RayProj(m)", AxisUnitText(4));
  EXPECT_EQ("m", AxisUnitText(7));
  EXPECT_EQ("m", AxisUnitText(1.5));
}

TEST(QuantityListing, CoordinatesOfTheRowsAndColumns) {
  ResultFilesModel m;
  m.run.SizeSummaryTables(4);
  auto& r = m.run.results;
  r.tableLastPrim = 3;
  r.summaryQuantity = cellfield::Incidence;
  const Long panel = ResultFilesModel::kPanel;
  // A rectangle from -0.5 by 0.25 along X and from -1 by 0.5 along Y.
  m.Header(panel, 0.25f, 0.5f, -0.5f, -1, 1, 2);
  m.run.model.cellTable.set(panel, 0, 0, headerfield::Ny, 3);
  m.run.model.cellTable.set(panel, 1, 3, cellfield::Incidence, 13);
  TextSink out;
  QuantityListing(m.ctx, out);
  const auto lines = out.lines();
  auto at = [&](const Text& name) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (Contains(lines[i], name)) return i;
    return lines.size();
  };
  const std::size_t p = at("2Panel");
  ASSERT_LT(p + 4, lines.size());
  EXPECT_EQ(" \xA0 (m)\\(deg)   -1.           -0.5          0.           ", lines[p + 2]);
  EXPECT_EQ(" 1   -0.5   11.              12.           13.          ", lines[p + 3]);
  EXPECT_EQ(" 2   -0.25   21.             22.           0.           ", lines[p + 4]);
  // The thruster: one row of one value, then the source point.
  const std::size_t t = at("1Thr");
  ASSERT_LT(t + 4, lines.size());
  EXPECT_EQ(" 1   0.   11. " + Text(14, ' '), lines[t + 3]);
  EXPECT_EQ(
      "\xA0Source\xA0Point\xA0of\xA0the\xA0Thruster's\xA0"
      "Exit\xA0plane",
      lines[t + 4]);
  // The wing's second sheet starts its column length anew; rows are measured along the cells.
  const std::size_t w = at("3Wing");
  EXPECT_EQ(" \xA0 (m)\\(deg)   0.            0.25          0.            0.25         ", lines[w + 2]);
  EXPECT_TRUE(lines[w + 4].starts_with(" 2   -0.25   ")) << lines[w + 4];

  // Above 10 the thruster is not listed; quantity 20 takes five significant digits.
  r.summaryQuantity = cellfield::Hidden;
  m.run.model.cellTable.set(panel, 1, 1, cellfield::Hidden, 1.23456f);
  TextSink hidden;
  QuantityListing(m.ctx, hidden);
  EXPECT_FALSE(Contains(hidden.text, "1Thr"));
  EXPECT_TRUE(Contains(hidden.text, " 1.2346 "));
}

TEST(CornerTable, ElementsWrittenByShape) {
  struct Case {
    float typeCode;
    float elements;
    std::vector<Text> labels;
  };
  // Revolution surfaces give two opposite elements; an odd count steps by
  // half the count rounded up.
  for (const Case& c : {Case{1, 4, {"2_1"}}, Case{4, 8, {"2_1", "2_5"}}, Case{2, 5, {"2_1", "2_4"}},
                        Case{15, 3, {"2_1", "2_2", "2_3"}}, Case{7, 0, {}}}) {
    SCOPED_TRACE(c.typeCode);
    ResultFilesModel m;
    const Long panel = ResultFilesModel::kPanel;
    m.run.model.cellTable.set(panel, 0, 0, headerfield::TypeCode, c.typeCode);
    m.run.model.primOutline(panel, 0, 0) = c.elements;
    m.run.results.tableLastPrim = 2;
    TextSink out;
    CornerTable(m.ctx, out);
    std::vector<Text> labels;
    for (const Text& line : out.lines())
      if (line.starts_with(Text(14, ' ') + "2_")) labels.push_back(line.substr(14, 3));
    EXPECT_EQ(c.labels, labels);
  }
}

TEST(SyntheticParameters, TranslationTextAndItsDecimalMark) {
  ResultFilesModel m;
  m.ctx.optionLine.momentTranslation[0] = 0.5;
  m.ctx.optionLine.momentTranslation[1] = 1;
  m.ctx.optionLine.momentTranslation[2] = -0.25;
  EXPECT_EQ("0.5 1 -0.25", MomentTranslationText(m.ctx));
  m.port.separators = {",", "."};
  EXPECT_EQ("0.5 1 -0.25", MomentTranslationText(m.ctx));
  m.state.excelDecimalComma = 1;
  EXPECT_EQ("0,5 1 -0,25", MomentTranslationText(m.ctx));
}


// A listing's rows formatted in parallel blocks: the same bytes as one row
// after the other, over many blocks, every notation and the odd values; a
// row that fails leaves what the plain order leaves.
TEST(WriteRows, ParallelBlocksGiveThePlainBytes) {
  const double odd[] = {0.0, -0.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  auto value = [&](Long i, Long k) {
    if ((i * 31 + k) % 97 == 0) return odd[static_cast<std::size_t>((i + k) % 4)];
    const double sign = (i + k) % 3 == 0 ? -1.0 : 1.0;
    return sign * (1.0 + 0.123456789 * k) * std::pow(10.0, static_cast<double>((i * 7 + k) % 31 - 15));
  };
  struct Range {
    Long first, last, failing;  // failing: the row that fails after its first line (0: none)
  };
  for (const Range& r : {Range{1, 1000, 0}, Range{3, 5, 0}, Range{1, 0, 0}, Range{2, 21, 0}, Range{1, 400, 321},
                         Range{1, 400, 1}}) {
    SCOPED_TRACE(testing::Message() << r.first << ".." << r.last << " failing " << r.failing);
    auto row = [&](Long i, SigFormat& format, Text& bytes) {
      for (int half = 0; half < 2; ++half) {
        if (half == 1 && i == r.failing) throw std::out_of_range("row");
        ResultLine line(',');
        line.number(static_cast<double>(i)).join().text(" ").join();
        for (Long k = 1 + half; k <= 25; k += 2) line.text(format(value(i, k), i % 2 == 0 ? 3 : 4)).zone();
        bytes += line.str();
      }
    };
    SigFormat plainFormat(",", 1);
    SigFormat parallelFormat(",", 1);
    TextSink plain, parallel;
    bool plainFailed = false, parallelFailed = false;
    try {
      WriteRows(plain, plainFormat, r.first, r.last, row, false);
    } catch (const std::out_of_range&) {
      plainFailed = true;
    }
    try {
      WriteRows(parallel, parallelFormat, r.first, r.last, row);
    } catch (const std::out_of_range&) {
      parallelFailed = true;
    }
    EXPECT_EQ(plain.text, parallel.text);
    EXPECT_EQ(r.failing != 0, plainFailed);
    EXPECT_EQ(plainFailed, parallelFailed);
    const Long rows = r.failing != 0 ? r.failing - r.first : std::max<Long>(r.last - r.first + 1, 0);
    EXPECT_EQ(static_cast<std::size_t>(2 * rows + (r.failing != 0 ? 1 : 0)), parallel.lines().size());
  }
}


// Held lines and row sweeps: the parallel flush writes the bytes of writing
// each text and each sweep's rows one after the other, over sweeps of no,
// one, a few and many rows, texts between and after them, a sweep written
// straight after a flush, and lines still held when the caller unwinds.
TEST(HeldRows, OneRegionGivesThePlainBytes) {
  auto value = [](Long sweep, Long i, Long k) {
    const double sign = (i + k + sweep) % 3 == 0 ? -1.0 : 1.0;
    return sign * (1.0 + 0.123456789 * k) * std::pow(10.0, static_cast<double>((i * 7 + k + sweep) % 31 - 15));
  };
  auto rowOf = [&](Long sweep) {
    return [&value, sweep](Long i, SigFormat& format, Text& bytes) {
      ResultLine line(',');
      line.number(static_cast<double>(i)).join().text(" ").join();
      for (Long k = 1; k <= 17; ++k) line.text(format(value(sweep, i, k), (i + sweep) % 2 == 0 ? 3 : 4)).zone();
      bytes += line.str();
    };
  };
  const Long sizes[] = {0, 1, 3, 1000, 5, 2, 257};
  for (const bool parallel : {false, true}) {
    SCOPED_TRACE(parallel);
    TextSink expected;
    SigFormat plainFormat(",", 1);
    TextSink held;
    SigFormat heldFormat(",", 1);
    {
      HeldRows out(held, heldFormat, parallel);
      for (Long s = 0; s < static_cast<Long>(std::size(sizes)); ++s) {
        const Text title = "sweep " + std::to_string(s);
        expected.line(title);
        out.line(title);
        WriteRows(expected, plainFormat, 1, sizes[s], rowOf(s), false);
        if (s == 4) {
          // Straight to the file once the held lines are out.
          out.flush();
          WriteRows(held, heldFormat, 1, sizes[s], rowOf(s));
        } else {
          out.rows(1, sizes[s], rowOf(s));
        }
      }
      expected.line(Text("end"));
      out.line(Text("end"));
    }
    EXPECT_EQ(expected.text, held.text);
  }

  // An error after some sweeps were held: they are written on the way out.
  TextSink expected, held;
  SigFormat plainFormat(",", 1), heldFormat(",", 1);
  expected.line(Text("first"));
  WriteRows(expected, plainFormat, 1, 40, rowOf(1), false);
  try {
    HeldRows out(held, heldFormat);
    out.line(Text("first"));
    out.rows(1, 40, rowOf(1));
    throw std::out_of_range("header");
  } catch (const std::out_of_range&) {
  }
  EXPECT_EQ(expected.text, held.text);
}

}  // namespace
}  // namespace qel::test
