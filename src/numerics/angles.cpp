/*
 * Arc cosines, arc tangents and degree conversions, each taking x before y. The Acos family clamps
 * cosines that rounding pushed past ±1 and reports through PetiteErreur according to how far they
 * went. The arc tangents give angles over [0, 2pi) or (-pi, pi], and Atn2Key gives a rising key
 * with no trigonometry. deg reduces radians to [0, 360) in whole-number steps and checks its
 * result by converting back.
 */
#include "numerics/angles.h"

#include <cmath>

#include "numerics/constants.h"
#include "numerics/general_format.h"
#include "numerics/number_format.h"
#include "numerics/number_picture.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {

constexpr double kFullTurn14 = 6.28318530717958;  // 2 x kPi14, as the full-turn constant is written
constexpr double kKeyLimit = 1E11;

// A number as a message shows it: general form, the user locale's mark.
Text MessageNumber(UserPort& port, double v) { return GeneralNumberText(v, false, LocaleDecimalMark(port)[0]); }

// The whole-number steps of deg: false when the value does not fit a Long.
bool ToLong(double v, Long& out) {
  // Non-finite values are refused up front, and any VbError from CLng becomes false.
  if (!std::isfinite(v)) return false;
  try {
    out = CLng(v);
    return true;
  } catch (const VbError&) {
    return false;
  }
}

}  // namespace

Variant ArcCos(const Variant& x) { return Variant(ArcCos(x.toDouble())); }

double ArcCos(double v) {
  if (v >= 1) return 0.0;
  if (v <= -1) return 4 * std::atan(1.0);
  // acos(v) is computed as atan(-v / sqrt(1 - v^2)) + pi/2; v = 0 gives pi/2.
  return std::atan(-v / std::sqrt(-v * v + 1)) + 2 * std::atan(1.0);
}

double Acos(UserPort& port, double cc) {
  const double pi = 4 * std::atan(1.0);
  const double d = std::fabs(cc) - 1;
  if (d < 0) return std::atan(-cc / std::sqrt(1 - cc * cc)) + pi / 2;
  if (d >= 4E-16 && d < 9E-16) {
    // Frequent in the geometry: logged without asking.
    PetiteErreur(
        port, "_Acos arrondi faute Abs(cc) - 1# < 400E-18      " + FormatPicture(port, 1 - std::fabs(cc), "##0.0E+00"));
  } else if (!(d < 4E-16) && d > 0.1) {
    PetiteErreur(port, ToCp1252("Acosfaute Acos d'un cos > 1 ? -> arrondi à 1 ") + MessageNumber(port, cc));
  }
  // Exactly +-1 (d = 0) also lands here and gives 0 or pi silently.
  return cc > 0 ? 0.0 : pi;
}

bool AcosIsQuiet(double cc) {
  const double d = std::fabs(cc) - 1;
  if (d < 0) return true;
  // These tests must mirror the two message tests of Acos exactly.
  return !(d >= 4E-16 && d < 9E-16) && !(!(d < 4E-16) && d > 0.1);
}

Single Atan2(Single x, Single y) {
  if (y == 0) return x < 0 ? static_cast<Single>(kPi) : 0.0f;  // the single-precision pi
  if (x == 0) return static_cast<Single>(y > 0 ? kPi14 / 2 : -kPi14 / 2);
  if (x > 0) return static_cast<Single>(std::atan(static_cast<double>(y / x)));
  // In the left half-plane the result is pi minus the reference angle, signed by y; x = -1, y = 1
  // gives 3pi/4.
  const double a = kPi14 - std::atan(static_cast<double>(std::fabs(y) / std::fabs(x)));
  return static_cast<Single>(y > 0 ? a : -a);
}

double AtnPos(double t) {
  const double a = std::atan(t);
  return a < 0 ? a + kFullTurn14 : a;
}

double Atn2(UserPort& port, double x, double y) {
  double r;
  if (x != 0) {
    double q = y / x;
    if (!std::isfinite(q)) {
      PetiteErreur(port, "Atn2faute");
      q = 0;
    }
    r = AtnPos(q);
  } else {
    r = y >= 0 ? kPi14 / 2 : 3 * kPi14 / 2;
  }
  // Example: x = -1, y = 1 gives q = -1, AtnPos gives 7pi/4, and minus pi leaves 3pi/4; x = -1, y
  // = -1 gives pi/4 + pi.
  if (x < 0) r = y <= 0 ? r + kPi14 : r - kPi14;
  // This is reached when q underflows or falls back to 0 with x < 0 and y > 0: r - pi is then -pi,
  // and this step lifts it to pi.
  if (r < 0) r += 2 * kPi14;
  return r;
}

double Atan2Signed(double x, double y) {
  if (x == 0) return y >= 0 ? kPi14 / 2 : -kPi14 / 2;
  double a = std::atan(y / x);
  if (x < 0) {
    a += kPi14;
    // Third quadrant: x = -1, y = -1 gives pi/4 + pi - 2pi = -3pi/4.
    if (y < 0) a -= kFullTurn14;
  }
  return a;
}

Variant Atn2Key(UserPort& port, const Variant& x, const Variant& y) {
  const double xv = x.toDouble();
  const double yv = y.toDouble();
  double k;
  if (yv != 0) {
    k = -xv / yv;
    if (!std::isfinite(k)) {
      PetiteErreur(port, "Atn2faute");
      k = 0;
    }
    // The clamp keeps the upper half within +-1E11, so the lower half, shifted by 2E11, cannot
    // overlap it.
    if (k > kKeyLimit) k = kKeyLimit;
    if (k < -kKeyLimit) k = -kKeyLimit;
  } else {
    k = xv >= 0 ? -kKeyLimit : kKeyLimit;
  }
  // Examples: (0, 1) gives 0, (-1, 0) gives 1E11, (0, -1) gives 2E11.
  if (yv < 0) k += 2 * kKeyLimit;
  return Variant(k);
}

double RadToDeg(double x) { return x / kPi14 * 180; }

double DegToRad(double x) { return x * kPi14 / 180; }

Variant DegToRadV(const Variant& d) { return Variant(DegToRad(d.toDouble())); }

double deg(Env& env, double x) {
  if (std::fabs(x) <= 4.45E-16) return 0;
  bool failed = false;
  const double d = RadToDeg(x);
  Long k = 0, k2 = 0;
  if (!ToLong(std::floor(d / 360), k)) failed = true;
  if (!ToLong(d / 360, k2)) failed = true;
  // When d / 360 rounds up, n is the floor and r lies in [0, 360); otherwise n is one lower and r
  // lies in [360, 720). Example d = 100: k = k2 = 0, n = -1, r = 460, e = 100. For d = -90: k =
  // -1, k2 = 0, n = -1, e = 270.
  const Long n = k2 > k ? k : k - 1;
  const double r = d - static_cast<double>(n) * 360;  // a positive remainder
  const double m = std::floor(r);
  double e = 0;
  Long mLong = 0;
  if (ToLong(m, mLong)) {
    // The integer part is taken mod 360 and the fraction added back, which folds r into [0, 360).
    e = (r - m) + mLong % 360;
  } else {
    failed = true;
  }
  if (failed) {
    // A value too large for the whole-number steps: said once, then the
    // checks run on what could be computed.
    PetiteErreur(env.port, "degfaute" + MessageNumber(env.port, x));
  }

  if (!(0 <= e && e < 360)) PetiteErreur(env.port, "DegEst < 0 Or DegEst >= 360");
  if (e == 360) PetiteErreur(env.port, "DegEst = 360");
  // x is rebuilt from k whole turns plus e; for d = -90 that is -360 + 270 degrees.
  const double back = (static_cast<double>(k) * 360 + e) / 180 * kPi14 - x;
  if (std::fabs(back) > 1E-7) PetiteErreur(env.port, "Deg Verification inverse" + FormatSig(env, back, 5));
  return e;
}

}  // namespace qel
