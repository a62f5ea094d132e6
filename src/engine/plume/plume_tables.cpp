/*
 * Copies the three X,Y tables of the tabulated plume from the thruster record into working arrays
 * and checks their lengths. For a spectrum step, it also cuts the density table down to one
 * angular bin. Consecutive record positions bound each table, and the caller's shown flag carries
 * across calls whether the boxes were already shown.
 */
#include "engine/plume/plume_tables.h"

#include <algorithm>
#include <cmath>

#include "numerics/warning_log.h"

namespace qel {

namespace {
// Whole pairs between two positions, rounded down: 10 to 17 gives 3.
Long PairCount(double from, double to) { return static_cast<Long>(std::floor((to - from) / 2)); }

struct Positions {
  double p1, p2, p3, p4;
};

// An empty position counts as 0.
Positions ReadPositions(const ThrusterRecord& td) {
  return {td.tablesStart(), td.tableEnd(1), td.tableEnd(2), td.tableEnd(3)};
}

// Row i takes the values at start + 2i - 1 and start + 2i, so start is the position just before
// the first X.
void CopyTable(const ThrusterRecord& td, double start, Long n, VbArray<double, 2>& table) {
  table.redim(Bounds{0, std::max<Long>(n, 0) + 4}, Bounds{1, 2});
  const Long s = static_cast<Long>(start);
  for (Long i = 1; i <= n; ++i) {
    table(i, 1) = td.at(s + 2 * i - 1);
    table(i, 2) = td.at(s + 2 * i);
  }
}
}  // namespace

void PlumeSpectrumChecks(UserPort& port, const ThrusterRecord& td, double modelCode, bool& shown) {
  // Fixed at entry, so a second failure within the first call still gets its own box.
  const bool quiet = shown;
  bool failed = false;
  const auto refuse = [&](const Text& text) {
    failed = true;
    if (quiet) {
      port.prependWarning("_" + text);
      return;
    }
    port.messageBox(text, Text(), MsgButtons::OK, MsgIcon::Critical);
    shown = true;
  };
  if (modelCode != 1000)
    refuse(
        "Spectrum limit: the thruster model shall be 1000. Please modify the input with a thruster MODEL 1000. The "
        "program will abort");
  const Positions pos = ReadPositions(td);
  if (PairCount(pos.p1, pos.p2) <= 1)
    refuse(
        "Spectrum limit: the thruster model shall use \"table-in-cell\" tables for density, energy, ratioXe+. Please "
        "modify the input with a thruster defined by tables. The program will abort");
  if (failed && !quiet) ShowAbortPrompt(port);
}

void ReadPlumeTables(UserPort& port, const ThrusterRecord& td, PlumeTables& tables, bool& shown) {
  const bool quiet = shown;
  const Positions pos = ReadPositions(td);
  tables.n1 = PairCount(pos.p1, pos.p2);
  tables.n2 = PairCount(pos.p2, pos.p3);
  tables.n3 = PairCount(pos.p3, pos.p4);
  bool failed = false;
  auto check = [&](Long n, double from, double to, const char* message) {
    // Only an exact even span passes: 10 to 17 gives n = 3, and 6 != 7 is reported, while three
    // pairs are still copied.
    if (2.0 * n == to - from) return;
    failed = true;
    if (quiet)
      port.prependWarning("_" + Text(message));
    else
      port.messageBox(message, Text(), MsgButtons::OK, MsgIcon::Critical);
  };
  check(tables.n1, pos.p1, pos.p2, "error table density thruster Model 1000 ");
  check(tables.n2, pos.p2, pos.p3, "error table energy thruster Model 1000 ");
  check(tables.n3, pos.p3, pos.p4, "error table IonPlus density ratio  thruster Model 1000 ");
  if (failed) {
    shown = true;
    if (!quiet) ShowAbortPrompt(port);
  }
  CopyTable(td, pos.p1, tables.n1, tables.density);
  CopyTable(td, pos.p2, tables.n2, tables.energy);
  CopyTable(td, pos.p3, tables.n3, tables.ratio);
}

double ApplySpectrumWindow(PlumeTables& tables, Long s) {
  VbArray<double, 2>& t = tables.density;
  // For n1 = 10 and s = 3, k = 7: rows 7 and 8 stay, row 6 becomes (X7 - 0.001, 0) and row 9
  // becomes (X8 + 0.001, 0). With s = n1, k = 0 and -1 is returned.
  const Long k = tables.n1 - s;
  double angle = -1;
  // The rows are taken in table order; the edges read rows k and k + 1, which
  // keep their values.
  for (Long i = 1; i <= tables.n1; ++i) {
    if (i == k) {
      angle = t(k, 1);
    } else if (i == k - 1) {
      t(i, 1) = t(k, 1) - 0.001;
      t(i, 2) = 0;
    } else if (i == k + 1) {
      // kept
    } else if (i == k + 2) {
      t(i, 1) = t(k + 1, 1) + 0.001;
      t(i, 2) = 0;
    } else {
      t(i, 2) = 0;
    }
  }
  return angle;
}

}  // namespace qel
