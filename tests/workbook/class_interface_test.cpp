// The text-block parser: point rows, the first column with decimal commas,
// event rows, and the row counters of an instance.
#include "workbook/class_interface.h"

#include <gtest/gtest.h>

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
  ClassInterface fits{Env{port, library}, data, PointBuffers{plot, nbPlot, events, nbEvents, globalScale}};
  EXPECT_THROW(fits.GlrayonXls(text, 1), VbError);  // 65,000 characters: no box, but more rows than the table holds
  EXPECT_TRUE(port.prompts.empty());
  port.answer(MsgAnswer::OK).answer(MsgAnswer::Abort);
  EXPECT_THROW(block.GlrayonXls(text + " ", 1), AbortRequested);
  EXPECT_EQ(port.prompts[0].prompt, "Some Data are to be lost");
  EXPECT_EQ(port.prompts[0].title, "Overflow");
  EXPECT_EQ(port.prompts[1].prompt, kAbortPromptText);
}

}  // namespace
}  // namespace qel
