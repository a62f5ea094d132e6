#pragma once
// A copy of the demo workbook in a temporary folder of the test's own,
// named to the program through QELOMBIX_WORKBOOK, and settings whose
// working directory is that folder.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "numerics/settings_store.h"

namespace qel::app::test {

inline std::filesystem::path DemoCopyFolder(const std::string& name, MemorySettingsStore& settings) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(QEL_DEMO_WORKBOOK, folder / "demo.xlsx",
                             std::filesystem::copy_options::overwrite_existing);
  setenv("QELOMBIX_WORKBOOK", (folder / "demo.xlsx").c_str(), 1);
  settings.SaveSetting("SettingsDirs", "directory", folder.string());
  return folder;
}

}  // namespace qel::app::test
