#pragma once
// The layout of the cell tables the geometry fills, the geometry's own
// process-lifetime state, and the parse results of one model line.
#include "numerics/library_state.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"
#include "numerics/variant.h"

namespace qel {

// Fields of a cell (p, j, k, f) of the cell table, numbered like the result quantities.
namespace cellfield {
constexpr int CentreX = 1, CentreY = 2, CentreZ = 3;
constexpr int Area = 4;
constexpr int NormalX = 5, NormalY = 6, NormalZ = 7;
constexpr int Marker = 8;  // 10000 until the thruster geometry writes the distance
constexpr int Column = 29, Row = 30;
constexpr int Last = 120;
}  // namespace cellfield

// Fields of the primitive header, cell (p, 0, 0, f).
namespace headerfield {
constexpr int Nx = 1, Ny = 2;
constexpr int TypeValue = 3;  // Percent, volume layers, or 0
constexpr int Step1 = 4, Step2 = 5;
constexpr int First1 = 6, First2 = 7;
constexpr int Unit1 = 8, Unit2 = 9;  // 1 metres, 2 degrees, 3 ray length, 4 projected ray length
constexpr int TypeCode = 10;
constexpr int Radius = 23;
}  // namespace headerfield

// Corner c (1..4) of a cell lives in corner-table fields 3c-2, 3c-1, 3c.
constexpr int CornerField(int corner, int axis /*0 x, 1 y, 2 z*/) { return 3 * corner - 2 + axis; }

// The results of parsing one line text. The builder passes the same
// record for every line: a type that reads no value leaves the previous
// line's there.
struct ParsedSpec {
  Text primType;  // trimmed, upper case
  double sizeX = 0, sizeY = 0, percent = 0;
  double sizeE1 = 0, sizeE2 = 0, sizeE3 = 0, sizeE4 = 0;
  double cellsNx = 0, cellsNy = 0;  // as written in the line
  Text specRest;                    // the terms, trimmed, lower case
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
  double compatRelease = 70064;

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
