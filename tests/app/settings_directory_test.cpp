// The working directory the program starts in, and the version digits.
#include <gtest/gtest.h>

#include "app/settings_directory.h"

namespace qel {
namespace {

TEST(InitSettingsDirectory, TheDefaultBecomesTheCurrentDirectoryOtherValuesStay) {
  const struct {
    const char* stored;  // nullptr: no key yet
    const char* expected;
  } cases[] = {
      {nullptr, "/home/user/run"},
      {"C:\\", "/home/user/run"},
      {"/data/cases/", "/data/cases/"},
      {"/data/cases", "/data/cases"},
      {"C:\\work", "C:\\work"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored == nullptr ? "missing" : c.stored);
    MemorySettingsStore store;
    if (c.stored != nullptr) store.SaveSetting("SettingsDirs", "directory", c.stored);
    StartUpValues v;
    InitSettingsDirectory(store, "/home/user/run", v);
    EXPECT_EQ(v.SettingsSection, "SettingsDirs");
    EXPECT_EQ(v.WorkDir, c.expected);
    // Written back as it stands, no separator added.
    EXPECT_EQ(store.GetSetting("SettingsDirs", "directory", "none"), c.expected);
    EXPECT_EQ(v.VersionDigits.size(), 9u);
  }
}

TEST(VersionDigits, ThreeDigitsEach) {
  EXPECT_EQ(VersionDigitsOf(30, 80, 64), "030080064");
  EXPECT_EQ(VersionDigitsOf(1, 2, 345), "001002345");
}

}  // namespace
}  // namespace qel
