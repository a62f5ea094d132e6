#include "calc/helper_run.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "calc/formula_calculation.h"
#include "calc_contract/calc_bounds.h"
#include "calc_contract/calc_limits.h"
#include "calc_contract/calc_protocol.h"

#if defined(__SANITIZE_ADDRESS__)
#define QEL_CALC_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QEL_CALC_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define QEL_CALC_THREAD_OR_MEMORY_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QEL_CALC_THREAD_OR_MEMORY_SANITIZER 1
#endif
#endif

#if defined(QEL_CALC_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>

// The formula library leaks a few bytes for some formulas (32 for an IF
// whose result is its first branch's text): leaks allocated inside the
// library are passed over, the helper's own code is still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libixion\n"; }
#endif

namespace qel::calc {
namespace {

// The address, thread and memory sanitizers map terabytes of address space
// for their shadow memory: under them no address-space limit can be set.
#if defined(QEL_CALC_ADDRESS_SANITIZER) || defined(QEL_CALC_THREAD_OR_MEMORY_SANITIZER)
constexpr bool kShadowMemory = true;
#else
constexpr bool kShadowMemory = false;
#endif

// The program ends the helper as soon as it has its answer, before the
// leak check that runs at exit could: the check runs before the answer is
// written, and a leak found ends the helper without one (through _exit, so
// that the check at exit neither tells it again nor changes the code).
bool LeakFound() {
#if defined(QEL_CALC_ADDRESS_SANITIZER)
  return __lsan_do_recoverable_leak_check() != 0;
#else
  return false;
#endif
}

// The helper is killed when the program ends, however it ends (killed,
// out of memory, crashed): nobody would read its answer. A program that
// ended before the signal was asked for is seen in the parent's id.
bool TiedToProgram(unsigned long program) {
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) return false;
  return static_cast<unsigned long>(getppid()) == program;
}

bool Number(const char* text, unsigned long& value) {
  const std::string_view s(text);
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size() && value > 0;
}

// The address space (none under a sanitizer's shadow memory) and the
// processor time: SIGXCPU at the soft limit, SIGKILL a second later.
void Limit(unsigned long memoryMiB, unsigned long cpuSeconds) {
  if (!kShadowMemory) {
    const rlim_t bytes = static_cast<rlim_t>(memoryMiB) << 20;
    const rlimit as{bytes, bytes};
    setrlimit(RLIMIT_AS, &as);
  }
  const rlimit cpu{static_cast<rlim_t>(cpuSeconds), static_cast<rlim_t>(cpuSeconds + 1)};
  setrlimit(RLIMIT_CPU, &cpu);
}

bool ReadExactly(std::string& into, std::size_t bytes) {
  std::size_t have = into.size();
  into.resize(have + bytes);
  while (have < into.size()) {
    const ssize_t n = read(STDIN_FILENO, into.data() + have, into.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    have += static_cast<std::size_t>(n);
  }
  return true;
}


namespace wb = qel::calc_contract;

// One message of that kind, read whole, at most `most` bytes after its header.
std::optional<std::string> ReadMessage(wb::CalcMessage kind, std::uint64_t most) {
  std::string message;
  if (!ReadExactly(message, wb::kCalcHeaderBytes)) return std::nullopt;
  const std::uint64_t length = wb::DecodeCalcHeader(message, kind);
  if (length > most) return std::nullopt;
  if (!ReadExactly(message, static_cast<std::size_t>(length))) return std::nullopt;
  return message;
}

bool WriteTo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool WriteAll(std::string_view bytes) { return WriteTo(STDOUT_FILENO, bytes); }

// A run of the calculation gives no more tries than this to formulas on
// which the calculation library fails.
constexpr int kMostLibraryFailures = 8;

// The processor seconds this process and its children have used.
rlim_t UsedSeconds() {
  rlim_t used = 0;
  for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage u{};
    getrusage(who, &u);
    used += static_cast<rlim_t>(u.ru_utime.tv_sec + u.ru_stime.tv_sec);
  }
  return used;
}

// A child's limit of processor time: what the helper has left of its own,
// so that the tries together keep to it.
void LimitChild(rlim_t usedBefore) {
  rlimit cpu{};
  if (getrlimit(RLIMIT_CPU, &cpu) != 0 || cpu.rlim_cur == RLIM_INFINITY) return;
  const rlim_t left = cpu.rlim_cur > usedBefore ? cpu.rlim_cur - usedBefore : 1;
  const rlimit child{left, left + 1};
  setrlimit(RLIMIT_CPU, &child);
}

// The calculation, in a child process: one formula on which the library
// crashes ends only that child, which said before which formula it gave
// the library; the calculation is run again without it. The child's
// answer comes whole over a pipe after its marks ('L' and a formula's
// index before the library takes it, 'A' before the answer). What ends
// the child for a limit (memory, processor time) ends the helper alike.
std::optional<std::string> CalculateApart(Calculation& calculation, HelperSteps& steps) {
  std::set<std::uint32_t> failed;
  for (int attempt = 0; attempt <= kMostLibraryFailures; ++attempt) {
    int ends[2];
    if (pipe(ends) != 0) return std::nullopt;
    const rlim_t usedBefore = UsedSeconds();
    const pid_t child = fork();
    if (child < 0) {
      close(ends[0]);
      close(ends[1]);
      return std::nullopt;
    }
    if (child == 0) {
      close(ends[0]);
      LimitChild(usedBefore);
      const int out = ends[1];
      calculation.keepFromLibrary(failed, [&](std::uint32_t k) {
        char mark[5] = {'L'};
        std::memcpy(mark + 1, &k, 4);
        WriteTo(out, std::string_view(mark, 5));
        steps.beforeLibrary(k);
      });
      const std::string answer = wb::EncodeCalcResponse(calculation.finish());
      if (LeakFound()) _exit(qel::calc_contract::kCalcExitLeak);
      _exit(WriteTo(out, "A") && WriteTo(out, answer) ? 0 : qel::calc_contract::kCalcExitBadInput);
    }
    close(ends[1]);
    std::string read;
    char piece[1 << 16];
    for (;;) {
      const ssize_t n = ::read(ends[0], piece, sizeof piece);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      read.append(piece, static_cast<std::size_t>(n));
      // The marks before the answer are let go as they come, all but the
      // last, which names the formula the library has.
      std::size_t at = 0;
      while (at < read.size() && read[at] == 'L' && read.size() - at >= 5) at += 5;
      if (at > 5 && at == read.size()) read.erase(0, at - 5);
    }
    close(ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
      if (WEXITSTATUS(status) != 0) _exit(WEXITSTATUS(status));
      std::size_t at = 0;
      while (at < read.size() && read[at] == 'L') at += 5;
      if (at >= read.size() || read[at] != 'A') return std::nullopt;
      return read.substr(at + 1);
    }
    const int sig = WIFSIGNALED(status) ? WTERMSIG(status) : SIGKILL;
    // The last mark names the formula the library was given.
    std::optional<std::uint32_t> last;
    if (read.size() >= 5 && read[read.size() - 5] == 'L') {
      std::uint32_t k = 0;
      std::memcpy(&k, read.data() + read.size() - 4, 4);
      last = k;
    }
    if (sig == SIGXCPU || sig == SIGKILL || !last || failed.count(*last) > 0) {
      signal(sig, SIG_DFL);
      raise(sig);
      _exit(qel::calc_contract::kCalcExitBadInput);
    }
    failed.insert(*last);
  }
  return std::nullopt;
}

// The conversation of calc_protocol.h.
int Converse(HelperSteps& steps) {
  std::optional<std::string> request = ReadMessage(wb::CalcMessage::Request, wb::kMaxCalcMessageBytes);
  if (!request) return qel::calc_contract::kCalcExitBadInput;
  const wb::CalcRequest q = wb::DecodeCalcRequest(*request);
  request.reset();
  Calculation calculation(q);
  if (!WriteAll(wb::EncodeCalcReach(calculation.reach()))) return qel::calc_contract::kCalcExitBadInput;
  steps.reachAnswered();
  std::size_t cells = 0;
  for (;;) {
    const std::optional<std::string> piece = ReadMessage(wb::CalcMessage::Cells, wb::kMaxCalcPieceBytes);
    if (!piece) return qel::calc_contract::kCalcExitBadInput;
    const std::vector<wb::CalcValueCell> values = wb::DecodeCalcCells(*piece, q);
    if (values.empty()) break;
    cells += values.size();
    if (cells > wb::kMaxCells) return qel::calc_contract::kCalcExitBadInput;
    calculation.take(values);
  }
  const std::optional<std::string> answer = CalculateApart(calculation, steps);
  if (!answer) return qel::calc_contract::kCalcExitBadInput;
  if (!WriteAll(*answer)) return qel::calc_contract::kCalcExitBadInput;
  steps.answered();
  return 0;
}

}  // namespace

int RunHelper(int argc, char** argv, HelperSteps& steps) {
  unsigned long memoryMiB = 0, cpuSeconds = 0, program = 0;
  if (argc != 4 || !Number(argv[1], memoryMiB) || !Number(argv[2], cpuSeconds) || !Number(argv[3], program))
    return qel::calc_contract::kCalcExitUsage;
  if (!TiedToProgram(program)) return qel::calc_contract::kCalcExitUsage;
  Limit(memoryMiB, cpuSeconds);
  // Memory refused at the limit ends the helper with its own code, wherever
  // the library asked for it (also where it would swallow the exception).
  std::set_new_handler([] { _exit(qel::calc_contract::kCalcExitMemory); });
  try {
    steps.limited(memoryMiB);
    return Converse(steps);
  } catch (const qel::calc_contract::CalcProtocolError&) {
    return qel::calc_contract::kCalcExitBadInput;
  }
}

}  // namespace qel::calc
