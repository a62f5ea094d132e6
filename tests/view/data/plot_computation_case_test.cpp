/*
 * Tests the hand-over that turns a run's cell table into the view's point and line tables.
 * PlotComputationCase writes one plot row per cell centre, then 60 marker rows along the
 * thruster's three axes. In the line table it writes the six-row cell borders, then up to three
 * three-row axis segments and the heat-flux vectors. It also builds the data title and trace line,
 * records where the turning primitive's rows lie, and stops with one warning when a table fills.
 * ViewDataHandOver runs the same pass and adds offset points, which the view maps back to their
 * cell rows.
 */
#include "view/data/plot_computation_case.h"

#include <gtest/gtest.h>

#include <utility>

#include "view/data/handover_fixture.h"

namespace qel::view {
namespace {

using test::CentreOf;
using test::HandOverFixture;

// Plot rows keep x, y and z in columns 1 to 3, and a value or colour in column 0.
void ExpectPoint(const ViewState& v, Long row, const Vec3& at) {
  EXPECT_FLOAT_EQ(v.plotPoints(row, 1), static_cast<Single>(at(1))) << "row " << row;
  EXPECT_FLOAT_EQ(v.plotPoints(row, 2), static_cast<Single>(at(2))) << "row " << row;
  EXPECT_FLOAT_EQ(v.plotPoints(row, 3), static_cast<Single>(at(3))) << "row " << row;
}

// Line rows keep x, y and z in columns 0 to 2, and a marker in column 3: 0 for a point, -1 for the
// row that ends a segment.
void ExpectLine(const ViewState& v, Long row, const Vec3& at, Single marker) {
  EXPECT_FLOAT_EQ(v.linePoints(row, 0), static_cast<Single>(at(1))) << "row " << row;
  EXPECT_FLOAT_EQ(v.linePoints(row, 1), static_cast<Single>(at(2))) << "row " << row;
  EXPECT_FLOAT_EQ(v.linePoints(row, 2), static_cast<Single>(at(3))) << "row " << row;
  EXPECT_EQ(v.linePoints(row, 3), marker) << "row " << row;
}

TEST(PlotComputationCase, CellRowsThenAxisMarkers) {
  HandOverFixture f;
  f.primCount = 2;
  f.AddPrim(1, 2, 3);
  f.AddPrim(2, 1, 2);
  f.AddPrim(3, 4, 4);  // a volume layer after the model lines: no rows
  f.Run();
  // Cell rows follow the primitive, then i, then j.
  const Long order[][3] = {{1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {1, 2, 1}, {1, 2, 2}, {1, 2, 3}, {2, 1, 1}, {2, 1, 2}};
  for (Long r = 0; r < 8; ++r) {
    ExpectPoint(f.view, r, CentreOf(order[r][0], order[r][1], order[r][2]));
    // Column 4 of every cell row holds -1.
    EXPECT_EQ(f.view.plotPoints(r, 4), -1);
  }
  // Here nbPlotPoints is a row count: 8 cell rows plus 20 markers on each of three axes.
  EXPECT_EQ(f.view.nbPlotPoints, 8 + 60);
}

TEST(PlotComputationCase, MarkersAlongTheThrusterFrame) {
  HandOverFixture f;
  f.AddPrim(1, 2, 3);
  f.SetVector(f.posThr, Vec3(1, 2, 2));  // 3 from the origin: a marker every 0.3
  f.SetVector(f.axiT, Vec3(0, 0, 1));
  f.SetVector(f.axAzimuth, Vec3(1, 0, 0));
  f.SetVector(f.axDeclin, Vec3(0, 1, 0));
  f.Run();
  // The six cell rows are followed by 60 markers, from row 6 on.
  ASSERT_EQ(f.view.nbPlotPoints, 66);
  const Vec3 pos(1, 2, 2);
  // The markers cycle through axiT, azimuth and declination, one step of 0.3 (a tenth of the
  // distance 3) at a time. Step 20 reaches 6.0, at rows 63 to 65, with the colours 1, 0.5 and 0.
  const struct {
    Long row;
    Vec3 at;
    Single colour;
  } cases[] = {{6, pos + 0.3 * Vec3(0, 0, 1), 1.0f},  {7, pos + 0.3 * Vec3(1, 0, 0), 0.5f},
               {8, pos + 0.3 * Vec3(0, 1, 0), 0.0f},  {9, pos + 0.6 * Vec3(0, 0, 1), 1.0f},
               {63, pos + 6.0 * Vec3(0, 0, 1), 1.0f}, {65, pos + 6.0 * Vec3(0, 1, 0), 0.0f}};
  for (const auto& c : cases) {
    ExpectPoint(f.view, c.row, c.at);
    EXPECT_EQ(f.view.plotPoints(c.row, 0), c.colour) << "row " << c.row;
  }
}

TEST(PlotComputationCase, ThrusterAtTheOrigin) {
  HandOverFixture f;
  f.AddPrim(1, 1, 1);
  f.Run();
  // With the thruster at the origin every step is a tenth of zero, so all 60 markers sit on the
  // origin.
  for (Long r = 1; r <= 60; ++r) ExpectPoint(f.view, r, Vec3());
  // One cell's border (rows 0..5), then three segments of length 0.
  EXPECT_EQ(f.view.nbLinePoints, 5 + 9);
  for (Long s = 0; s < 3; ++s) {
    // Each segment is a start row and an end row marked 0, then a closing row marked -1.
    ExpectLine(f.view, 6 + 3 * s, Vec3(), 0);
    ExpectLine(f.view, 7 + 3 * s, Vec3(), 0);
    EXPECT_EQ(f.view.linePoints(8 + 3 * s, 3), -1);
  }
}

TEST(PlotComputationCase, RowsOfTheTurningPrimitives) {
  HandOverFixture f;
  f.primCount = f.nPrimSurf = 3;
  f.AddPrim(1, 2, 2);
  f.AddPrim(2, 3, 2);
  f.AddPrim(3, 1, 4);
  f.record.rotPrim = 2;
  f.autoRotationList(0) = 2;
  f.autoRotationList(1) = 3;
  f.autoRotationList(2) = 1;
  f.Run();
  // Primitive 2 comes after primitive 1's four cell rows and has six cells of its own.
  EXPECT_EQ(f.record.rotPrimFirstVertex, 4);
  EXPECT_EQ(f.record.rotPrimVertexCount, 6);
  // The list's entries 3 and 1 sit at positions 1 and 2. rotCellVecFirstRow gives each one's first
  // cell row: primitive 3 starts after 4 + 6 = 10 rows, and primitive 1 starts at 0.
  EXPECT_EQ(f.view.rotCellVecFirstRow(1), 10);
  EXPECT_EQ(f.view.rotCellVecFirstRow(2), 0);
  // Its borders start after primitive 1's four cells at six rows each (24) and take 6 x 6 = 36
  // rows.
  EXPECT_EQ(f.record.rotPrimFirstBorderRow, 4 * 6);
  EXPECT_EQ(f.record.rotPrimBorderRowCount, 36);

  // Without a turning primitive the driver's zeros stay.
  HandOverFixture g;
  g.AddPrim(1, 2, 2);
  g.Run();
  EXPECT_EQ(g.record.rotPrimFirstVertex, 0);
  EXPECT_EQ(g.record.rotPrimVertexCount, 0);
}

TEST(PlotComputationCase, TurningPrimitiveFirstStartsAtRowZero) {
  HandOverFixture f;
  f.primCount = 2;
  f.AddPrim(1, 2, 2);
  f.AddPrim(2, 1, 1);
  f.record.rotPrim = 1;
  // The stale 99 must be overwritten with 0, not kept.
  f.record.rotPrimFirstVertex = 99;
  f.Run();
  EXPECT_EQ(f.record.rotPrimFirstVertex, 0);
  EXPECT_EQ(f.record.rotPrimVertexCount, 4);
}

// Six border rows a cell: the thruster's axes fit while the line counter is
// at most 10,000 before each.
TEST(PlotComputationCase, ThrusterAxesAfterTheBorders) {
  // The borders end on 6 x cells - 1. For 1665 cells that is 9989, and three axes bring it to
  // 9998. For 1666 it runs 9995, 9998, 10001, so the third axis is left out. For 1667 it starts at
  // 10001, so no axis is written.
  const struct { Long cells, axes; } cases[] = {{1665, 3}, {1666, 2}, {1667, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cells);
    HandOverFixture f(20000, 2);
    f.primCount = f.nPrimSurf = 2;
    f.AddPrim(1, 40, 40);
    // Primitive 2 supplies the cells beyond primitive 1's 1600.
    f.AddPrim(2, 1, c.cells - 1600);
    f.Run();
    const Long borders = 6 * c.cells - 1;
    EXPECT_EQ(f.view.nbLinePoints, borders + 3 * c.axes);
    // The last row written always closes a segment.
    EXPECT_EQ(f.view.linePoints(f.view.nbLinePoints, 3), -1);
    // The view's current index range runs from 0 to the last line row.
    EXPECT_EQ(f.view.currIndexMini, 0);
    EXPECT_EQ(f.view.currIndexI, f.view.nbLinePoints);
  }
}

TEST(PlotComputationCase, VectorsCopiedAfterTheAxes) {
  HandOverFixture f;
  f.AddPrim(1, 1, 2);  // borders rows 0..11, axes 12..20
  f.heatFlux.plotVectorsNb = 3;
  for (Long k = 0; k <= 3; ++k)
    for (int a = 0; a <= 3; ++a) f.heatFlux.vectorLines(k, a) = static_cast<Single>(10 * k + a);
  f.heatFlux.vectorLines(3, 3) = -1;
  f.Run();
  // Rows 1 to 3 of the vector table land on rows 21 to 23, right after the axes end at 20.
  EXPECT_EQ(f.view.nbLinePoints, 20 + 3);
  for (Long k = 1; k <= 3; ++k)
    for (int a = 0; a <= 3; ++a) EXPECT_EQ(f.view.linePoints(20 + k, a), f.heatFlux.vectorLines(k, a));
  EXPECT_EQ(f.view.currIndexI, 23);
  // The scene preparation hides them once.
  EXPECT_EQ(f.view.plotVectorsNb, 3);
  EXPECT_TRUE(f.view.vectorRowsToHide);
}

TEST(PlotComputationCase, EveryCallRebuildsTheTablesFromRowZero) {
  HandOverFixture f;
  f.AddPrim(1, 2, 2);
  f.Run();
  const Long points = f.view.nbPlotPoints, lines = f.view.nbLinePoints;
  // A re-plot also writes from row 0, so the counts match rather than doubling.
  f.fullRun = false;
  f.Run();
  EXPECT_EQ(f.view.nbPlotPoints, points);
  EXPECT_EQ(f.view.nbLinePoints, lines);
}

TEST(PlotComputationCase, TitleAndTraceLine) {
  HandOverFixture f;
  f.AddPrim(1, 1, 2, 1, 13, [](Long, Long j) { return static_cast<Single>(j); });
  f.Run();
  // The title joins the run's title, " M  ", the field's name and its minimum and maximum to three
  // significant digits; field 13 holds 1 and 2 here.
  const Text title = "QelOmbix  M  Field13 Scale " + FormatSigVar(f.env, 1.0, 3) + " -> " + FormatSigVar(f.env, 2.0, 3);
  EXPECT_EQ(f.dataTitle, title);
  EXPECT_EQ(f.view.dataTitle, title);
  // The fixture's clock stands at 14 December 2025, 12:00.
  EXPECT_EQ(f.traceLine, "14/12/2025 12:00:00 " + title + " Case A Model:Sat Database:Db1 ");
  // With a non-empty status, no prompt is shown.
  EXPECT_TRUE(f.port.prompts.empty());
}

TEST(PlotComputationCase, CheckTextOfTheFDirective) {
  HandOverFixture f;
  f.AddPrim(1, 1, 1);
  f.formulationF = 3;
  f.Run();
  // A nonzero formulationF adds the check-case text with its value at the end of the trace line; 0
  // adds nothing, as in the test above.
  EXPECT_TRUE(f.traceLine.ends_with(" Database:Db1  CHECK case (soft/MAI): 3")) << f.traceLine;
}

TEST(PlotComputationCase, EmptyStatusAsksForTheCase) {
  const struct { Text typed, status; } cases[] = {{"Solar wing test", "Solar wing test"}, {"", ""}};
  for (const auto& c : cases) {
    HandOverFixture f;
    f.AddPrim(1, 1, 1);
    // With the status empty, exactly one prompt asks for it, and whatever is typed becomes the
    // status, even an empty answer.
    f.statusText.clear();
    f.port.type(c.typed);
    f.Run();
    ASSERT_EQ(f.port.prompts.size(), 1u);
    EXPECT_EQ(f.port.prompts[0].prompt, "Computation case at 14/12/202512:00:00");
    EXPECT_EQ(f.port.prompts[0].title, "Input string  LAST CHANCE for the TRACEABILITY");
    EXPECT_EQ(f.statusText, c.status);
    EXPECT_NE(f.traceLine.find(f.dataTitle + " " + c.status + " Model:"), Text::npos) << f.traceLine;
  }
}

TEST(PlotComputationCase, ReplotsStartFromTheTitleOfTheirRun) {
  HandOverFixture f;
  f.AddPrim(1, 1, 2, 1, 13, [](Long, Long j) { return static_cast<Single>(j); });
  // Both fields are on primitive 1, so a re-plot can switch between them.
  f.AddPrim(1, 1, 2, 1, 22, [](Long, Long j) { return static_cast<Single>(10 * j); });
  f.Run();
  const Text first = f.dataTitle;
  // The driver completes the title after the hand-over; a re-plot starts again from the run's.
  f.dataTitle += " volume report";
  f.fullRun = false;
  f.indexPlotArg = 22;
  f.Run();
  const Text replot = f.dataTitle;
  EXPECT_TRUE(replot.starts_with("QelOmbix  M  Field22 Scale ")) << replot;
  // Repeating the re-plot gives the same title, with no suffix stacked on.
  f.Run();
  EXPECT_EQ(f.dataTitle, replot);
  f.indexPlotArg = 13;
  // Going back to field 13 rebuilds exactly the title of the full run.
  f.Run();
  EXPECT_EQ(f.dataTitle, first);

  // A later full run takes its own title.
  f.fullRun = true;
  f.dataTitle = "QelOmbix MAIORIGINE= 2 ";
  f.Run();
  EXPECT_TRUE(f.dataTitle.starts_with("QelOmbix MAIORIGINE= 2  M  Field13")) << f.dataTitle;
  f.fullRun = false;
  // A re-plot ignores the current title and starts again from the base kept by the last full run.
  f.dataTitle = "anything";
  f.Run();
  EXPECT_TRUE(f.dataTitle.starts_with("QelOmbix MAIORIGINE= 2  M  Field13")) << f.dataTitle;
}

TEST(PlotComputationCase, ProcessTextOfTheTurnAverage) {
  // A re-plot shows the plot it asks for (shown); only one of a run that
  // computed the turn average appends its text.
  const struct {
    double rotPrim;
    bool fullRun;
    double shown, computed;
    bool appended;
  } cases[] = {{1, true, 19, 0, true},   {1, false, 19, 19, true}, {1, false, 19, 13, false},
               {0, true, 19, 19, false}, {1, true, 13, 19, false}, {1, false, 19, 22, false}};
  for (const auto& c : cases) {
    HandOverFixture f;
    f.AddPrim(1, 1, 1);
    f.record.rotPrim = c.rotPrim;
    f.fullRun = c.fullRun;
    f.record.indexPlotShown = c.shown;
    f.record.indexPlotComputed = c.computed;
    f.Run();
    EXPECT_EQ(f.dataTitle.ends_with(f.processText), c.appended) << c.rotPrim << " " << c.fullRun << " " << c.shown;
  }
}

TEST(PlotComputationCase, FullTablesStopWithOneWarning) {
  HandOverFixture f(10);
  f.AddPrim(1, 3, 4);
  f.Run();
  // The plot table stops at 10 rows. The second cell's border would need rows 6 to 11, so only one
  // border fits (rows 0 to 5), followed by one axis segment (rows 6 to 8).
  EXPECT_EQ(f.view.nbPlotPoints, 10);
  EXPECT_EQ(f.view.nbLinePoints, 5 + 3);  // one cell's border, then the first axis
  // Both tables overflow, yet there is only one warning and no message box.
  ASSERT_EQ(f.port.warnings.size(), 1u);
  EXPECT_EQ(f.port.warnings[0].substr(0, 1), "_");
  EXPECT_TRUE(f.port.boxTexts().empty());
}

TEST(ViewDataHandOver, OffsetPointsAfterTheRowsUpToTheEnd) {
  HandOverFixture f(80);
  f.AddPrim(1, 2, 2);
  // The hand-over is built over the fixture's view, so the tables and counters checked here are
  // its own.
  ViewDataHandOver handOver(f.view);
  ViewCase c = f.Case();
  handOver.PlotComputationCase(c, f.env);
  ASSERT_EQ(f.view.nbPlotPoints, 64);
  std::vector<ViewPoint> points;
  for (int k = 0; k < 20; ++k) points.push_back({static_cast<Single>(k), 1, 2});
  // Offset points start one row after nbPlotPoints. Only 15 of the 20 fit, in rows 65 to 79, and
  // the overflow gives one warning.
  handOver.AppendOffsetPoints(points, f.port);
  // From row 65 to the last row, 79.
  EXPECT_EQ(f.view.nbPlotPoints, 79);
  EXPECT_EQ(f.view.plotPoints(65, 1), 0);
  EXPECT_EQ(f.view.plotPoints(79, 1), 14);
  EXPECT_EQ(f.port.warnings.size(), 1u);

  // These setters write directly into the view's flag, scale and title.
  handOver.SetEngineData(1.01);
  handOver.SetDataTitle("title");
  EXPECT_EQ(f.view.flagEngineData, 1);
  EXPECT_EQ(f.view.globalScale, 1.01);
  EXPECT_EQ(f.view.dataTitle, "title");
}

// Each offset point shows the value its cell shows (the cell rows'
// normalised values, the thruster's 1), over several primitives, not the
// value 0 of an unwritten row.
TEST(ViewDataHandOver, OffsetPointsTakeTheValuesOfTheirCells) {
  HandOverFixture f(200);
  f.primCount = 3;
  // Primitive 1 holds 11 to 23 and primitive 2 holds 41 to 43. Primitive 3 is the thruster, with
  // two cells whose value 5 is left out of the range.
  f.AddPrim(1, 2, 3, 1, 13, [](Long i, Long j) { return static_cast<Single>(10 * i + j); });
  f.AddPrim(2, 3, 1, 1, 13, [](Long i, Long) { return static_cast<Single>(40 + i); });
  f.AddPrim(3, 2, 1, 1, 13, [](Long, Long) { return Single(5); });
  f.thrPrim = 3;
  f.thrCellCount = 2;
  ViewDataHandOver handOver(f.view);
  ViewCase c = f.Case();
  handOver.PlotComputationCase(c, f.env);
  // Every cell of the three primitives has a row: 6 + 3 + 2.
  const Long cells = 6 + 3 + 2;
  ASSERT_EQ(f.view.cellRows, cells);
  const Long first = f.view.nbPlotPoints + 1;
  std::vector<ViewPoint> points;
  // Each point's z is its index, which must show up again in column 3 of its offset row.
  for (Long k = 0; k < cells; ++k) points.push_back({1, 2, static_cast<Single>(k)});
  handOver.AppendOffsetPoints(points, f.port);
  ASSERT_EQ(f.view.nbPlotPoints, first + cells - 1);
  // Primitive 1's cells 11..23 and primitive 2's 41..43 span 11..43; the
  // thruster shows 1.
  const double expected[cells] = {0, 1, 2, 10, 11, 12, 30, 31, 32, 32, 32};
  for (Long k = 0; k < cells; ++k) {
    const Single value = f.view.plotPoints(first + k, 0);
    EXPECT_EQ(value, f.view.plotPoints(k, 0)) << k;
    // Values are normalised over 11..43, a span of 32, so 21 becomes 10 / 32. The thruster's rows,
    // k 9 and 10, show 1.
    EXPECT_FLOAT_EQ(value, k >= 9 ? 1.0 : expected[k] / 32) << k;
    EXPECT_EQ(f.view.plotPoints(first + k, 3), k) << k;
  }

  // The view finds each cell's offset point, and copies a cell's new value
  // to it; a re-plot's hand-over appends none, and its cells have none.
  EXPECT_EQ(f.view.offsetRowOf(0), first);
  EXPECT_EQ(f.view.offsetRowOf(cells - 1), first + cells - 1);
  // Cell rows outside 0..cells-1 have no offset row and give -1.
  EXPECT_EQ(f.view.offsetRowOf(cells), -1);
  EXPECT_EQ(f.view.offsetRowOf(-1), -1);
  f.view.plotPoints(4, 0) = 0.75f;
  f.view.plotPoints(5, 0) = 0.25f;
  // Only rows 4 and 5 are copied, and the call returns their offset rows; row 6's offset row keeps
  // its value.
  EXPECT_EQ(f.view.copyValuesToOffsetRows(4, 5), std::make_pair(first + 4, first + 5));
  EXPECT_EQ(f.view.plotPoints(first + 4, 0), 0.75f);
  EXPECT_EQ(f.view.plotPoints(first + 5, 0), 0.25f);
  EXPECT_EQ(f.view.plotPoints(first + 6, 0), f.view.plotPoints(6, 0));
  ViewCase again = f.Case();
  // A second hand-over clears the mapping. Copying then returns an empty range (first above
  // second) and writes nothing.
  handOver.PlotComputationCase(again, f.env);
  EXPECT_EQ(f.view.offsetRowOf(0), -1);
  const Single untouched = f.view.plotPoints(first + 4, 0);
  const auto none = f.view.copyValuesToOffsetRows(0, cells - 1);
  EXPECT_GT(none.first, none.second);
  EXPECT_EQ(f.view.plotPoints(first + 4, 0), untouched);
}

}  // namespace
}  // namespace qel::view
