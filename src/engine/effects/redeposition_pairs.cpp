/*
 * Computes, for one emitting cell and a run of receiving cells, the distance and both end cosines
 * of each pair, which pairs plainly reach, and each reaching pair's rate added into the receivers'
 * Single sums. Each of the three stages has a one-pair-at-a-time loop and, on x86-64, vector loops
 * whose lanes repeat its arithmetic operation for operation, so every width yields the same bits.
 * The public entry points pick a loop once per process from the processor's features and cache it.
 * The *Width entry points force a width so the loops can be checked against one another.
 */
#include "engine/effects/redeposition_pairs.h"

#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace qel::redep {

namespace {

// One pair, as every lane of the vector loops computes it.
inline void OnePair(const Vec3& ec, const Vec3& en, const CellRun& run, std::size_t k, double* r, double* cosE,
                    double* cosR) {
  // Offsets from the emitter centre to receiver k; the vector loops subtract in the same order so
  // their rounding matches.
  const double dx = run.x[k] - ec.v[0], dy = run.y[k] - ec.v[1], dz = run.z[k] - ec.v[2];
  const double sum = dx * dx + dy * dy + dz * dz;
  const double d = std::sqrt(sum);
  // Where d is 0, IEEE division gives an infinite inv, and 0 * inf makes the unit vector and both
  // cosines NaN; PlainReach then rejects the pair on r == 0.
  const double inv = 1 / d;
  const double ux = dx * inv, uy = dy * inv, uz = dz * inv;
  r[k] = d;
  cosE[k] = ux * en.v[0] + uy * en.v[1] + uz * en.v[2];
  // The receiver's cosine uses the reversed direction, from the receiver back to the emitter,
  // written as (-ux) so the vector loops can match it with a sign flip.
  cosR[k] = (-ux) * run.nx[k] + (-uy) * run.ny[k] + (-uz) * run.nz[k];
}

using RunLoop = void (*)(const Vec3&, const Vec3&, const CellRun&, std::size_t, double*, double*, double*);

#if defined(__x86_64__)

// The loop in two-lane SSE2 vectors (every x86-64 has them), the rest one by one.
void Sse2Run(const Vec3& ec, const Vec3& en, const CellRun& run, std::size_t n, double* r, double* cosE,
             double* cosR) {
  const __m128d ex = _mm_set1_pd(ec.v[0]), ey = _mm_set1_pd(ec.v[1]), ez = _mm_set1_pd(ec.v[2]);
  const __m128d mx = _mm_set1_pd(en.v[0]), my = _mm_set1_pd(en.v[1]), mz = _mm_set1_pd(en.v[2]);
  // -0.0 has only the sign bit set, so XOR with it negates exactly as unary minus does, NaN and
  // zero included.
  const __m128d one = _mm_set1_pd(1.0), sign = _mm_set1_pd(-0.0);
  std::size_t k = 0;
  // Written as k + 2 <= n rather than k < n - 1 so that n of 0 or 1 cannot wrap the unsigned
  // bound.
  for (; k + 2 <= n; k += 2) {
    const __m128d dx = _mm_sub_pd(_mm_loadu_pd(run.x + k), ex);
    const __m128d dy = _mm_sub_pd(_mm_loadu_pd(run.y + k), ey);
    const __m128d dz = _mm_sub_pd(_mm_loadu_pd(run.z + k), ez);
    // Summed as (dx*dx + dy*dy) + dz*dz, the scalar left-to-right order.
    const __m128d sum = _mm_add_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)), _mm_mul_pd(dz, dz));
    const __m128d d = _mm_sqrt_pd(sum);
    const __m128d inv = _mm_div_pd(one, d);
    const __m128d ux = _mm_mul_pd(dx, inv), uy = _mm_mul_pd(dy, inv), uz = _mm_mul_pd(dz, inv);
    _mm_storeu_pd(r + k, d);
    _mm_storeu_pd(cosE + k, _mm_add_pd(_mm_add_pd(_mm_mul_pd(ux, mx), _mm_mul_pd(uy, my)), _mm_mul_pd(uz, mz)));
    const __m128d bx = _mm_xor_pd(ux, sign), by = _mm_xor_pd(uy, sign), bz = _mm_xor_pd(uz, sign);
    _mm_storeu_pd(cosR + k, _mm_add_pd(_mm_add_pd(_mm_mul_pd(bx, _mm_loadu_pd(run.nx + k)),
                                                  _mm_mul_pd(by, _mm_loadu_pd(run.ny + k))),
                                       _mm_mul_pd(bz, _mm_loadu_pd(run.nz + k))));
  }
  // The odd last pair, if any, goes through the scalar arithmetic.
  for (; k < n; ++k) OnePair(ec, en, run, k, r, cosE, cosR);
}

// The same in four-lane AVX vectors.
__attribute__((target("avx2"))) void Avx2Run(const Vec3& ec, const Vec3& en, const CellRun& run, std::size_t n,
                                             double* r, double* cosE, double* cosR) {
  const __m256d ex = _mm256_set1_pd(ec.v[0]), ey = _mm256_set1_pd(ec.v[1]), ez = _mm256_set1_pd(ec.v[2]);
  const __m256d mx = _mm256_set1_pd(en.v[0]), my = _mm256_set1_pd(en.v[1]), mz = _mm256_set1_pd(en.v[2]);
  const __m256d one = _mm256_set1_pd(1.0), sign = _mm256_set1_pd(-0.0);
  std::size_t k = 0;
  // For example, n = 7 gives one block of four (k = 0..3), then the tail loop handles k = 4, 5 and
  // 6.
  for (; k + 4 <= n; k += 4) {
    const __m256d dx = _mm256_sub_pd(_mm256_loadu_pd(run.x + k), ex);
    const __m256d dy = _mm256_sub_pd(_mm256_loadu_pd(run.y + k), ey);
    const __m256d dz = _mm256_sub_pd(_mm256_loadu_pd(run.z + k), ez);
    const __m256d sum =
        _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)), _mm256_mul_pd(dz, dz));
    const __m256d d = _mm256_sqrt_pd(sum);
    const __m256d inv = _mm256_div_pd(one, d);
    const __m256d ux = _mm256_mul_pd(dx, inv), uy = _mm256_mul_pd(dy, inv), uz = _mm256_mul_pd(dz, inv);
    _mm256_storeu_pd(r + k, d);
    _mm256_storeu_pd(cosE + k, _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(ux, mx), _mm256_mul_pd(uy, my)),
                                             _mm256_mul_pd(uz, mz)));
    const __m256d bx = _mm256_xor_pd(ux, sign), by = _mm256_xor_pd(uy, sign), bz = _mm256_xor_pd(uz, sign);
    _mm256_storeu_pd(cosR + k, _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(bx, _mm256_loadu_pd(run.nx + k)),
                                                           _mm256_mul_pd(by, _mm256_loadu_pd(run.ny + k))),
                                             _mm256_mul_pd(bz, _mm256_loadu_pd(run.nz + k))));
  }
  for (; k < n; ++k) OnePair(ec, en, run, k, r, cosE, cosR);
}

RunLoop Chosen() {
  // Readies the CPU feature data before the query, since this may run during static
  // initialisation.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? Avx2Run : Sse2Run;
}

#endif

void PlainRun(const Vec3& ec, const Vec3& en, const CellRun& run, std::size_t n, double* r, double* cosE,
              double* cosR) {
  for (std::size_t k = 0; k < n; ++k) OnePair(ec, en, run, k, r, cosE, cosR);
}

#if !defined(__x86_64__)
RunLoop Chosen() { return PlainRun; }
#endif

// One pair's plain reach, as every lane of the vector loop takes it.
inline void OneReach(const double* r, const double* cosE, const double* cosR, std::size_t k, double* reach,
                     double* base, PlainReach& out) {
  const double e = cosE[k], c = cosR[k];
  // Bitwise & on the bools avoids branches. Writing !(e <= 0) instead of e > 0 keeps NaN cosines
  // as "maybe", so they end up flagged unsure rather than silently dropped.
  const bool maybe = (r[k] != 0) & !(e <= 0) & !(c <= 0);
  // Example: r = 2, e = 0.5, c = 5e-7 gives maybe true and sure false, so reach 0, base 1 and
  // unsure set.
  const bool sure = maybe & (e >= 1e-6) & (c >= 1e-6);
  reach[k] = sure ? 1 : 0;
  // Pairs that do not reach get base 1, a neutral value, instead of their cosine.
  base[k] = sure ? e : 1;
  out.reached += sure ? 1 : 0;
  out.unsure |= maybe != sure;
}

using ReachLoop = PlainReach (*)(const double*, const double*, const double*, std::size_t, double*, double*);

PlainReach PlainReaches(const double* r, const double* cosE, const double* cosR, std::size_t n, double* reach,
                        double* base) {
  PlainReach out;
  for (std::size_t k = 0; k < n; ++k) OneReach(r, cosE, cosR, k, reach, base, out);
  return out;
}

#if defined(__x86_64__)

// Four pairs at a time.
__attribute__((target("avx2,popcnt"))) PlainReach Avx2Reaches(const double* r, const double* cosE,
                                                              const double* cosR, std::size_t n, double* reach,
                                                              double* base) {
  const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0), tiny = _mm256_set1_pd(1e-6);
  PlainReach out;
  int unsure = 0;
  std::size_t k = 0;
  for (; k + 4 <= n; k += 4) {
    const __m256d e = _mm256_loadu_pd(cosE + k), c = _mm256_loadu_pd(cosR + k);
    // NEQ_UQ and NLE_UQ are true for NaN, matching r != 0 and !(e <= 0) in OneReach. GE_OQ below
    // is false for NaN, matching e >= 1e-6.
    const __m256d maybe = _mm256_and_pd(
        _mm256_cmp_pd(_mm256_loadu_pd(r + k), zero, _CMP_NEQ_UQ),
        _mm256_and_pd(_mm256_cmp_pd(e, zero, _CMP_NLE_UQ), _mm256_cmp_pd(c, zero, _CMP_NLE_UQ)));
    const __m256d sure =
        _mm256_and_pd(maybe, _mm256_and_pd(_mm256_cmp_pd(e, tiny, _CMP_GE_OQ), _mm256_cmp_pd(c, tiny, _CMP_GE_OQ)));
    // A true lane is all ones, so AND with 1.0 stores exactly 1.0; a false lane stores 0.
    _mm256_storeu_pd(reach + k, _mm256_and_pd(sure, one));
    // blendv takes e in lanes whose sure mask has its sign bit set, and 1 elsewhere.
    _mm256_storeu_pd(base + k, _mm256_blendv_pd(one, e, sure));
    const int m = _mm256_movemask_pd(sure);
    out.reached += static_cast<std::size_t>(__builtin_popcount(static_cast<unsigned>(m)));
    // XOR of the two lane masks leaves the lanes that may reach but are not sure.
    unsure |= _mm256_movemask_pd(maybe) ^ m;
  }
  // Set before the tail loop, because OneReach only ORs into out.unsure and never clears it.
  out.unsure = unsure != 0;
  for (; k < n; ++k) OneReach(r, cosE, cosR, k, reach, base, out);
  return out;
}

ReachLoop ChosenReach() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? Avx2Reaches : PlainReaches;
}

#else

ReachLoop ChosenReach() { return PlainReaches; }

#endif

// One pair's rate added, as every lane of the vector loop does it.
inline void OneRate(const RateRun& run, std::size_t k) {
  // A NaN reach compares unequal to 0 and so counts as reaching here, as in the vector loop's
  // NEQ_UQ test.
  if (run.reach[k] == 0) return;
  // Evaluated as ((atomsNorm * power) * cosR) / (r * r) * omega; Avx2Rates builds D in this same
  // order.
  const double D = run.atomsNorm * run.power[k] * run.cosR[k] / (run.r[k] * run.r[k]) * run.omega;
  const double Dk = D * run.weight;
  // The Single sum is widened, added in Double, then rounded back to Single once.
  run.live[k] = static_cast<float>(run.live[k] + Dk);
  run.field[k] = static_cast<float>(run.field[k] + Dk);
  run.touched[k] = 1;
  if (run.liveTouched != nullptr) run.liveTouched[k] = 1;
}

using RateLoop = void (*)(const RateRun&, std::size_t);

void PlainRates(const RateRun& run, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) OneRate(run, k);
}

#if defined(__x86_64__)

// Four pairs at a time; the lanes out of reach keep their sums.
__attribute__((target("avx2"))) void Avx2Rates(const RateRun& run, std::size_t n) {
  const __m256d atomsNorm = _mm256_set1_pd(run.atomsNorm), omega = _mm256_set1_pd(run.omega),
                weight = _mm256_set1_pd(run.weight), zero = _mm256_setzero_pd();
  std::size_t k = 0;
  for (; k + 4 <= n; k += 4) {
    // One bit per lane whose reach is nonzero.
    const int lanes = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(run.reach + k), zero, _CMP_NEQ_UQ));
    // A block with no reaching pair is skipped whole, leaving its sums and flags untouched.
    if (lanes == 0) continue;
    const __m256d r = _mm256_loadu_pd(run.r + k);
    const __m256d D = _mm256_mul_pd(
        _mm256_div_pd(_mm256_mul_pd(_mm256_mul_pd(atomsNorm, _mm256_loadu_pd(run.power + k)), _mm256_loadu_pd(run.cosR + k)),
                      _mm256_mul_pd(r, r)),
        omega);
    const __m256d Dk = _mm256_mul_pd(D, weight);
    // Four Singles widened, added and narrowed, the same steps as OneRate's cast.
    const __m128 live = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(run.live + k)), Dk));
    const __m128 field = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(run.field + k)), Dk));
    // When all four lanes reach, the block is stored whole. Otherwise only reaching lanes are
    // written back, so any inf or NaN computed in unreached lanes, such as from r = 0, is
    // discarded.
    if (lanes == 0xf) {
      _mm_storeu_ps(run.live + k, live);
      _mm_storeu_ps(run.field + k, field);
    } else {
      // _mm_store_ps requires 16-byte alignment.
      alignas(16) float l[4], f[4];
      _mm_store_ps(l, live);
      _mm_store_ps(f, field);
      for (int a = 0; a < 4; ++a)
        if ((lanes >> a) & 1) {
          run.live[k + static_cast<std::size_t>(a)] = l[a];
          run.field[k + static_cast<std::size_t>(a)] = f[a];
        }
    }
    for (int a = 0; a < 4; ++a)
      if ((lanes >> a) & 1) {
        run.touched[k + static_cast<std::size_t>(a)] = 1;
        if (run.liveTouched != nullptr) run.liveTouched[k + static_cast<std::size_t>(a)] = 1;
      }
  }
  for (; k < n; ++k) OneRate(run, k);
}

RateLoop ChosenRates() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? Avx2Rates : PlainRates;
}

#else

RateLoop ChosenRates() { return PlainRates; }

#endif

}  // namespace

PlainReach PlainReachRun(const double* r, const double* cosE, const double* cosR, std::size_t n, double* reach,
                         double* base) {
  // Chosen on the first call; C++ makes the initialisation of this local static thread-safe.
  static const ReachLoop loop = ChosenReach();
  return loop(r, cosE, cosR, n, reach, base);
}

bool PlainReachRunWidth(int lanes, const double* r, const double* cosE, const double* cosR, std::size_t n,
                        double* reach, double* base, PlainReach& out) {
  ReachLoop loop = nullptr;
  // Width 1 is always available; any width not matched leaves loop null, and the call then returns
  // false.
  if (lanes == 1) loop = PlainReaches;
#if defined(__x86_64__)
  if (lanes == 4 && __builtin_cpu_supports("avx2")) loop = Avx2Reaches;
#endif
  if (loop == nullptr) return false;
  // out is written only when a loop exists.
  out = loop(r, cosE, cosR, n, reach, base);
  return true;
}

void AddRates(const RateRun& run, std::size_t n) {
  // Picked once per process, as in PlainReachRun.
  static const RateLoop loop = ChosenRates();
  loop(run, n);
}

bool AddRatesWidth(int lanes, const RateRun& run, std::size_t n) {
  RateLoop loop = nullptr;
  if (lanes == 1) loop = PlainRates;
#if defined(__x86_64__)
  // AVX2 is checked at each call, so a false return means this processor lacks it.
  if (lanes == 4 && __builtin_cpu_supports("avx2")) loop = Avx2Rates;
#endif
  if (loop == nullptr) return false;
  loop(run, n);
  return true;
}

void PairGeometryRun(const Vec3& ec, const Vec3& en, const CellRun& run, std::size_t n, double* r, double* cosE,
                     double* cosR) {
  // Chosen once on first use, so every call in the process uses the same width.
  static const RunLoop loop = Chosen();
  loop(ec, en, run, n, r, cosE, cosR);
}

bool PairGeometryRunWidth(int lanes, const Vec3& ec, const Vec3& en, const CellRun& run, std::size_t n, double* r,
                          double* cosE, double* cosR) {
  RunLoop loop = nullptr;
  if (lanes == 1) loop = PlainRun;
#if defined(__x86_64__)
  // Every x86-64 processor has SSE2, so width 2 needs no feature check.
  if (lanes == 2) loop = Sse2Run;
  if (lanes == 4 && __builtin_cpu_supports("avx2")) loop = Avx2Run;
#endif
  if (loop == nullptr) return false;
  loop(ec, en, run, n, r, cosE, cosR);
  return true;
}

}  // namespace qel::redep
