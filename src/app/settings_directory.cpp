#include "app/settings_directory.h"

#include <cstdio>

namespace qel {

Text VersionDigitsOf(int major, int minor, int revision) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%03d%03d%03d", major, minor, revision);
  return digits;
}

void InitSettingsDirectory(SettingsStore& settings, const Text& currentDirectory, StartUpValues& v) {
  v.VersionDigits = VersionDigitsOf(QEL_VERSION_MAJOR, QEL_VERSION_MINOR, QEL_VERSION_PATCH);
  v.SettingsSection = kSettingsSection;
  v.WorkDir = settings.GetSetting(v.SettingsSection, "directory", kDefaultWorkDir);
  if (v.WorkDir == kDefaultWorkDir) v.WorkDir = currentDirectory;
  settings.SaveSetting(v.SettingsSection, "directory", v.WorkDir);
}

}  // namespace qel
