// qelombix-calc: the program's calculation helper (the program's side: workbook/calc_helper.h).
// Usage: qelombix-calc <memory MiB> <processor seconds>; a request on the
// standard input, the answer on the standard output. It limits its own
// memory and processor time before it reads anything, so that a formula the
// calculation library takes too far ends here and not in the program.
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "calc/formula_calculation.h"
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

// The leak check runs as the helper exits. The formula library leaks a few
// bytes for some formulas (32 for an IF whose result is its first branch's
// text), and the check would end the helper with an error after its
// complete answer: leaks allocated inside the library are passed over, the
// helper's own code is still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libixion\n"; }
#endif

namespace {

// The address, thread and memory sanitizers map terabytes of address space
// for their shadow memory: under them no address-space limit can be set.
#if defined(QEL_CALC_ADDRESS_SANITIZER) || defined(QEL_CALC_THREAD_OR_MEMORY_SANITIZER)
constexpr bool kShadowMemory = true;
#else
constexpr bool kShadowMemory = false;
#endif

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

bool WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// For the tests of the program's side only: QELOMBIX_CALC_FAULT makes the
// helper crash, hang, spin or allocate without end once it has its limits.
void Misbehave() {
  const char* fault = std::getenv("QELOMBIX_CALC_FAULT");
  if (fault == nullptr) return;
  const std::string_view f(fault);
  if (f == "crash") std::abort();
  if (f == "hang")
    for (;;) pause();
  if (f == "spin") {
    volatile unsigned long n = 0;
    for (;;) n = n + 1;
  }
  if (f == "allocate") {
    // Written through volatile, so that no allocation is left out.
    std::vector<volatile char*> kept;
    for (;;) {
      volatile char* block = new char[std::size_t{64} << 20];
      for (std::size_t i = 0; i < (std::size_t{64} << 20); i += 4096) block[i] = 1;
      kept.push_back(block);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long memoryMiB = 0, cpuSeconds = 0;
  if (argc != 3 || !Number(argv[1], memoryMiB) || !Number(argv[2], cpuSeconds)) return qel::kCalcExitUsage;
  Limit(memoryMiB, cpuSeconds);
  // Memory refused at the limit ends the helper with its own code, wherever
  // the library asked for it (also where it would swallow the exception).
  std::set_new_handler([] { _exit(qel::kCalcExitMemory); });
  try {
    Misbehave();
    std::string message;
    if (!ReadExactly(message, qel::wbfile::kCalcHeaderBytes)) return qel::kCalcExitBadInput;
    const std::uint64_t length = qel::wbfile::DecodeCalcHeader(message);
    if (!ReadExactly(message, static_cast<std::size_t>(length))) return qel::kCalcExitBadInput;
    const qel::wbfile::CalcRequest request = qel::wbfile::DecodeCalcRequest(message);
    std::string().swap(message);
    const std::string answer = qel::wbfile::EncodeCalcResponse(qel::calc::Calculate(request));
    return WriteAll(answer) ? 0 : qel::kCalcExitBadInput;
  } catch (const qel::wbfile::CalcProtocolError&) {
    return qel::kCalcExitBadInput;
  }
}
