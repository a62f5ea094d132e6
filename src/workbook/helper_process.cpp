#include "workbook/helper_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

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

ProgressWatch::ProgressWatch(pid_t group, std::chrono::milliseconds limit, const ProcessorClocks& clocks)
    : group_(group),
      limit_(limit),
      // Each look at the group's clock walks the whole of /proc, a few
      // milliseconds of the program's own processor time on a busy machine:
      // once a second holds a stall to within a tenth of its limit of
      // seconds and keeps the watch to well under 1 % of a core while the
      // helper calculates.
      every_(std::min<std::chrono::milliseconds>(limit / 4, std::chrono::milliseconds(1000))),
      clocks_(clocks) {}

bool ProgressWatch::stalled() {
  const auto now = std::chrono::steady_clock::now();
  if (now - sampled_ >= every_ || now - last_ >= limit_) {
    sampled_ = now;
    // A reading that changed is progress; one that cannot be made now is
    // none (and is not compared with an older one of its kind).
    bool progress = false;
    auto look = [&](std::optional<std::uint64_t>& before, const std::optional<std::uint64_t>& reading) {
      if (reading && before && *reading != *before) progress = true;
      before = reading;
    };
    const std::optional<std::uint64_t> groupTime = clocks_.group(group_);
    look(groupTime_, groupTime);
    // The helper's own clock only where its group's cannot be read.
    const std::optional<std::uint64_t> processTime = groupTime ? std::nullopt : clocks_.process(group_);
    look(processTime_, processTime);
    timed_ = groupTime || processTime;
    if (progress) last_ = now;
  }
  return now - last_ >= limit_;
}

std::optional<std::uint64_t> ProcessProcessorTime(pid_t pid) {
  clockid_t clock{};
  if (::clock_getcpuclockid(pid, &clock) != 0) return std::nullopt;
  timespec t{};
  if (::clock_gettime(clock, &t) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(t.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(t.tv_nsec);
}

std::optional<std::uint64_t> GroupProcessorTime(pid_t group) {
  const long perSecond = ::sysconf(_SC_CLK_TCK);
  if (perSecond <= 0) return std::nullopt;
  std::uint64_t ticks = 0;
  bool seen = false;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return std::nullopt;
  while (const dirent* e = ::readdir(proc)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    char path[300];
    std::snprintf(path, sizeof path, "/proc/%s/stat", e->d_name);
    const FileDescriptor stat(::open(path, O_RDONLY | O_CLOEXEC));
    if (!stat.valid()) continue;
    char text[1024];
    const ssize_t n = ::read(stat.get(), text, sizeof text - 1);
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
    if (static_cast<pid_t>(field[5]) != group) continue;
    ticks += field[14] + field[15] + field[16] + field[17];
    seen = true;
  }
  ::closedir(proc);
  if (!seen) return std::nullopt;
  return ticks * (1'000'000'000u / static_cast<std::uint64_t>(perSecond));
}

}  // namespace qel
