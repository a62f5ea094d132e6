#include "numerics/power_run.h"

#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace qel {

namespace {

struct LogEntry {
  double invc, logcHi, logcLo;
};
struct ExpEntry {
  double hi, lo;
};

#include "numerics/power_tables.inc"

constexpr std::uint64_t kOffBits = 0x3FE6000000000000;  // 0.6875: log x = k ln2 + log z, z in [0.6875, 1.375)
constexpr std::uint64_t kMinNormal = 0x0010000000000000;
constexpr std::uint64_t kInfinity = 0x7FF0000000000000;
constexpr std::uint64_t kOneBits = 0x3FF0000000000000;
constexpr std::uint64_t kLow27 = (std::uint64_t{1} << 27) - 1;
constexpr double kShift = 0x1.8p52;      // x + kShift rounds x to an integer held in the low bits
constexpr std::uint64_t kShiftBits = 0x4338000000000000;
constexpr std::uint64_t kBias = std::uint64_t{1024} << 52;  // k + 1024 >= 0 for every normal x
constexpr double kMaxExponent = 700;     // |y log x| below it: a normal power, 2^(k/128) scaled exactly
constexpr double kMaxY = 0x1p64;         // the split of y cannot overflow below it

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kMaxExponentBits = 0x4085E00000000000;  // 700.0
static_assert(std::bit_cast<std::uint64_t>(kMaxExponent) == kMaxExponentBits);

namespace lanes1 {
#define QEL_POWER_LANES 1
#include "numerics/power_lanes.inc"
#undef QEL_POWER_LANES
}  // namespace lanes1

#if defined(__x86_64__)
// Every function of a block compiled for one instruction set, picked at run
// time below; each compiler has its own spelling.
#define QEL_PRAGMA(text) _Pragma(#text)
#if defined(__clang__)
#define QEL_TARGET_PUSH(isa) QEL_PRAGMA(clang attribute push(__attribute__((target(isa))), apply_to = function))
#define QEL_TARGET_POP _Pragma("clang attribute pop")
#else
#define QEL_TARGET_PUSH(isa) _Pragma("GCC push_options") QEL_PRAGMA(GCC target(isa))
#define QEL_TARGET_POP _Pragma("GCC pop_options")
#endif

namespace lanes2 {
#define QEL_POWER_LANES 2
#include "numerics/power_lanes.inc"
#undef QEL_POWER_LANES
}  // namespace lanes2

QEL_TARGET_PUSH("avx2")
namespace lanes4 {
#define QEL_POWER_LANES 4
#include "numerics/power_lanes.inc"
#undef QEL_POWER_LANES
}  // namespace lanes4
QEL_TARGET_POP

QEL_TARGET_PUSH("avx512f")
namespace lanes8 {
#define QEL_POWER_LANES 8
#include "numerics/power_lanes.inc"
#undef QEL_POWER_LANES
}  // namespace lanes8
QEL_TARGET_POP
#endif

using RunLoop = void (*)(const double*, double, double*, std::size_t);

void Run1(const double* x, double y, double* out, std::size_t n) { lanes1::Run(x, y, out, n); }

#if defined(__x86_64__)
void Run2(const double* x, double y, double* out, std::size_t n) { lanes2::Run(x, y, out, n); }
void Run4(const double* x, double y, double* out, std::size_t n) { lanes4::Run(x, y, out, n); }
void Run8(const double* x, double y, double* out, std::size_t n) { lanes8::Run(x, y, out, n); }

RunLoop Chosen() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return Run8;
  if (__builtin_cpu_supports("avx2")) return Run4;
  return Run2;
}
#else
RunLoop Chosen() { return Run1; }
#endif

}  // namespace

double PowerOne(double x, double y) {
  double out = 0;
  Run1(&x, y, &out, 1);
  return out;
}

void PowerRun(const double* x, double y, double* out, std::size_t n) {
  static const RunLoop loop = Chosen();
  loop(x, y, out, n);
}

bool PowerRunWidth(int lanes, const double* x, double y, double* out, std::size_t n) {
  RunLoop loop = nullptr;
  if (lanes == 1) loop = Run1;
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (lanes == 2) loop = Run2;
  if (lanes == 4 && __builtin_cpu_supports("avx2")) loop = Run4;
  if (lanes == 8 && __builtin_cpu_supports("avx512f")) loop = Run8;
#endif
  if (loop == nullptr) return false;
  loop(x, y, out, n);
  return true;
}

}  // namespace qel
