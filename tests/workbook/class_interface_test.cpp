// The text-block parser: point rows, the first column with decimal commas,
// event rows, and the row counters of an instance.
#include "workbook/class_interface.h"

#include <gtest/gtest.h>

#include <string>

#include "numerics/warning_log.h"
#include "support/scripted_port.h"

namespace qel {
namespace {

using test::ScriptedPort;

class ClassInterfaceTest : public ::testing::Test {
 protected:
  ClassInterfaceTest() {
    port.separators = {".", ","};
    plot.fill(-7);
  }
  ScriptedPort port;
  LibraryState library;
  DataPlotState data;
  VbArray<Single, 2> plot{Bounds(0, 99), Bounds(0, 4)};
  VbArray<Single, 2> events{Bounds(0, 9), Bounds(0, 3)};
  Long nbPlot = -5;
  Long nbEvents = -5;
  double globalScale = 0;
  ClassInterface block{Env{port, library}, data, PointBuffers{plot, nbPlot, events, nbEvents, globalScale}};
};

TEST_F(ClassInterfaceTest, PointRowsFillColumnsOneToThreeTimesTheScale) {
  block.GlrayonXls("1\t2\t3\r\n4\t5\t6\r\n", 2);
  EXPECT_EQ(nbPlot, 1);
  EXPECT_EQ(globalScale, 2);
  EXPECT_EQ(plot(0, 0), -7);  // column 0 is not written
  EXPECT_EQ(plot(0, 1), 2);
  EXPECT_EQ(plot(0, 3), 6);
  EXPECT_EQ(plot(1, 1), 8);
  EXPECT_EQ(plot(1, 3), 12);

  // A second call goes on after the rows of the first.
  block.GlrayonXls("7\t8\t9\r\n", 1);
  EXPECT_EQ(nbPlot, 2);
  EXPECT_EQ(plot(2, 2), 8);
  EXPECT_EQ(data.XlsTextCells(3, 3), "9");
}

TEST_F(ClassInterfaceTest, TextAfterTheLastCrIsNotReadAndEmptyCellsReadZero) {
  block.GlrayonXls("1\t2\t3\r\n4\t5\t6", 1);
  EXPECT_EQ(nbPlot, 0);
  block.GlrayonXls(" 1 \t\t3\r\n", 1);
  EXPECT_EQ(data.XlsTextCells(2, 2), "");
  EXPECT_EQ(plot(1, 2), 0);
}

TEST_F(ClassInterfaceTest, ScaleZeroKeepsTheTextsOnly) {
  block.GlrayonXls("1\t2\t3\r\n", 0);
  EXPECT_EQ(data.XlsTextCells(1, 2), "2");
  EXPECT_EQ(nbPlot, -5);
  EXPECT_EQ(plot(0, 1), -7);
  EXPECT_EQ(globalScale, 0);
}

TEST_F(ClassInterfaceTest, TheFirstColumnAcceptsDecimalCommas) {
  port.separators = {",", "."};
  block.GlrayonXls("1,5\t0\t0\r\n2\t0\t0\r\n", 1);
  block.GlrayonXlsT("1,5\r\n2,25\r\n", 1);
  EXPECT_EQ(plot(0, 0), 1.5f);
  EXPECT_EQ(plot(1, 0), 2.25f);
  EXPECT_EQ(nbPlot, 1);
}

TEST_F(ClassInterfaceTest, EventRowsTakeADateAndAStartOrEndFlag) {
  block.GlEventsXls("1\tLaunchS\r\n2\tburnE\r\n3\tstep 7\r\n4\tgos\r\n", 3);
  EXPECT_EQ(nbEvents, 3);
  EXPECT_EQ(globalScale, 3);
  EXPECT_EQ(events(0, 0), 1);
  EXPECT_EQ(events(0, 1), 1);
  EXPECT_EQ(events(1, 1), 0);
  EXPECT_EQ(events(2, 1), 7);
  EXPECT_EQ(events(3, 1), 0);  // a lower-case s is a letter
}

TEST_F(ClassInterfaceTest, AnOverlongTextIsReportedBeforeItIsRead) {
  const Text row = "1\t2\t3\r\n";
  Text text;
  while (text.size() + row.size() <= 65000) text += row;
  text += Text(65000 - text.size(), ' ');
  block.InterFaceXls("title", Variant(3));
  EXPECT_EQ(data.DataTitle, "title");
  // 65,000 characters pass the length check; their rows beyond the table's
  // 64 give the box once, after the 64 have been read.
  ClassInterface fits{Env{port, library}, data, PointBuffers{plot, nbPlot, events, nbEvents, globalScale}};
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  fits.GlrayonXls(text, 1);
  EXPECT_EQ(nbPlot, 63);
  ASSERT_EQ(port.prompts.size(), 2u);
  EXPECT_EQ(port.prompts[0].prompt, "Some Data are to be lost");
  port.prompts.clear();
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Abort);
  EXPECT_THROW(block.GlrayonXls(text + " ", 1), AbortRequested);
  EXPECT_EQ(port.prompts[0].prompt, "Some Data are to be lost");
  EXPECT_EQ(port.prompts[0].title, "Overflow");
  EXPECT_EQ(port.prompts[1].prompt, kAbortPromptText);
}

// The tables hold 64 point rows and 4 event rows of 4 cells for the life of
// an instance: what lies beyond is not read, with one warning per call.
TEST_F(ClassInterfaceTest, RowsAndCellsBeyondTheTablesAreLostWithOneWarning) {
  Text points;
  for (int i = 1; i <= 70; ++i) points += std::to_string(i) + "\t0\t0\r\n";
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  block.GlrayonXls(points, 2);
  ASSERT_EQ(port.prompts.size(), 2u);
  EXPECT_EQ(port.prompts[0].prompt, "Some Data are to be lost");
  EXPECT_EQ(port.prompts[0].title, "Overflow");
  EXPECT_EQ(port.prompts[0].icon, MsgIcon::Critical);
  EXPECT_EQ(port.prompts[1].prompt, kAbortPromptText);
  EXPECT_EQ(nbPlot, 63);
  EXPECT_EQ(plot(63, 1), 128);
  EXPECT_EQ(plot(64, 1), -7);
  EXPECT_EQ(data.XlsTextCells(64, 1), "64");
  // The first column of the same rows: they fit, no warning.
  block.GlrayonXlsT(points.substr(0, points.find("65\t")), 1);
  EXPECT_EQ(plot(63, 0), 64);
  EXPECT_EQ(port.prompts.size(), 2u);

  // A later call finds the table full.
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  block.GlrayonXls("1\t2\t3\r\n", 2);
  EXPECT_EQ(port.prompts.size(), 4u);
  EXPECT_EQ(nbPlot, 63);

  // Events: the fifth row, and a fifth cell, are lost; one warning.
  events.fill(-7);
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Ignore);
  block.GlEventsXls("1\tS\r\n2\tE\t3\t4\t5\t6\r\n3\tS\r\n4\tE\r\n5\tS\r\n", 1);
  EXPECT_EQ(port.prompts.size(), 6u);
  EXPECT_EQ(nbEvents, 3);
  EXPECT_EQ(events(3, 0), 4);
  EXPECT_EQ(events(4, 0), -7);
  EXPECT_EQ(data.XlsEventCells(2, 4), "4");
}

}  // namespace
}  // namespace qel
