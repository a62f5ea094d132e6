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
  const double dx = run.x[k] - ec.v[0], dy = run.y[k] - ec.v[1], dz = run.z[k] - ec.v[2];
  const double sum = dx * dx + dy * dy + dz * dz;
  const double d = std::sqrt(sum);
  const double inv = 1 / d;
  const double ux = dx * inv, uy = dy * inv, uz = dz * inv;
  r[k] = d;
  cosE[k] = ux * en.v[0] + uy * en.v[1] + uz * en.v[2];
  cosR[k] = (-ux) * run.nx[k] + (-uy) * run.ny[k] + (-uz) * run.nz[k];
}

using RunLoop = void (*)(const Vec3&, const Vec3&, const CellRun&, std::size_t, double*, double*, double*);

#if defined(__x86_64__)

// The loop in two-lane SSE2 vectors (every x86-64 has them), the rest one by one.
void Sse2Run(const Vec3& ec, const Vec3& en, const CellRun& run, std::size_t n, double* r, double* cosE,
             double* cosR) {
  const __m128d ex = _mm_set1_pd(ec.v[0]), ey = _mm_set1_pd(ec.v[1]), ez = _mm_set1_pd(ec.v[2]);
  const __m128d mx = _mm_set1_pd(en.v[0]), my = _mm_set1_pd(en.v[1]), mz = _mm_set1_pd(en.v[2]);
  const __m128d one = _mm_set1_pd(1.0), sign = _mm_set1_pd(-0.0);
  std::size_t k = 0;
  for (; k + 2 <= n; k += 2) {
    const __m128d dx = _mm_sub_pd(_mm_loadu_pd(run.x + k), ex);
    const __m128d dy = _mm_sub_pd(_mm_loadu_pd(run.y + k), ey);
    const __m128d dz = _mm_sub_pd(_mm_loadu_pd(run.z + k), ez);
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
  for (; k < n; ++k) OnePair(ec, en, run, k, r, cosE, cosR);
}

// The same in four-lane AVX vectors.
__attribute__((target("avx2"))) void Avx2Run(const Vec3& ec, const Vec3& en, const CellRun& run, std::size_t n,
                                             double* r, double* cosE, double* cosR) {
  const __m256d ex = _mm256_set1_pd(ec.v[0]), ey = _mm256_set1_pd(ec.v[1]), ez = _mm256_set1_pd(ec.v[2]);
  const __m256d mx = _mm256_set1_pd(en.v[0]), my = _mm256_set1_pd(en.v[1]), mz = _mm256_set1_pd(en.v[2]);
  const __m256d one = _mm256_set1_pd(1.0), sign = _mm256_set1_pd(-0.0);
  std::size_t k = 0;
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

}  // namespace

void PairGeometryRun(const Vec3& ec, const Vec3& en, const CellRun& run, std::size_t n, double* r, double* cosE,
                     double* cosR) {
  static const RunLoop loop = Chosen();
  loop(ec, en, run, n, r, cosE, cosR);
}

bool PairGeometryRunWidth(int lanes, const Vec3& ec, const Vec3& en, const CellRun& run, std::size_t n, double* r,
                          double* cosE, double* cosR) {
  RunLoop loop = nullptr;
  if (lanes == 1) loop = PlainRun;
#if defined(__x86_64__)
  if (lanes == 2) loop = Sse2Run;
  if (lanes == 4 && __builtin_cpu_supports("avx2")) loop = Avx2Run;
#endif
  if (loop == nullptr) return false;
  loop(ec, en, run, n, r, cosE, cosR);
  return true;
}

}  // namespace qel::redep
