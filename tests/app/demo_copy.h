#pragma once
// A copy of the demo workbook in a temporary folder of the test's own,
// named to the program through QELOMBIX_WORKBOOK, and settings whose
// working directory is that folder.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "numerics/settings_store.h"
#include "support/fresh_folder.h"

namespace qel::app::test {

inline std::filesystem::path DemoCopyFolder(const std::string& name, MemorySettingsStore& settings) {
  const std::filesystem::path folder = qel::test::FolderWithCopyOf(QEL_DEMO_WORKBOOK, name);
  setenv("QELOMBIX_WORKBOOK", (folder / "demo.xlsx").c_str(), 1);
  settings.SaveSetting("SettingsDirs", "directory", folder.string());
  return folder;
}

}  // namespace qel::app::test
