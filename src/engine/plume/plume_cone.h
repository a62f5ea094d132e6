#pragma once
// The plume's cone: which cells the thruster's plume reaches, by their angle
// from the thruster axis. The plume model, the heat flux and the sputtering
// all take it from here so that they agree on every cell.
#include "engine/core/thruster_record.h"

namespace qel {

struct PlumeCone {
  double code = 0;  // the plume model code
  double c15 = 0;   // cone limit of every model but 1, coefficient c15
  double c19 = 0;   // cone limit of model 1, coefficient c19

  // From the thruster record. An entry that is no number raises the
  // type-mismatch error.
  static PlumeCone FromRecord(const ThrusterRecord& td);

  // The largest angle from the axis (degrees) the plume reaches: c19 for
  // model 1, c15 for every other code. The tabulated model's c19 is the
  // numeric reading of a table text and bounds nothing.
  double maxAngle() const { return code == 1 ? c19 : c15; }

  // True when a cell at this angle (degrees) lies inside the plume, the limit
  // included.
  bool contains(double angle) const { return angle <= maxAngle(); }
};

}  // namespace qel
