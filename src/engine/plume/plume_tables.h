#pragma once
// The tabulated plume model (code 1000): three X,Y tables against the angle
// from the thruster axis, written as tables-in-cell in the thruster's
// database row and laid one after the other in the thruster record (TD(-3)
// to TD(-6) mark where each ends), and the spectrum window that reduces the
// density table to one angular bin per spectrum step.
#include "engine/core/thruster_record.h"
#include "numerics/user_port.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// Working copies of the three tables: rows 1..n (column 1 the angle in
// degrees, column 2 the value), with spare rows 0 and n + 1..n + 4.
struct PlumeTables {
  Long n1 = 0, n2 = 0, n3 = 0;
  VbArray<double, 2> density;  // normalised ion current density ((A/m2)/A)
  VbArray<double, 2> energy;   // ion energy (eV)
  VbArray<double, 2> ratio;    // fraction of the density that is singly charged
};

// The checks of a spectrum computation: the model must be 1000 and its
// density table must hold more than one pair. Each failure shows its
// critical box; the abort prompt follows once (Abort throws AbortRequested)
// and shown becomes true. Once shown, failures only go to the log.
void PlumeSpectrumChecks(UserPort& port, const ThrusterRecord& td, double modelCode, bool& shown);

// Fills the working tables from the record. A table with an odd count of values is
// reported (critical box each, then the abort prompt once) and used with its
// whole pairs; shown then becomes true, and once shown (the plume runs at
// every rotation step) the reports only go to the log. A position beyond the
// record raises the subscript error.
void ReadPlumeTables(UserPort& port, const ThrusterRecord& td, PlumeTables& tables, bool& shown);

// Keeps only the bin of spectrum step s (>= 1, counted from the last pair
// down) of the density table: rows k = n1 - s and k + 1 keep their values,
// the rows round them fall to 0 within 0.001 degree, every other value
// becomes 0. Returns the angle of row k, or -1 when k is not a row.
double ApplySpectrumWindow(PlumeTables& tables, Long s);

}  // namespace qel
