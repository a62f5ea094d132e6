#include "workbook/helper_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qel {

HelperGroup::HelperGroup(pid_t pid) : pid_(pid), pidfd_(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))) {}

bool HelperGroup::ended() {
  if (status_) return true;
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != pid_)
    return false;
  end();
  return true;
}

void HelperGroup::end() {
  if (status_) return;
  ::kill(-pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  status_ = status;
}

ProgressWatch::ProgressWatch(pid_t group, std::chrono::milliseconds limit)
    : group_(group), limit_(limit), every_(std::min<std::chrono::milliseconds>(limit / 4, std::chrono::milliseconds(250))) {}

bool ProgressWatch::stalled() {
  const auto now = std::chrono::steady_clock::now();
  if (now - sampled_ >= every_ || now - last_ >= limit_) {
    sampled_ = now;
    const std::uint64_t ticks = GroupTicks(group_);
    if (ticks != ticks_) {
      ticks_ = ticks;
      last_ = now;
    }
  }
  return now - last_ >= limit_;
}

std::uint64_t GroupTicks(pid_t group) {
  std::uint64_t ticks = 0;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return 0;
  while (const dirent* e = ::readdir(proc)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    char path[300];
    std::snprintf(path, sizeof path, "/proc/%s/stat", e->d_name);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char text[1024];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) continue;
    text[n] = '\0';
    // After the name (in parentheses, which it may hold itself): the state,
    // then from the parent's id on, fields 4 to 17 (the group 5, the times
    // 14 to 17).
    const char* p = std::strrchr(text, ')');
    if (p == nullptr || p[1] == '\0' || p[2] == '\0') continue;
    p += 3;
    std::uint64_t field[18] = {};
    for (int k = 4; k <= 17; ++k) {
      char* after = nullptr;
      field[k] = std::strtoull(p, &after, 10);
      if (after == p) break;
      p = after;
    }
    if (static_cast<pid_t>(field[5]) == group) ticks += field[14] + field[15] + field[16] + field[17];
  }
  ::closedir(proc);
  return ticks;
}

}  // namespace qel
