#pragma once
// The thruster record TD (-10..300) of one computation case: where each value
// lives, and a read-only view that names them. The database writes the
// record (engine/database/thruster_data.h); the plume reads it.
//
//   TD(-6..-4)  last index of tables-in-cell 3, 2, 1 (model 1000 only)
//   TD(-3)      24, the index after which the first table-in-cell starts
//   TD(-2/-1)   names of ion species 2 and 1
//   TD(1)       number of species; species k at 4k-2..4k+1: charge number,
//               fraction from Table 10, molar mass (g/mol), current share
//   TD(10..24)  Table 1 columns 3..17, the plume coefficients c10..c24
//               (TD(24) the plume model code)
//   TD(25..300) the tables-in-cell of model 1000, pairs X then Y
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

namespace thrslot {
constexpr Long Table3End = -6, Table2End = -5, Table1End = -4;
constexpr Long TablesStart = -3;
constexpr Long Species2Name = -2, Species1Name = -1;
constexpr Long SpeciesCount = 1;
// Species k = 1, 2.
constexpr Long Charge(int k) { return 4 * k - 2; }
constexpr Long Fraction(int k) { return 4 * k - 1; }
constexpr Long MolarMass(int k) { return 4 * k; }
constexpr Long Share(int k) { return 4 * k + 1; }
constexpr Long FirstCoefficient = 10, LastCoefficient = 24;
constexpr Long ModelCode = 24;
}  // namespace thrslot

// Reads convert as Variant::toDouble does (an empty entry reads 0, a text
// that is no number raises the type-mismatch error); an index beyond the
// record raises the subscript error.
class ThrusterRecord {
 public:
  explicit ThrusterRecord(const VbArray<Variant, 1>& td) : td_(td) {}

  Text species1Name() const { return td_(thrslot::Species1Name).toText(); }
  Text species2Name() const { return td_(thrslot::Species2Name).toText(); }
  double charge1() const { return at(thrslot::Charge(1)); }
  double charge2() const { return at(thrslot::Charge(2)); }
  double molarMass1() const { return at(thrslot::MolarMass(1)); }
  double share1() const { return at(thrslot::Share(1)); }
  double share2() const { return at(thrslot::Share(2)); }

  // Plume coefficient ck, k = 10..24.
  double coefficient(Long k) const { return at(k); }
  double code() const { return at(thrslot::ModelCode); }

  // Where the tables-in-cell lie: the first starts after tablesStart(), table
  // t (1..3) ends at tableEnd(t).
  double tablesStart() const { return at(thrslot::TablesStart); }
  double tableEnd(int t) const { return at(thrslot::Table1End - (t - 1)); }

  // Entry k of the record as a number (the tables-in-cell values).
  double at(Long k) const { return td_(k).toDouble(); }

 private:
  const VbArray<Variant, 1>& td_;
};

}  // namespace qel
