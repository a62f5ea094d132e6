#include "engine/database/thruster_data.h"

#include <cmath>

#include "engine/database/database_lookup.h"
#include "engine/core/cell_counts.h"
#include "engine/core/procedure_handler.h"
#include "engine/core/support_contact.h"
#include "engine/core/thruster_record.h"
#include "numerics/cell_tables.h"
#include "numerics/locale_parse.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {
constexpr Long kFirstTableStart = 24;  // the tables-in-cell follow the fifteen Table 1 numbers

struct Lookup {
  Long row = 0, last = 0, heading = 0;
};

Lookup Named(UserPort& port, const VbArray<Text, 2>& db, Long rows, Long table, const Text& name) {
  Lookup l;
  DataBaseTableRows(port, db, rows, table, name, l.row, l.last, l.heading);
  return l;
}

// Fills steps that may fail; a failure is reported and the record goes on.
void FillShares(VbArray<Variant, 1>& TD, double X1, double X2, double charge1, double charge2, double M1,
                double elemCharge, double avogadro) {
  const double m1 = (M1 / 1000) / avogadro;
  const double q1 = elemCharge * charge1;
  const double q2 = elemCharge * charge2;
  // Both terms use the first species' mass.
  const double a1 = X1 * std::pow(q1, 1.5) * std::pow(m1, -0.5);
  const double a2 = X2 * std::pow(q2, 1.5) * std::pow(m1, -0.5);
  const double s = a1 + a2;
  const double share1 = a1 / s, share2 = a2 / s;
  if (!std::isfinite(share1) || !std::isfinite(share2)) throw DivisionByZeroError();
  TD(thrslot::Share(1)) = share1;
  TD(thrslot::Share(2)) = share2;
}
}  // namespace

void aSpaceApplicationthrusterData(Env& env, const VbArray<Text, 2>& databaseTable, Long dbRowCount,
                                   ThrusterSetup& thruster, const PhysicalConstants& physics) {
  UserPort& port = env.port;
  const Text& thrModelName = thruster.thrModelName;
  VbArray<Variant, 1>& TD = thruster.td;
  VbArray<Variant, 1>& dbLinesUsed = thruster.dbLinesUsed;
  ProcedureHandler handler(port, "Error fautea_SpaceApplicationthrusterData ");
  const auto& db = databaseTable;
  try {
    Long n = TruncatedCount(dbLinesUsed(0).toDouble());

    // The thruster model's Table 1 row.
    Lookup t1 = Named(port, db, dbRowCount, 1, thrModelName);
    AppendDbLine(dbLinesUsed, n, t1.heading - 1);
    AppendDbLine(dbLinesUsed, n, t1.heading);
    AppendDbLine(dbLinesUsed, n, t1.row);
    for (Long i = 0; i <= 14; ++i) TD(thrslot::FirstCoefficient + i) = ExcelVal(env, db(t1.row, 3 + i));
    const Text table1 = Trim(db(t1.row, 5)), table2 = Trim(db(t1.row, 11)), table3 = Trim(db(t1.row, 12));
    const bool tabulated = TD(thrslot::ModelCode).toDouble() == 1000;

    // Its species in Table 10: a second row of the same model, further down
    // the same table, gives the second species.
    Lookup t10 = Named(port, db, dbRowCount, 10, thrModelName);
    AppendDbLine(dbLinesUsed, n, t10.heading - 1);
    AppendDbLine(dbLinesUsed, n, t10.heading);
    AppendDbLine(dbLinesUsed, n, t10.row);
    TD(thrslot::Species1Name) = db(t10.row, 2);
    const Variant X1 = ExcelVal(env, db(t10.row, 3));
    Variant X2;
    int k = 1;
    if (t10.row > 0) {
      const Long last10 = DataBaseTableLastRow(db, dbRowCount, t10.heading + 1);
      for (Long r = t10.row + 1; r <= last10; ++r) {
        if (Trim(db(r, 1)) != thrModelName) continue;
        AppendDbLine(dbLinesUsed, n, r);
        k = 2;
        TD(thrslot::Species2Name) = db(r, 2);
        X2 = ExcelVal(env, db(r, 3));
        break;
      }
    }

    // Charge number and molar mass of each species from Table 6.
    Lookup s1 = Named(port, db, dbRowCount, 6, TD(thrslot::Species1Name).toText());
    AppendDbLine(dbLinesUsed, n, s1.heading - 1);
    AppendDbLine(dbLinesUsed, n, s1.heading);
    AppendDbLine(dbLinesUsed, n, s1.row);
    const Variant charge1 = ExcelVal(env, db(s1.row, 3));
    const Variant M1 = ExcelVal(env, db(s1.row, 4));
    TD(thrslot::SpeciesCount) = k;
    TD(thrslot::Charge(1)) = charge1;
    TD(thrslot::Fraction(1)) = X1;
    TD(thrslot::MolarMass(1)) = M1;
    TD(thrslot::Share(1)) = 1;
    Variant charge2;
    if (k == 2) {
      Lookup s2 = Named(port, db, dbRowCount, 6, TD(thrslot::Species2Name).toText());
      AppendDbLine(dbLinesUsed, n, s2.row);
      charge2 = ExcelVal(env, db(s2.row, 3));
      TD(thrslot::Charge(2)) = charge2;
      TD(thrslot::Fraction(2)) = X2;
      TD(thrslot::MolarMass(2)) = ExcelVal(env, db(s2.row, 4));
      TD(thrslot::Share(2)) = 0;
    }

    Variant e1, e2, e3;
    if (tabulated) {
      try {
        int last = 0, pairs = 0;
        ReadTable(env, table1, kFirstTableStart, TD, last, pairs);
        e1 = last;
        ReadTable(env, table2, last, TD, last, pairs);
        e2 = last;
        ReadTable(env, table3, last, TD, last, pairs);
        e3 = last;
      } catch (const VbError& e) {
        // Tables beyond TD(300): the tables read so far stay.
        handler.report(e);
      }
    }

    if (k == 2) {
      try {
        FillShares(TD, X1.toDouble(), X2.toDouble(), charge1.toDouble(), charge2.toDouble(), M1.toDouble(),
                   physics.elemCharge, physics.avogadro);
      } catch (const VbError& e) {
        handler.report(e);
      }
    } else {
      port.messageBox("Thruster without double chage not existing. If you need a new Model please contact Dravik.",
                      kSupportContactTitle, MsgButtons::OK, MsgIcon::Information);
      PetiteErreur(port, "faute x17 ");
    }

    dbLinesUsed(0) = Variant(static_cast<int>(n));
    TD(thrslot::TablesStart) = Variant(static_cast<Integer>(kFirstTableStart));
    TD(thrslot::Table1End) = e1;
    TD(thrslot::Table2End) = e2;
    TD(thrslot::Table3End) = e3;

    // An absent second charge counts as 0; equal charges pass.
    if (charge1.toDouble() > charge2.toDouble()) {
      ReportThenAbortPrompt(port,
                            "Error in database: the lowest charge shall be written first CHARGE1=" + charge1.toText() +
                                "    CHARGE2=" + charge2.toText(),
                            "Error Critical, see Tavrin");
    }
  } catch (const VbError& e) {
    handler.report(e);
  }
}

}  // namespace qel
