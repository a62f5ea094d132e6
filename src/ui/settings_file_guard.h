#pragma once
// What stands at the settings file and at its lock, looked at (lstat, no
// link followed, nothing opened) before the INI layer opens either: a FIFO
// there would hold the start in its open, a link at the lock would hold
// every save in a wait without end. The guard says whether the file may be
// read and whether the settings may be saved, and makes each thing the
// person is told about them once. No Qt here.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace qel::ui {

// What lstat finds at a path.
enum class Standing {
  Nothing,       // no such name
  RegularFile,
  Directory,
  Fifo,
  CharDevice,
  BlockDevice,
  Socket,
  Link,          // a symbolic link to something that stands
  DanglingLink,  // a symbolic link to nothing
  Unknown,       // lstat failed for another reason (no right, a file as a folder)
};

struct PathLook {
  Standing standing = Standing::Nothing;
  std::string linkTarget;  // a link's text
  std::string error;       // why lstat failed (Unknown)
};

PathLook LookAtPath(const std::string& path);
// "a FIFO (named pipe)", "a symbolic link to /x", ... as the person reads it.
std::string DescribeLook(const PathLook& look);

// How long a save waits for the lock another copy of the program holds.
inline constexpr std::chrono::milliseconds kSettingsLockWait{2000};
inline constexpr std::chrono::milliseconds kSettingsLockPoll{20};

class SettingsFileGuard {
 public:
  // wait: one pause between two looks at a lock that stands (tests pass
  // their own; by default the thread sleeps that long).
  using Wait = std::function<void(std::chrono::milliseconds)>;
  explicit SettingsFileGuard(std::string file, std::chrono::milliseconds lockWait = kSettingsLockWait,
                             Wait wait = {});

  const std::string& file() const { return file_; }
  std::string lockFile() const { return file_ + ".lock"; }

  // At start: whether the file may be read. A regular file or none is
  // read; a link is not followed (its place takes the settings file at the
  // first save); anything else is neither read nor replaced, and the
  // session's settings are not saved.
  bool MayRead();
  // Before each save: the file is looked at again, then the lock, which is
  // free (no name there) or becomes free within the bound. Anything else
  // (a link, dangling or not, a folder, a lock nothing releases) leaves the
  // settings unsaved for the rest of the session.
  bool MaySave();
  bool unsaved() const { return unsaved_; }

  // The texts the person has not been told yet, each given once.
  std::vector<std::string> TakeNotices();

 private:
  void GiveUpSaving(const std::string& notice);

  std::string file_;
  std::chrono::milliseconds lockWait_;
  Wait wait_;
  bool unsaved_ = false;
  std::vector<std::string> notices_;
};

}  // namespace qel::ui
