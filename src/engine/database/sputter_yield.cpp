#include "engine/database/sputter_yield.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/cell_counts.h"
#include "numerics/angles.h"
#include "numerics/cell_tables.h"
#include "numerics/constants.h"
#include "numerics/interpolate_table.h"
#include "numerics/scalar_helpers.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {
// The arithmetic errors the yield laws raise instead of giving infinities,
// as Divide does for the quotients.
double Log(double x) {
  if (!(x > 0)) throw InvalidProcedureCallError();
  return std::log(x);
}
double Power(double base, double exponent) {
  if ((base < 0 && exponent != std::floor(exponent)) || (base == 0 && exponent < 0)) throw InvalidProcedureCallError();
  return std::pow(base, exponent);
}

const Text kThetaAbove90 = "error SputtYield_at_ion If th > 90  ";
const Text kThetamAbove90 = "error SputtYield_at_ion If ThetamaxDeg > 90 ";
const Text kEmptyTable = "Warning Interpolation This should never occur Except big wrong database";

void NumericRow(YieldContext& context, double E, int g, const VbArray<Variant, 1>& yieldRows,
                const VbArray<Variant, 3>& yieldTable, VbArray<Variant, 2>& yieldAtEnergy) {
  auto at = [&](Long r, int c) { return yieldTable(g, r, c).toDouble(); };
  // Energy 0 marks a bracket not found: tabulated energies are positive.
  Long lo = 0, hi = 0;
  double eLo = 0, eHi = 0;
  const Long rows = TruncatedCount(yieldRows(g).toDouble());
  for (Long r = 1; r <= rows; ++r) {
    const double er = at(r, 1);
    if (er <= E && er > eLo) {
      lo = r;
      eLo = er;
    }
    if (er >= E && (eHi == 0 || er < eHi)) {
      hi = r;
      eHi = er;
    }
  }
  double y0, ym, thetam, b;
  const bool below = eHi != 0 && eLo == 0;
  if (eHi == 0) {
    const double root = std::sqrt(Divide(E, eLo));
    context.extrapolation();
    y0 = at(lo, 2) * root;
    ym = at(lo, 3) * root;
    thetam = at(lo, 4);
    b = at(lo, 5);
  } else if (below) {
    const double ratio = Divide(E, eHi);
    y0 = at(hi, 2) * (ratio * ratio);
    ym = at(hi, 3) * (ratio * ratio);
    thetam = at(hi, 4);
    b = at(hi, 5);
  } else {
    const double sL = std::sqrt(eLo), sU = std::sqrt(eHi), s = std::sqrt(E);
    y0 = at(lo, 2) + Divide((at(hi, 2) - at(lo, 2)) * (s - sL), sU + 0.001 - sL);
    ym = at(lo, 3) + Divide((at(hi, 3) - at(lo, 3)) * (s - sL), sU + 0.001 - sL);
    thetam = at(lo, 4) + Divide((at(hi, 4) - at(lo, 4)) * (1 / s - 1 / sL), 1 / sU + 0.001 * 0.001 - 1 / sL);
    b = at(lo, 5) + Divide((at(hi, 5) - at(lo, 5)) * (E - eLo), eHi + 0.001 - eLo);
  }
  double f;
  if (below && ym == 0) {
    f = -1;
  } else {
    f = Divide(-Log(Divide(ym, y0)), Log(std::cos(thetam * kDegree)));
  }
  yieldAtEnergy(g, 1) = y0;
  yieldAtEnergy(g, 2) = ym;
  yieldAtEnergy(g, 3) = thetam;
  yieldAtEnergy(g, 4) = b;
  yieldAtEnergy(g, 5) = f;
}
}  // namespace

void YieldPort::extrapolation() {
  if (database_.yieldExtrapolationWarned) return;
  database_.yieldExtrapolationWarned = true;
  env_.port.messageBox(
      "Warning : Extrapolation in energy for sputtering Yield: there should be always a max value. HERE we use "
      "the Square root law",
      "Required to update the sputtering DATABASE", MsgButtons::OK, MsgIcon::Information);
}

void YieldPort::angleAbove90(bool theta, bool thetam) {
  bool shown = false;
  if (theta && first(kThetaAbove90)) {
    env_.port.messageBox(kThetaAbove90, Text(), MsgButtons::OK, MsgIcon::Critical);
    shown = true;
  }
  if (thetam && first(kThetamAbove90)) {
    env_.port.messageBox(kThetamAbove90, Text(), MsgButtons::OK, MsgIcon::Critical);
    shown = true;
  }
  if (shown) ShowAbortPrompt(env_.port);
}

double YieldPort::cellTableAt(const Text& text, double x) {
  VbArray<Variant, 2> buffer(Bounds{0, 36}, Bounds{0, 2});
  int n = 0;
  CachedTable(env_, text, buffer, n);
  if (n < 1) {
    if (first(kEmptyTable)) ReportThenAbortPrompt(env_.port, kEmptyTable);
    return 0;
  }
  return InterpolateTable(env_.port, buffer, n, x);
}

double YieldNoticeRecord::cellTableAt(const Text&, double) {
  throw std::logic_error("tables written in cells are read on the calling thread only");
}

void YieldNoticeRecord::replay(YieldContext& to) const {
  for (const Notice& n : notices_) {
    if (n.kind == Kind::Extrapolation)
      to.extrapolation();
    else
      to.angleAbove90(n.theta, n.thetam);
  }
}

void SputtYieldVsEnergy(Env& env, DatabaseState& state, double E, const VbArray<Variant, 1>& yieldRows,
                        const VbArray<Variant, 3>& yieldTable, VbArray<Variant, 2>& yieldAtEnergy) {
  YieldPort context(env, state);
  SputtYieldVsEnergy(context, E, yieldRows, yieldTable, yieldAtEnergy);
}

void SputtYieldVsEnergy(YieldContext& context, double E, const VbArray<Variant, 1>& yieldRows,
                        const VbArray<Variant, 3>& yieldTable, VbArray<Variant, 2>& yieldAtEnergy, int gases) {
  const int last = gases < 2 ? 1 : 2;
  if (yieldRows(1).toDouble() == -1) {
    for (int g = 1; g <= last; ++g) {
      for (int c = 1; c <= 3; ++c) yieldAtEnergy(g, 5 + c) = yieldTable(g, 1, c);
      yieldAtEnergy(g, 1) = context.cellTableAt(yieldAtEnergy(g, 6).toText(), E);
      yieldAtEnergy(g, 4) = context.cellTableAt(yieldAtEnergy(g, 8).toText(), E);
    }
    return;
  }
  for (int g = 1; g <= last; ++g) NumericRow(context, E, g, yieldRows, yieldTable, yieldAtEnergy);
}

double SputtYield_at_ion(Env& env, double theta, int g, const VbArray<Variant, 2>& yieldAtEnergy, Single formulationF) {
  DatabaseState unused;  // the incidence law never extrapolates in energy
  YieldPort context(env, unused);
  return SputtYield_at_ion(context, theta, g, yieldAtEnergy, formulationF);
}

double SputtYield_at_ion(YieldContext& context, double theta, int g, const VbArray<Variant, 2>& yieldAtEnergy,
                         Single formulationF) {
  if (!Trim(yieldAtEnergy(1, 6).toText()).empty())
    return yieldAtEnergy(g, 1).toDouble() * context.cellTableAt(yieldAtEnergy(g, 7).toText(), theta);

  const double y0 = yieldAtEnergy(g, 1).toDouble();
  const double ym = yieldAtEnergy(g, 2).toDouble();
  const double thetam = yieldAtEnergy(g, 3).toDouble();
  double f = yieldAtEnergy(g, 5).toDouble();
  if (theta > 90 || thetam > 90) context.angleAbove90(theta > 90, thetam > 90);
  if (formulationF == 1 || formulationF == 3) f = Divide(1, f);
  if (theta <= thetam) return y0 * Power(std::cos(theta * DegToRad(1)), -f);
  return Divide(ym * (90 - theta), 90 - thetam);
}

}  // namespace qel
