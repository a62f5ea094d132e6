#include "workbook/calc_helper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "workbook/readable_file.h"
#include "workbook/workbook_parts.h"

extern char** environ;

namespace qel {
namespace {

bool Runnable(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}


// "20 s", "0.5 s".
std::string Seconds(std::chrono::milliseconds t) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", static_cast<double>(t.count()) / 1000);
  return text;
}

// A file descriptor closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// The helper's process: ended and reaped when it goes, whatever happened.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      wait();
    }
  }
  void kill() { ::kill(pid_, SIGKILL); }
  // The status once it ended; waits for it.
  int wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }
  // The status once it ended, if it ends before the deadline; a stop
  // requested meanwhile throws (and the destructor ends it).
  std::optional<int> waitUntil(std::chrono::steady_clock::time_point deadline, const ReadStop* stop) {
    for (;;) {
      int status = 0;
      const pid_t got = ::waitpid(pid_, &status, WNOHANG);
      if (got == pid_) {
        pid_ = -1;
        return status;
      }
      if (got < 0 && errno != EINTR) return std::nullopt;
      wbfile::CheckStop(stop);
      if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
      ::usleep(2000);
    }
  }

 private:
  pid_t pid_;
};

struct Spawned {
  pid_t pid = -1;
  std::string fault;
};

// Starts the helper with one end of the socket pair as its standard input
// and output. posix_spawn, not fork: the program has threads, and the C
// library's spawn runs nothing of the program between the clone and the
// exec. Every other descriptor is closed in the child; signals start with
// their defaults, unblocked.
Spawned Spawn(const std::filesystem::path& helper, int childEnd, const CalcHelperSettings& settings) {
  const std::string memory = std::to_string(settings.memoryBytes >> 20);
  const std::string cpu = std::to_string(settings.cpuSeconds);
  std::string program = helper.string();
  char* argv[] = {program.data(), const_cast<char*>(memory.c_str()), const_cast<char*>(cpu.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_adddup2(&actions, childEnd, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, childEnd, STDOUT_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  Spawned s;
  const int error = posix_spawn(&s.pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (error != 0) {
    s.pid = -1;
    s.fault = "cannot be started (" + wbfile::SystemWords(error) + ")";
  }
  return s;
}

std::string EndedBy(int status, const CalcHelperSettings& settings) {
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    // The soft limit sends SIGXCPU, the hard one a second later SIGKILL.
    if (sig == SIGXCPU || sig == SIGKILL)
      return "reached its limit of " + std::to_string(settings.cpuSeconds) + " s of processor time";
    const char* name = sigabbrev_np(sig);
    return "crashed (signal SIG" + std::string(name != nullptr ? name : std::to_string(sig).c_str()) + ")";
  }
  if (WIFEXITED(status)) {
    switch (WEXITSTATUS(status)) {
      case kCalcExitMemory:
        return "reached its limit of " + wbfile::WholeMiB(settings.memoryBytes) + " of memory";
      case kCalcExitBadInput:
        return "could not read what it was sent";
      default:
        return "ended with code " + std::to_string(WEXITSTATUS(status)) + " without an answer";
    }
  }
  return "ended without an answer";
}

}  // namespace

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec || !exe.is_absolute() ? std::filesystem::path() : exe.parent_path();
}

// Only absolute paths are looked at: a relative one would be resolved
// against the current folder, where a file of the helper's name may have
// been planted beside a workbook.
FoundCalcHelper FindCalcHelper(const std::filesystem::path& besideFolder) {
  std::string notBeside = std::string(kCalcHelperName) + " is missing: ";
  if (besideFolder.is_absolute()) {
    const std::filesystem::path beside = besideFolder / kCalcHelperName;
    if (Runnable(beside)) return {beside, {}};
    notBeside += "not beside the program in " + besideFolder.string() + ", and ";
  } else {
    notBeside += "the program's own folder cannot be read, and ";
  }
  const char* named = std::getenv(kCalcHelperEnvironmentVariable);
  const std::string variable = kCalcHelperEnvironmentVariable;
  if (named == nullptr || *named == '\0') return {std::nullopt, notBeside + variable + " names none"};
  const std::filesystem::path path(named);
  if (!path.is_absolute())
    return {std::nullopt, notBeside + variable + " names " + named + ", which is no absolute path"};
  if (Runnable(path)) return {path, {}};
  return {std::nullopt, notBeside + variable + " names " + named + ", which is no program"};
}

CalcOutcome RunCalcHelper(const std::filesystem::path& helper, wbfile::CalcRequest request,
                          const CalcHelperSettings& settings, const ReadStop* stop) {
  CalcOutcome outcome;
  if (!Runnable(helper)) {
    outcome.fault = "is missing";
    return outcome;
  }
  // A socket pair rather than pipes: a write to a helper that has ended
  // fails with EPIPE instead of raising SIGPIPE in the program.
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    outcome.fault = "cannot be started (" + wbfile::SystemWords(errno) + ")";
    return outcome;
  }
  Fd ours(ends[0]), theirs(ends[1]);
  const Spawned spawned = Spawn(helper, theirs.get(), settings);
  theirs.reset();
  if (spawned.pid < 0) {
    outcome.fault = spawned.fault;
    return outcome;
  }
  Child child(spawned.pid);
  ::fcntl(ours.get(), F_SETFL, ::fcntl(ours.get(), F_GETFL) | O_NONBLOCK);

  std::string out = wbfile::EncodeCalcRequest(request);
  // Only the counts and budgets are wanted further, to read the answer.
  std::vector<wbfile::CalcValueCell>().swap(request.values);
  for (wbfile::CalcFormulaCell& f : request.pending) std::string().swap(f.formula);
  for (wbfile::CalcFormulaCell& f : request.masters) std::string().swap(f.formula);
  const std::uint64_t answerBound = wbfile::CalcResponseBound(request);
  std::size_t sent = 0;
  std::string in;
  std::uint64_t expected = 0;  // the whole answer, once its header is in
  bool unreadable = false;
  const auto deadline = std::chrono::steady_clock::now() + settings.wallClock;
  std::vector<char> piece(1 << 16);
  const std::string timedOut = "took longer than its limit of " + Seconds(settings.wallClock) + " and was ended";
  for (;;) {
    wbfile::CheckStop(stop);  // the child is ended on the way out
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      outcome.fault = timedOut;
      return outcome;
    }
    // A short wait, so that a stop requested is seen within it.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    pollfd p{ours.get(), static_cast<short>(POLLIN | (sent < out.size() ? POLLOUT : 0)), 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 20)));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    if ((p.revents & POLLOUT) != 0 && sent < out.size()) {
      const ssize_t n = ::send(ours.get(), out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n > 0) sent += static_cast<std::size_t>(n);
      if (n < 0 && errno != EAGAIN && errno != EINTR) sent = out.size();  // it went: its status tells why
      if (sent == out.size()) std::string().swap(out);
    }
    if ((p.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      const ssize_t n = ::recv(ours.get(), piece.data(), piece.size(), 0);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;  // it closed its end
      if (n > 0) in.append(piece.data(), static_cast<std::size_t>(n));
      try {
        if (expected == 0 && in.size() >= wbfile::kCalcHeaderBytes) {
          expected = wbfile::kCalcHeaderBytes +
                     wbfile::DecodeCalcHeader(std::string_view(in).substr(0, wbfile::kCalcHeaderBytes));
          unreadable = expected > answerBound;
          if (!unreadable) in.reserve(expected);  // the answer held once, without the slack of doublings
        }
      } catch (const wbfile::CalcProtocolError&) {
        unreadable = true;
      }
      unreadable = unreadable || (expected != 0 && in.size() > expected);
      if (unreadable || (expected != 0 && in.size() == expected)) break;
    }
  }
  if (unreadable) {  // no answer of ours: nothing it says further is read
    child.kill();
    child.wait();
    outcome.fault = "answered with no readable result";
    return outcome;
  }
  const std::optional<int> ended = child.waitUntil(deadline, stop);
  if (!ended) {
    outcome.fault = timedOut;
    return outcome;
  }
  const int status = *ended;
  const bool cleanExit = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (cleanExit && expected != 0 && in.size() == expected) {
    try {
      outcome.response = wbfile::DecodeCalcResponse(in, request);
      std::string().swap(in);
      return outcome;
    } catch (const wbfile::CalcProtocolError& e) {
      outcome.fault = std::string("answered with no readable result (") + e.what() + ")";
      return outcome;
    }
  }
  outcome.fault = cleanExit ? "answered with no readable result" : EndedBy(status, settings);
  return outcome;
}

}  // namespace qel
