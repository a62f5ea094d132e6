#pragma once
// Sputtering yield of a material under the thruster's ions, against the ion
// energy and the incidence, from the material's Table 9 data as the
// sputtering pass lays them out:
//   yieldRows(g), g = 1, 2: yield rows of gas g, -1 for tables-in-cell
//   yieldTable(g, r, 1..5): row r of gas g: energy (eV), Y0, Ym, thetam (deg), B;
//     in the table-in-cell form row 1 holds three texts: Y0 against energy,
//     the yield factor against incidence, B against energy
//   yieldAtEnergy(g, 1..8): Y0, Ym, thetam, B, exponent f at one energy;
//     6..8 the three texts of the table-in-cell form
#include <vector>

#include "engine/database/database_state.h"
#include "numerics/library_state.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"
#include "numerics/warning_log.h"

namespace qel {

// Where the yield routines' messages go, and how they read a table written
// in a cell.
class YieldContext {
 public:
  virtual ~YieldContext() = default;
  // Above the last tabulated energy the square-root law is used.
  virtual void extrapolation() = 0;
  // An incidence (theta) or an angle of maximum yield (thetam) above 90 degrees.
  virtual void angleAbove90(bool theta, bool thetam) = 0;
  // The value at x of the table written in text; a text without pairs gives
  // 0, announced.
  virtual double cellTableAt(const Text& text, double x) = 0;
};

// Shows the messages as they come: the energy extrapolation once per
// process, the angle boxes (then the abort prompt) and the empty-table
// warning every time, or, with a once-per-pass state, the first time only,
// later ones going to the warning log. Abort throws AbortRequested.
class YieldPort : public YieldContext {
 public:
  YieldPort(Env& env, DatabaseState& database, OncePerCall* oncePerPass = nullptr)
      : env_(env), database_(database), once_(oncePerPass) {}
  void extrapolation() override;
  void angleAbove90(bool theta, bool thetam) override;
  double cellTableAt(const Text& text, double x) override;

 private:
  bool first(const Text& text) { return once_ == nullptr || once_->first(text); }
  Env& env_;
  DatabaseState& database_;
  OncePerCall* once_;
};

// Keeps the messages of numeric yield data, on any thread, for replay on the
// calling thread in the order they came. Tables written in cells go through
// the library's cache, which is not for many threads: they are refused.
class YieldNoticeRecord : public YieldContext {
 public:
  void extrapolation() override { notices_.push_back({Kind::Extrapolation, false, false}); }
  void angleAbove90(bool theta, bool thetam) override { notices_.push_back({Kind::Angle, theta, thetam}); }
  double cellTableAt(const Text& text, double x) override;
  void replay(YieldContext& to) const;
  bool empty() const { return notices_.empty(); }

 private:
  enum class Kind { Extrapolation, Angle };
  struct Notice {
    Kind kind;
    bool theta, thetam;
  };
  std::vector<Notice> notices_;
};

// Fills rows 1 and 2 of yieldAtEnergy at the ion energy E (eV). The first
// gas's row count decides the form for both. Numeric rows are interpolated
// in the square root of the energy (thetam in its inverse); above the last
// energy the square-root law is used, announced once per process, below the
// first the square law. Has no handler: a gas without yield rows and
// undefined exponents raise the run-time error to the caller.
void SputtYieldVsEnergy(Env& env, DatabaseState& state, double E, const VbArray<Variant, 1>& yieldRows,
                        const VbArray<Variant, 3>& yieldTable, VbArray<Variant, 2>& yieldAtEnergy);
// The same for the first `gases` gases only (1 or 2): a thruster with a single
// ion species needs no yield data of a second gas.
void SputtYieldVsEnergy(YieldContext& context, double E, const VbArray<Variant, 1>& yieldRows,
                        const VbArray<Variant, 3>& yieldTable, VbArray<Variant, 2>& yieldAtEnergy, int gases = 2);

// The yield (atoms per ion) of gas g at the incidence theta (degrees from the
// normal): Y0 cos(theta)^-f up to thetam, then a straight fall from Ym to 0
// at 90 degrees; formulationF 1 or 3 takes 1/f. An incidence or thetam above
// 90 degrees is reported, with the abort prompt.
double SputtYield_at_ion(Env& env, double theta, int g, const VbArray<Variant, 2>& yieldAtEnergy, Single formulationF);
double SputtYield_at_ion(YieldContext& context, double theta, int g, const VbArray<Variant, 2>& yieldAtEnergy,
                         Single formulationF);

}  // namespace qel
