#include "workbook/calc_helper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "calc_contract/calc_bounds.h"
#include "calc_contract/calc_limits.h"
#include "workbook/helper_process.h"
#include "workbook/read_stop.h"
#include "workbook/system_words.h"

extern char** environ;

namespace qel {

using calc_contract::CalcHelperSettings;
using calc_contract::kCalcExitBadInput;
using calc_contract::kCalcExitMemory;
using calc_contract::kCalcHelperEnvironmentVariable;
using calc_contract::kCalcHelperName;

namespace {

// Why the helper at p cannot be run: nothing when it can, "missing" when
// no file is there, else what keeps it from running ("it is not a file",
// "permission denied"): the person mends each in another way.
enum class HelperFile { Runnable, Missing, Refused };
struct HelperFileState {
  HelperFile state = HelperFile::Runnable;
  std::string why;
};
HelperFileState LookAt(const std::filesystem::path& p) {
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(p, ec);
  if (!std::filesystem::exists(st)) return {HelperFile::Missing, "missing"};
  if (!std::filesystem::is_regular_file(st)) return {HelperFile::Refused, "it is not a file"};
  if (::access(p.c_str(), X_OK) != 0) return {HelperFile::Refused, wbfile::SystemWords(errno)};
  return {};
}


// "20 s", "0.5 s".
std::string Seconds(std::chrono::milliseconds t) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", static_cast<double>(t.count()) / 1000);
  return text;
}

struct Spawned {
  pid_t pid = -1;
  std::string fault;
};

// Starts the helper with one end of the socket pair as its standard input
// and output. posix_spawn, not fork: the program has threads, and the C
// library's spawn runs nothing of the program between the clone and the
// exec. Every other descriptor is closed in the child; signals start with
// their defaults, unblocked; it leads a process group of its own, which
// the program ends whole. Its parent-death signal comes when the thread
// that started it ends: that thread waits here until the helper is reaped.
Spawned Spawn(const std::filesystem::path& helper, int childEnd, const CalcHelperSettings& settings) {
  const std::string memory = std::to_string(settings.memoryBytes >> 20);
  const std::string cpu = std::to_string(settings.cpuSeconds);
  const std::string parent = std::to_string(::getpid());
  std::string program = helper.string();
  char* argv[] = {program.data(), const_cast<char*>(memory.c_str()), const_cast<char*>(cpu.c_str()),
                  const_cast<char*>(parent.c_str()), nullptr};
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
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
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
        return "reached its limit of " + calc_contract::WholeMiB(settings.memoryBytes) + " of memory";
      case kCalcExitBadInput:
        return "could not read what it was sent";
      default:
        return "ended with code " + std::to_string(WEXITSTATUS(status)) + " without an answer";
    }
  }
  return "ended without an answer";
}

// One run's messages over the socket. Every wait looks at the stop, the
// helper's own end and its progress; a way that fails leaves why, for
// outcome().
class Conversation {
 public:
  Conversation(int socket, HelperGroup& group, const CalcHelperSettings& settings, const ProcessorClocks& clocks,
               const ReadStop* stop)
      : socket_(socket),
        group_(group),
        settings_(settings),
        stop_(stop),
        watch_(group.id(), settings.wallClock, clocks) {}

  // Sends the whole message; false when the helper stopped reading.
  bool send(std::string_view bytes) {
    watch_.moved();
    while (!bytes.empty()) {
      const ssize_t n = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
        watch_.moved();
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!await(POLLOUT)) return false;
        continue;
      }
      awaitEnd();  // it closed its end: its status tells why
      return false;
    }
    return true;
  }

  // One whole message of that kind, of at most `most` bytes with its
  // header; none when the helper gave none.
  std::optional<std::string> receive(calc_contract::CalcMessage kind, std::uint64_t most) {
    watch_.moved();
    std::string in;
    std::uint64_t expected = calc_contract::kCalcHeaderBytes;  // the header, then the whole message
    bool header = false;
    bool lastLook = false;  // the helper ended: what it left in the socket is read, no more
    for (;;) {
      const ssize_t n = ::recv(socket_, piece_.data(),
                               static_cast<std::size_t>(std::min<std::uint64_t>(piece_.size(), expected - in.size())),
                               MSG_DONTWAIT);
      if (n > 0) {
        watch_.moved();
        in.append(piece_.data(), static_cast<std::size_t>(n));
        if (!header && in.size() == calc_contract::kCalcHeaderBytes) {
          header = true;
          try {
            expected += calc_contract::DecodeCalcHeader(in, kind);
          } catch (const calc_contract::CalcProtocolError&) {
            return failed(Why::Unreadable);
          }
          if (expected > most) return failed(Why::Unreadable);
          in.reserve(static_cast<std::size_t>(expected));  // held once, without the slack of doublings
        }
        if (in.size() == expected) return in;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {  // it closed its end
        awaitEnd();
        return std::nullopt;
      }
      if (lastLook) return failed(Why::Ended);
      if (!await(POLLIN)) {
        if (why_ != Why::Ended) return std::nullopt;
        lastLook = true;
      }
    }
  }

  // The outcome of a conversation that failed.
  CalcOutcome outcome(CalcOutcome o) const {
    switch (why_) {
      case Why::Stalled:
        // Only what was watched is said.
        o.fault = watch_.timed() ? "did no work for its limit of " + Seconds(settings_.wallClock) +
                                       " (used no processor time, passed no byte) and was ended"
                                 : "passed no byte for its limit of " + Seconds(settings_.wallClock) +
                                       " and was ended (its processor time could not be read)";
        break;
      case Why::Unreadable:
        o.fault = "answered with no readable result";
        break;
      case Why::Ended: {
        const int status = group_.status();
        o.fault = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "answered with no readable result"
                                                                 : EndedBy(status, settings_);
        break;
      }
    }
    return o;
  }
  CalcOutcome unreadable(CalcOutcome o, const char* what) const {
    o.fault = std::string("answered with no readable result (") + what + ")";
    return o;
  }

 private:
  enum class Why { Ended, Stalled, Unreadable };

  std::nullopt_t failed(Why why) {
    why_ = why;
    return std::nullopt;
  }
  // The helper closed its end: its own end is awaited, so that why_ says
  // how it went.
  void awaitEnd() {
    // Without events, await gives false alone, once the helper ended or
    // did no work for the limit.
    await(0);
  }
  // Waits until the socket is ready for `events`: false when the helper
  // ended or did no work for the limit (why_ says which). Throws when a
  // stop is requested; the group is ended on the way out.
  bool await(short events) {
    for (;;) {
      wbfile::CheckStop(stop_);
      if (group_.ended()) {
        why_ = Why::Ended;
        return false;
      }
      if (watch_.stalled()) {
        why_ = Why::Stalled;
        return false;
      }
      // A short wait, so that a stop requested is seen within it. Without
      // events only the helper's end is awaited (a closed socket is always
      // ready).
      pollfd p[2] = {{socket_, events, 0}, {group_.endFd(), POLLIN, 0}};
      pollfd* first = events != 0 ? p : p + 1;
      const nfds_t count = (events != 0 ? 1 : 0) + (group_.endFd() >= 0 ? 1 : 0);
      const int ready = ::poll(first, count, 20);
      if (ready > 0 && events != 0 && (p[0].revents & (events | POLLHUP | POLLERR)) != 0) return true;
    }
  }

  int socket_;
  HelperGroup& group_;
  const CalcHelperSettings& settings_;
  const ReadStop* stop_;
  ProgressWatch watch_;
  Why why_ = Why::Ended;
  std::array<char, 1 << 16> piece_{};
};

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
    const HelperFileState there = LookAt(beside);
    if (there.state == HelperFile::Runnable) return {beside, {}};
    notBeside += there.state == HelperFile::Missing
                     ? "not beside the program in " + besideFolder.string() + ", and "
                     : "the one beside the program, " + beside.string() + ", cannot be run (" + there.why + "), and ";
  } else {
    notBeside += "the program's own folder cannot be read, and ";
  }
  const char* named = std::getenv(kCalcHelperEnvironmentVariable);
  const std::string variable = kCalcHelperEnvironmentVariable;
  if (named == nullptr || *named == '\0') return {std::nullopt, notBeside + variable + " names none"};
  const std::filesystem::path path(named);
  if (!path.is_absolute())
    return {std::nullopt, notBeside + variable + " names " + named + ", which is no absolute path"};
  const HelperFileState there = LookAt(path);
  if (there.state == HelperFile::Runnable) return {path, {}};
  if (there.state == HelperFile::Missing)
    return {std::nullopt, notBeside + variable + " names " + named + ", which is no program"};
  return {std::nullopt, notBeside + variable + " names " + named + ", which cannot be run (" + there.why + ")"};
}

CalcOutcome RunCalcHelper(const std::filesystem::path& helper, calc_contract::CalcRequest request,
                          CalcCellSource& cells, const CalcHelperSettings& settings, const ReadStop* stop,
                          const ProcessorClocks& clocks) {
  CalcOutcome outcome;
  // Until it runs, a failure leaves it not run at all.
  outcome.notRun = true;
  const HelperFileState there = LookAt(helper);
  if (there.state != HelperFile::Runnable) {
    outcome.fault = there.state == HelperFile::Missing ? "is missing" : "cannot be run (" + there.why + ")";
    return outcome;
  }
  // A socket pair rather than pipes: a write to a helper that has ended
  // fails with EPIPE instead of raising SIGPIPE in the program.
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    outcome.fault = "cannot be started (" + wbfile::SystemWords(errno) + ")";
    return outcome;
  }
  FileDescriptor ours(ends[0]), theirs(ends[1]);
  const Spawned spawned = Spawn(helper, theirs.get(), settings);
  theirs.close();
  if (spawned.pid < 0) {
    outcome.fault = spawned.fault;
    return outcome;
  }
  outcome.notRun = false;
  HelperGroup group(spawned.pid);
  Conversation talk(ours.get(), group, settings, clocks, stop);

  std::string out = calc_contract::EncodeCalcRequest(request);
  // Only the counts, budgets and sheets are wanted further, to read the answers.
  for (calc_contract::CalcFormulaCell& f : request.pending) std::string().swap(f.formula);
  for (calc_contract::CalcFormulaCell& f : request.masters) std::string().swap(f.formula);
  const bool sent = talk.send(out);
  std::string().swap(out);
  if (!sent) return talk.outcome(std::move(outcome));
  const std::optional<std::string> reachMessage =
      talk.receive(calc_contract::CalcMessage::Reach, calc_contract::CalcReachBound());
  if (!reachMessage) return talk.outcome(std::move(outcome));
  calc_contract::CalcReach reach;
  try {
    reach = calc_contract::DecodeCalcReach(*reachMessage, request);
  } catch (const calc_contract::CalcProtocolError& e) {
    return talk.unreadable(std::move(outcome), e.what());
  }
  cells.select(reach, stop);
  std::vector<calc_contract::CalcRectangle>().swap(reach.rectangles);
  std::vector<calc_contract::CalcValueCell> piece;
  for (;;) {
    piece.clear();
    cells.next(piece);
    wbfile::CheckStop(stop);
    if (!talk.send(calc_contract::EncodeCalcCells(piece))) return talk.outcome(std::move(outcome));
    outcome.cellsSent += piece.size();
    if (piece.empty()) break;
  }
  std::vector<calc_contract::CalcValueCell>().swap(piece);
  std::optional<std::string> answer =
      talk.receive(calc_contract::CalcMessage::Response, calc_contract::CalcResponseBound(request));
  if (!answer) return talk.outcome(std::move(outcome));
  // A whole answer of ours is taken, whatever the helper does after it:
  // the group is ended as this returns.
  try {
    outcome.response = calc_contract::DecodeCalcResponse(*answer, request);
  } catch (const calc_contract::CalcProtocolError& e) {
    return talk.unreadable(std::move(outcome), e.what());
  }
  return outcome;
}

}  // namespace qel
