// Where the file dialog that opens a workbook starts: the held workbook's
// folder, else the remembered one's, else the working folder.
#include "app/open_dialog_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace qel::app {
namespace {

namespace fs = std::filesystem;

TEST(OpenDialogFolder, TheHeldWorkbooksElseTheRememberedOnesElseNone) {
  // The process id in the folder's name keeps separate test processes from sharing it, and the
  // removal first clears anything a stopped earlier run left there.
  const fs::path base = fs::temp_directory_path() / ("qel_open_dialog_folder_" + std::to_string(::getpid()));
  fs::remove_all(base);
  // Only "held" and "remembered" are created below; "gone" never exists, so each case naming a
  // file in it expects no folder.
  const fs::path held = base / "held", remembered = base / "remembered case", gone = base / "gone";
  fs::create_directories(held);
  fs::create_directories(remembered);
  const struct {
    const char* what;
    fs::path held, remembered;
    // An empty optional is the expected result when no folder should be given.
    std::optional<fs::path> folder;
  } cases[] = {
      {"held and remembered", held / "a.xlsx", remembered / "b.xlsx", held},
      {"none held", {}, remembered / "b.xlsx", remembered},
      {"none held, the remembered folder gone", {}, gone / "b.xlsx", std::nullopt},
      {"the held folder gone", gone / "a.xlsx", remembered / "b.xlsx", std::nullopt},
      {"neither", {}, {}, std::nullopt},
      {"a bare name", "a.xlsx", {}, std::nullopt},
  };
  // Each case's label goes into the failure message, so a mismatch names its case.
  for (const auto& c : cases) EXPECT_EQ(OpenDialogFolder(c.held, c.remembered), c.folder) << c.what;
  fs::remove_all(base);
}

}  // namespace
}  // namespace qel::app
