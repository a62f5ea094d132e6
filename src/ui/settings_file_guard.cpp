#include "ui/settings_file_guard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

namespace qel::ui {

namespace {

std::string LinkText(const std::string& path) {
  std::string target(4096, '\0');
  const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
  if (n < 0) return std::string();
  target.resize(static_cast<size_t>(n));
  return target;
}

constexpr const char* kNotSaved = "The settings of this session are not saved.";

}  // namespace

PathLook LookAtPath(const std::string& path) {
  PathLook look;
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return look;
    look.standing = Standing::Unknown;
    look.error = std::strerror(errno);
    return look;
  }
  const mode_t mode = status.st_mode;
  if (S_ISREG(mode)) {
    look.standing = Standing::RegularFile;
  } else if (S_ISDIR(mode)) {
    look.standing = Standing::Directory;
  } else if (S_ISFIFO(mode)) {
    look.standing = Standing::Fifo;
  } else if (S_ISCHR(mode)) {
    look.standing = Standing::CharDevice;
  } else if (S_ISBLK(mode)) {
    look.standing = Standing::BlockDevice;
  } else if (S_ISSOCK(mode)) {
    look.standing = Standing::Socket;
  } else if (S_ISLNK(mode)) {
    look.linkTarget = LinkText(path);
    // Whether the link leads anywhere: stat follows it (and its chain).
    struct stat target {};
    look.standing = ::stat(path.c_str(), &target) == 0 ? Standing::Link : Standing::DanglingLink;
  } else {
    look.standing = Standing::Unknown;
    look.error = "an unknown kind of file";
  }
  return look;
}

std::string DescribeLook(const PathLook& look) {
  switch (look.standing) {
    case Standing::Nothing:
      return "nothing";
    case Standing::RegularFile:
      return "a file";
    case Standing::Directory:
      return "a folder";
    case Standing::Fifo:
      return "a FIFO (named pipe)";
    case Standing::CharDevice:
      return "a character device";
    case Standing::BlockDevice:
      return "a block device";
    case Standing::Socket:
      return "a socket";
    case Standing::Link:
      return "a symbolic link to " + look.linkTarget;
    case Standing::DanglingLink:
      return "a symbolic link to " + look.linkTarget + ", which does not exist";
    case Standing::Unknown:
      break;
  }
  return "something that cannot be looked at (" + look.error + ")";
}

SettingsFileGuard::SettingsFileGuard(std::string file, std::chrono::milliseconds lockWait, Wait wait)
    : file_(std::move(file)), lockWait_(lockWait), wait_(std::move(wait)) {
  if (!wait_) wait_ = [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); };
}

bool SettingsFileGuard::MayRead() {
  const PathLook look = LookAtPath(file_);
  switch (look.standing) {
    case Standing::Nothing:
    case Standing::RegularFile:
      return true;
    case Standing::Link:
    case Standing::DanglingLink:
      notices_.push_back("The settings file " + file_ + " is " + DescribeLook(look) +
                         ": it was not followed, and the default settings are used. The settings of this "
                         "session are saved in a new file in the link's place.");
      return false;
    default:
      unsaved_ = true;
      notices_.push_back("The settings file " + file_ + " is " + DescribeLook(look) +
                         ", not a file: it was not read, and the default settings are used. " + kNotSaved);
      return false;
  }
}

bool SettingsFileGuard::MaySave() {
  if (unsaved_) return false;
  // The file: a link at its name is replaced by the save; anything else
  // but a file stays as it is.
  const PathLook file = LookAtPath(file_);
  switch (file.standing) {
    case Standing::Nothing:
    case Standing::RegularFile:
    case Standing::Link:
    case Standing::DanglingLink:
      break;
    default:
      GiveUpSaving("The settings file " + file_ + " is " + DescribeLook(file) + ", not a file: it is not written. " +
                   kNotSaved);
      return false;
  }
  // The lock: free, or a file another copy of the program removes once its
  // save is done. The INI layer makes it anew (no link followed) and waits
  // for it without end: only a free name is left to it.
  const std::string lock = lockFile();
  std::chrono::milliseconds waited{0};
  for (;;) {
    const PathLook look = LookAtPath(lock);
    if (look.standing == Standing::Nothing) return true;
    if (look.standing != Standing::RegularFile) {
      GiveUpSaving("The lock of the settings, " + lock + ", cannot be taken: it is " + DescribeLook(look) + ". " +
                   kNotSaved);
      return false;
    }
    if (waited >= lockWait_) {
      GiveUpSaving("The lock of the settings, " + lock + ", was not released within " +
                   std::to_string((lockWait_.count() + 999) / 1000) +
                   " s (a copy of the program that ended may have left it: then remove it). " + kNotSaved);
      return false;
    }
    wait_(kSettingsLockPoll);
    waited += kSettingsLockPoll;
  }
}

void SettingsFileGuard::GiveUpSaving(const std::string& notice) {
  unsaved_ = true;
  notices_.push_back(notice);
}

std::vector<std::string> SettingsFileGuard::TakeNotices() { return std::exchange(notices_, {}); }

}  // namespace qel::ui
