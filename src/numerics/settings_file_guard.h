#pragma once
// The settings file and its lock, handled so that nothing standing at
// either name can hold the program or take its bytes: the file is read
// from a descriptor opened without following a link or waiting on a FIFO,
// checked on that descriptor as a regular file of a bounded size, and never
// opened by its name again; the lock is a file made new, held by a kernel
// lock that goes with its process. The guard says whether the file may be
// read and whether the settings may be saved, and makes each thing the
// person is told about them once. No Qt here.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "numerics/file_descriptor.h"

namespace qel {

// What stands at a path.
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
  Unknown,       // it could not be looked at (no right, a file as a folder)
};

struct PathLook {
  Standing standing = Standing::Nothing;
  std::string linkTarget;  // a link's text
  std::string error;       // why it could not be looked at (Unknown)
};

// Looks with lstat: no link followed, nothing opened.
PathLook LookAtPath(const std::string& path);
// "a FIFO (named pipe)", "a symbolic link to /x", ... as the person reads it.
std::string DescribeLook(const PathLook& look);

// The largest settings file read; the program's own is a few kilobytes.
inline constexpr std::uint64_t kSettingsFileBound = std::uint64_t{1} << 20;

// A settings file read through the descriptor that opened it.
struct SettingsFileRead {
  enum class Outcome { Read, Nothing, NotRegular, TooLarge, Failed };
  Outcome outcome = Outcome::Nothing;
  std::string bytes;        // Read
  mode_t mode = 0;          // Read: its permission bits
  std::uint64_t size = 0;   // TooLarge: the size it has
  PathLook look;            // NotRegular: what stands there; Failed: why
};

// Opens path for reading without following a link at it (O_NOFOLLOW) and
// without waiting for a FIFO's writer (O_NONBLOCK), and reads it from that
// descriptor when fstat finds a regular file of at most bound bytes.
SettingsFileRead ReadSettingsFile(const std::string& path, std::uint64_t bound = kSettingsFileBound);

// The settings' lock, taken: a file made new at the lock's name (it holds
// the owner's process number and host, for a person who looks) under a
// kernel lock on its descriptor. Released when it goes: its name removed
// while it is still this file, then the descriptor closed.
class SettingsLock {
 public:
  SettingsLock() = default;
  SettingsLock(std::string path, FileDescriptor fd) : path_(std::move(path)), fd_(std::move(fd)) {}
  ~SettingsLock() { release(); }
  SettingsLock(SettingsLock&&) noexcept = default;
  SettingsLock& operator=(SettingsLock&& other) noexcept;
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;

  bool held() const { return fd_.valid(); }

 private:
  void release();

  std::string path_;
  FileDescriptor fd_;
};

// One try at the lock. Held: a running program holds it (its kernel lock
// stands). A lock file nobody holds was left by a program that ended
// before removing it: it is removed and the lock made anew. Refused:
// something else stands there (look says what), or the lock cannot be
// made (look.error says why).
enum class LockTry { Taken, Held, Refused };
LockTry TryToLock(const std::string& path, SettingsLock& lock, PathLook& look);

// How long a save waits for the lock another copy of the program holds.
inline constexpr std::chrono::milliseconds kSettingsLockWait{2000};
inline constexpr std::chrono::milliseconds kSettingsLockPoll{20};

// What the wait for a held lock reads the time from, and how it pauses
// between two tries. The program's is the monotonic clock and a sleep;
// tests pass a clock of their own, so that no verdict hangs on the time a
// loaded machine takes.
struct LockClock {
  std::function<std::chrono::steady_clock::time_point()> now;
  std::function<void(std::chrono::milliseconds)> pause;
};
LockClock SystemLockClock();

class SettingsFileGuard {
 public:
  explicit SettingsFileGuard(std::string file, std::chrono::milliseconds lockWait = kSettingsLockWait,
                             LockClock clock = SystemLockClock());

  const std::string& file() const { return file_; }
  std::string lockFile() const { return file_ + ".lock"; }

  // At start: the file's bytes when it may be read (empty when there is
  // none). A link is not followed: the save puts the settings file in its
  // place. A file over the bound is not read: under the lock it is moved
  // aside to a name that says so, keys and all, or else left as it is and
  // the session's settings not saved. Anything else (a FIFO, a folder, a
  // device, a file that cannot be read) is neither read nor replaced, and
  // the session's settings are not saved.
  bool Read(std::string& bytes);

  // A save about to be written: the folder made if missing, the lock taken
  // (waited for while another copy of the program holds it, up to the
  // bound), and the file as it stands now read for the values others saved
  // meanwhile (bytes, empty when there is none or it was moved aside or is
  // a link; mode: its permission bits, 0 when none are known). No lock
  // held: the settings stay unsaved for the rest of the session.
  SettingsLock BeginSave(std::string& bytes, mode_t& mode);
  // Writes text as the whole file under the lock BeginSave took (mode: the
  // permission bits to keep, 0 for the default), through a new file
  // renamed over it. A text over the bound is not written, since the next
  // start would not read it: the file stays as it is and the session's
  // settings stay unsaved. False when nothing was written.
  bool Write(const SettingsLock& lock, const std::string& text, mode_t mode);
  bool unsaved() const { return unsaved_; }

  // The texts the person has not been told yet, each given once.
  std::vector<std::string> TakeNotices();

 private:
  void GiveUpSaving(const std::string& notice);
  // The lock, waited for while another copy holds it; none (and the
  // session unsaved, the person told) when it cannot be had.
  SettingsLock TakeLock();
  // What a read found that is not the file's bytes, told; false when the
  // file may not be replaced.
  bool TellUnread(const SettingsFileRead& read, bool atStart);
  // A file over the bound, found under the lock: moved aside, or left and
  // the session unsaved; told either way. False when it is left.
  bool MoveAside(const SettingsFileRead& read, bool atStart);

  std::string file_;
  std::chrono::milliseconds lockWait_;
  LockClock clock_;
  bool unsaved_ = false;
  bool toldUnread_ = false;
  // What stood at the file when the save in progress began: a link is
  // told once the file has replaced it.
  PathLook replacing_;
  std::vector<std::string> notices_;
};

// The name a settings file over the bound is moved to: beside it, its name
// with ".too-large" (and a number from 2 when that is taken).
std::string AsideName(const std::string& file, int attempt);

}  // namespace qel
