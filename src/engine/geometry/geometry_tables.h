#pragma once
// The geometry's own process-lifetime state and the parse results of one
// model line.
#include <set>
#include <vector>

#include "engine/core/cell_fields.h"
#include "engine/core/compat_release.h"
#include "numerics/library_state.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"
#include "numerics/variant.h"

namespace qel {

// The results of parsing one line text. The builder passes the same
// record for every line: a type that reads no value leaves the previous
// line's there.
struct ParsedSpec {
  Text primType;  // trimmed, upper case
  double sizeX = 0, sizeY = 0, percent = 0;
  double sizeE1 = 0, sizeE2 = 0, sizeE3 = 0, sizeE4 = 0;
  double cellsNx = 0, cellsNy = 0;  // as written in the line
  Text specRest;                    // the terms, trimmed, lower case
  // The words the sizes and the counts were read from (lower case), as the
  // readers split them; a word that is no number reads as 0.
  std::vector<Text> sizeWords, countWords;
  VbArray<double, 1> sizeExtra{Bounds{-1, 20}};
};

// One primitive marked for automatic rotation, with how its step rotation is
// inserted (each marked primitive turns about its own axis).
struct MarkedRotation {
  Long prim = 0;
  Text axis;          // "X", "Y" or "Z"
  Long rotSwitch = 0; // 0: the marking ended the terms; else length of what followed
  Text keywordForm;   // "A", "Automatic" or "AutomaticRotation"
};

// What the geometry keeps for the life of the process.
struct GeometryState {
  // Read by the builder's type variants; set by the driver at every run.
  CompatRelease compatRelease;

  // The builder's error flag, one value for a whole builder call (the builder
  // sets it to 0 when a call begins). The cone and cap branches raise it at a
  // rounding problem and show their box only while it stays below 2, so one
  // call shows that box once; every cylinder line sets it back to 0.
  Long builderErrorFlag = 0;

  // Writes skipped because a fixed per-primitive table is too small are
  // reported once per builder call and table, later ones only logged (the
  // builder clears these when a call begins).
  bool refGeometryBoundWarned = false;
  bool autoRotationBoundWarned = false;
  bool potentialCoordsBoundWarned = false;

  // What the builds of the run have shown (boxes and warning-log entries,
  // numbers masked), so that a rebuild at a rotation step shows none of it
  // again (engine/geometry/rebuild_repeats.h); a full build clears it.
  std::set<Text> runBoxesShown;

  // Unmoved centre (1-3) and normal (5-7) of primitives 0..100, cells below 65 x 65.
  VbArray<float, 4> refGeometry{Bounds{0, 100}, Bounds{0, 72}, Bounds{0, 72}, Bounds{0, 7}};

  // Element 0 = count, 1..count = the primitives marked for automatic rotation.
  VbArray<Long, 1> autoRotationList{Bounds{0, 100}};

  // The keyword form of the last marking term met, kept from call to call.
  Text autoRotKeywordForm;
  // The marking of each marked primitive (the single axis/switch values
  // returned to the driver are those of the last marked line).
  VbArray<MarkedRotation, 1> markedRotations{Bounds{0, 100}};

  // Local X and Y centres (1, 2) of the cells of two-sided rectangles, for the
  // surface-potential tables.
  VbArray<float, 4> potentialCoords{Bounds{0, 100}, Bounds{0, 72}, Bounds{0, 72}, Bounds{0, 2}};
};

}  // namespace qel
