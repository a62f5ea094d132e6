// The change watch: when a call re-reads the workbook and when it does not.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "link_fixture.h"
#include "workbook/workbook_file.h"
#include "workbook/workbook_link.h"

namespace qel {
namespace {

using test::CaseSheet;
using test::FixtureSheet;
using test::LinkFixture;
using test::TempFolder;
using test::WriteXlsx;

class WatchExcelTest : public ::testing::Test {
 protected:
  WatchExcelTest() {
    save({CaseSheet(2), FixtureSheet("Other").text(1, 1, "x")}, 0);
    CommExcel(f.cx);
  }

  // Saves the file anew, with a modification time of its own.
  void save(const std::vector<FixtureSheet>& sheets, std::size_t active) {
    WriteXlsx(file, sheets, active);
    std::filesystem::last_write_time(file,
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++saves));
  }

  // Calls the watch; true when it re-read the workbook.
  bool watch() {
    const int before = f.driver.calls;
    WatchExcel(f.cx);
    return f.driver.calls > before;
  }

  // The person clicks a cell of the open workbook.
  void select(Long row, Long col) { f.layer.Attach().Cells(row, col).Select(); }

  TempFolder dir;
  std::filesystem::path file = dir / "case.xlsx";
  LinkFixture f{file.string()};
  int saves = 0;
};

// The read at start-up leaves the watch settled: the workbook as read is
// not read again (no second plot chooser right after the first run) ...
TEST_F(WatchExcelTest, ReadsNothingAgainAfterTheFirstReadUntilSomethingChanged) {
  EXPECT_FALSE(watch());
  EXPECT_FALSE(watch());
  EXPECT_EQ(f.watch.WatchState, 0);
  EXPECT_EQ(f.shared.ExcelNoAnswer, 0);
  EXPECT_EQ(f.driver.calls, 1);
}

// ... but a save that came after the read, before the watch's first look
// (while the first run went on), is seen.
TEST_F(WatchExcelTest, ASaveBetweenTheReadAndTheFirstLookIsReadAgain) {
  save({CaseSheet(3), FixtureSheet("Other")}, 0);
  EXPECT_TRUE(watch());
  EXPECT_EQ(f.driver.last.ModelLineCount.toDouble(), 3);
  EXPECT_FALSE(watch());
}

// The full re-read's seeds still force a read of an unchanged workbook.
TEST_F(WatchExcelTest, TheSeedsForceAReadOfAnUnchangedWorkbook) {
  ASSERT_FALSE(watch());
  SeedWatch(f.watch);
  EXPECT_TRUE(watch());
  EXPECT_FALSE(watch());
}

TEST_F(WatchExcelTest, ReReadsAfterTheFileIsSavedAnew) {
  ASSERT_FALSE(watch());
  save({CaseSheet(3), FixtureSheet("Other")}, 0);
  EXPECT_TRUE(watch());
  EXPECT_EQ(f.driver.last.ModelLineCount.toDouble(), 3);
  EXPECT_FALSE(watch());
}

TEST_F(WatchExcelTest, ReReadsAfterASheetSwitch) {
  ASSERT_FALSE(watch());
  save({CaseSheet(2), CaseSheet(4, "", "Other")}, 1);
  EXPECT_TRUE(watch());
  EXPECT_EQ(f.watch.LastSheetName, "Other");
  EXPECT_EQ(f.driver.last.ModelLineCount.toDouble(), 4);
}

TEST_F(WatchExcelTest, FollowsTheActiveCellsFormula) {
  ASSERT_FALSE(watch());  // settled by the read with the keyword cell B2 active
  select(2, 3);          // another formula: noted as pending
  EXPECT_FALSE(watch());
  EXPECT_EQ(f.watch.WatchState, 1);
  select(2, 4);  // yet another one: re-read
  EXPECT_TRUE(watch());
  EXPECT_EQ(f.watch.WatchState, 0);

  select(2, 2);  // pending again ...
  EXPECT_FALSE(watch());
  select(2, 4);  // ... but back at the cell of the re-read: nothing
  EXPECT_FALSE(watch());
}

TEST_F(WatchExcelTest, ReReadsWhenTheKeywordCellIsEdited) {
  ASSERT_FALSE(watch());
  f.layer.Attach().Cells(2, 2).SetValue("Qeldata Solar array, second try");
  EXPECT_TRUE(watch());
  f.layer.Attach().Cells(2, 2).SetValue("QELDATA in capitals");  // no longer holds the keyword: pending
  EXPECT_FALSE(watch());
}

TEST_F(WatchExcelTest, AVanishedFileIsWaitedForQuietly) {
  ASSERT_FALSE(watch());
  const auto kept = dir / "kept.xlsx";
  std::filesystem::rename(file, kept);
  EXPECT_FALSE(watch());
  EXPECT_TRUE(f.port.prompts.empty());
  std::filesystem::rename(kept, file);
  EXPECT_FALSE(watch());  // back as it was: nothing changed
  save({CaseSheet(3)}, 0);
  EXPECT_TRUE(watch());
}

// A file the watch's read refused is not read again at every look, only
// once it is saved anew; a good save then runs as any other.
TEST_F(WatchExcelTest, ARefusedFileIsReadAgainOnlyWhenSavedAnew) {
  int reads = 0;
  f.layer.SetFileReader([&reads](const std::filesystem::path& p) {
    ++reads;
    return LoadWorkbookFile(p);
  });
  ASSERT_FALSE(watch());
  EXPECT_EQ(reads, 0);
  const auto saveRefused = [&](const char* bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    std::filesystem::last_write_time(file,
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++saves));
  };
  saveRefused("not a zip");
  EXPECT_FALSE(watch());
  EXPECT_EQ(reads, 1);
  for (int look = 0; look < 5; ++look) EXPECT_FALSE(watch());
  EXPECT_EQ(reads, 1);
  saveRefused("still not a zip");
  EXPECT_FALSE(watch());
  EXPECT_FALSE(watch());
  EXPECT_EQ(reads, 2);
  save({CaseSheet(3)}, 0);
  EXPECT_TRUE(watch());
  EXPECT_EQ(reads, 3);
  EXPECT_EQ(f.driver.last.ModelLineCount.toDouble(), 3);
  EXPECT_TRUE(f.port.prompts.empty());
}

TEST_F(WatchExcelTest, DoesNothingInLaunchModeWhileBusyOrBeforeTheFirstRead) {
  const int lookups = f.attachLookups;
  f.shared.FileArgFlag = 1;
  EXPECT_FALSE(watch());
  f.shared.FileArgFlag = 0;
  f.shared.CommExcelBusy = 1;
  EXPECT_FALSE(watch());
  f.shared.CommExcelBusy = 0;
  f.shared.ExcelLinkState = 0;
  EXPECT_FALSE(watch());
  EXPECT_EQ(f.attachLookups, lookups);
}

}  // namespace
}  // namespace qel
