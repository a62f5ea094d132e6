// What stands at the settings file and at its lock decides, before anything
// is opened, whether the file is read and whether the session's settings
// are saved; the person is told once. No Qt, no display.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ui/settings_file_guard.h"

namespace qel::ui {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / (name + "." + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void WriteFile(const fs::path& p, const std::string& content) { std::ofstream(p) << content; }

// The things that may stand at a name, each made by a step.
struct Plant {
  const char* what;
  std::function<void(const fs::path& at, const fs::path& dir)> make;
};

const Plant kNothing{"nothing", [](const fs::path&, const fs::path&) {}};
const Plant kRegular{"a file", [](const fs::path& at, const fs::path&) { WriteFile(at, "[Use]\nKey=value\n"); }};
const Plant kFifo{"a FIFO", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }};
const Plant kFolder{"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }};
const Plant kLinkToDevice{"a link to /dev/null",
                          [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/null", at); }};
const Plant kLinkToFile{"a link to a file", [](const fs::path& at, const fs::path& dir) {
                          WriteFile(dir / "elsewhere.ini", "[Use]\nKey=elsewhere\n");
                          fs::create_symlink(dir / "elsewhere.ini", at);
                        }};
const Plant kDanglingLink{"a dangling link",
                          [](const fs::path& at, const fs::path& dir) { fs::create_symlink(dir / "nowhere", at); }};

TEST(PathLook, NamesWhatStandsWithoutFollowingIt) {
  const fs::path dir = FreshDir("qel_path_look");
  const struct {
    const Plant& plant;
    Standing standing;
    const char* described;  // part of what the person reads
  } cases[] = {
      {kNothing, Standing::Nothing, "nothing"},
      {kRegular, Standing::RegularFile, "a file"},
      {kFifo, Standing::Fifo, "a FIFO (named pipe)"},
      {kFolder, Standing::Directory, "a folder"},
      {kLinkToDevice, Standing::Link, "a symbolic link to /dev/null"},
      {kDanglingLink, Standing::DanglingLink, "nowhere, which does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plant.what);
    const fs::path at = dir / "name";
    fs::remove_all(at);
    c.plant.make(at, dir);
    const PathLook look = LookAtPath(at.string());
    EXPECT_EQ(look.standing, c.standing);
    EXPECT_NE(DescribeLook(look).find(c.described), std::string::npos) << DescribeLook(look);
  }
  // A device as it stands (none is made here: that needs the right to).
  EXPECT_EQ(LookAtPath("/dev/null").standing, Standing::CharDevice);
  // A name under a file, which is no folder.
  WriteFile(dir / "plain", "");
  const PathLook under = LookAtPath((dir / "plain" / "name").string());
  EXPECT_EQ(under.standing, Standing::Unknown);
  EXPECT_NE(DescribeLook(under).find("cannot be looked at"), std::string::npos);
  fs::remove_all(dir);
}

// The settings file at start and at the first save (with a free lock).
TEST(SettingsFileGuard, WhatStandsAtTheFileDecidesTheReadAndTheSave) {
  const fs::path dir = FreshDir("qel_settings_guard_file");
  const struct {
    const Plant& plant;
    bool read;
    bool saved;
    const char* told;  // part of the one notice; none when empty
  } cases[] = {
      {kNothing, true, true, ""},
      {kRegular, true, true, ""},
      {kFifo, false, false, "is a FIFO (named pipe), not a file: it was not read"},
      {kFolder, false, false, "is a folder, not a file: it was not read"},
      // A link is not followed; the save makes the file in its place.
      {kLinkToDevice, false, true, "is a symbolic link to /dev/null: it was not followed"},
      {kLinkToFile, false, true, "elsewhere.ini: it was not followed"},
      {kDanglingLink, false, true, "which does not exist: it was not followed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plant.what);
    const fs::path file = dir / "QelOmbix.ini";
    fs::remove_all(file);
    c.plant.make(file, dir);
    SettingsFileGuard guard(file.string());
    EXPECT_EQ(guard.MayRead(), c.read);
    EXPECT_EQ(guard.MaySave(), c.saved);
    EXPECT_EQ(guard.MaySave(), c.saved);
    EXPECT_EQ(guard.unsaved(), !c.saved);
    const std::vector<std::string> told = guard.TakeNotices();
    if (std::string(c.told).empty()) {
      EXPECT_TRUE(told.empty());
    } else {
      ASSERT_EQ(told.size(), 1u);
      EXPECT_NE(told[0].find(file.string()), std::string::npos) << told[0];
      EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
      EXPECT_NE(told[0].find("the default settings are used"), std::string::npos) << told[0];
    }
    EXPECT_TRUE(guard.TakeNotices().empty());
  }
  // A device at the file's name.
  SettingsFileGuard device("/dev/null");
  EXPECT_FALSE(device.MayRead());
  EXPECT_FALSE(device.MaySave());
  const std::vector<std::string> told = device.TakeNotices();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("/dev/null is a character device, not a file"), std::string::npos) << told[0];
  fs::remove_all(dir);
}

// The lock at a save: only a free name is left to the INI layer, which
// would wait for any other without end.
TEST(SettingsFileGuard, ALockThatCannotBeTakenSoonLeavesTheSettingsUnsaved) {
  const fs::path dir = FreshDir("qel_settings_guard_lock");
  const Plant kStaleLock{"a lock nothing releases", [](const fs::path& at, const fs::path&) {
                           WriteFile(at, "999999\nQelOmbix\nelsewhere\n");
                         }};
  const struct {
    const Plant& plant;
    bool saved;
    const char* told;
  } cases[] = {
      {kNothing, true, ""},
      {kDanglingLink, false, "cannot be taken: it is a symbolic link to"},
      {kLinkToFile, false, "cannot be taken: it is a symbolic link to"},
      {kFolder, false, "cannot be taken: it is a folder."},
      {kFifo, false, "cannot be taken: it is a FIFO (named pipe)."},
      {kStaleLock, false, "was not released within 1 s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plant.what);
    const fs::path file = dir / "QelOmbix.ini";
    const fs::path lock = dir / "QelOmbix.ini.lock";
    fs::remove_all(lock);
    WriteFile(file, "[Use]\nKey=value\n");
    c.plant.make(lock, dir);
    const Standing before = LookAtPath(lock.string()).standing;
    milliseconds waited{0};
    SettingsFileGuard guard(file.string(), milliseconds(1000), [&waited](milliseconds pause) { waited += pause; });
    EXPECT_TRUE(guard.MayRead());
    EXPECT_EQ(guard.MaySave(), c.saved);
    // Once refused, the session's saves stay refused without a further look.
    EXPECT_EQ(guard.MaySave(), c.saved);
    const std::vector<std::string> told = guard.TakeNotices();
    if (std::string(c.told).empty()) {
      EXPECT_TRUE(told.empty());
    } else {
      ASSERT_EQ(told.size(), 1u);
      EXPECT_NE(told[0].find(lock.string()), std::string::npos) << told[0];
      EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
      EXPECT_NE(told[0].find("The settings of this session are not saved."), std::string::npos) << told[0];
    }
    // Only a lock file is waited for, and for the bound alone.
    EXPECT_EQ(waited, &c.plant == &kStaleLock ? milliseconds(1000) : milliseconds(0));
    // What stood there is left as it was.
    EXPECT_EQ(LookAtPath(lock.string()).standing, before);
  }
  fs::remove_all(dir);
}

// A lock another copy of the program holds for its save is waited for.
TEST(SettingsFileGuard, ALockReleasedWithinTheBoundIsTaken) {
  const fs::path dir = FreshDir("qel_settings_guard_release");
  const fs::path file = dir / "QelOmbix.ini";
  const fs::path lock = dir / "QelOmbix.ini.lock";
  WriteFile(lock, "1\nQelOmbix\nhere\n");
  int pauses = 0;
  SettingsFileGuard guard(file.string(), milliseconds(1000), [&](milliseconds) {
    if (++pauses == 3) fs::remove(lock);
  });
  EXPECT_TRUE(guard.MayRead());
  EXPECT_TRUE(guard.MaySave());
  EXPECT_EQ(pauses, 3);
  EXPECT_FALSE(guard.unsaved());
  EXPECT_TRUE(guard.TakeNotices().empty());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qel::ui
