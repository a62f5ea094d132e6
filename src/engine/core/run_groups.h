#pragma once
// The tables and values of one computation case, in the groups the passes
// take. The driver's RunState (engine/driver/run_state.h) is made of them and
// sizes them; a pass takes the groups it reads or writes.
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/core/cell_table.h"
#include "engine/core/step_cell_table.h"
#include "engine/core/thruster_record.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// The model as the geometry builds it: the cell tables, the outline and the
// names, with the counts they are sized from and the model table's columns.
struct ModelTables {
  VbArray<Text, 1> primNames;  // 0..L+10
  Integer materialCol = 1;
  Integer specCol = 2;
  Integer potentialCol = 3;
  Integer rotTableCol = 3;
  double maxNx = 0, maxNy = 0;  // largest counts on X and Y (at least 5 and 8 once sized)
  double cellCount = 0;         // sum of Nx x Ny over the model lines
  // Cells each model line builds (index = line = primitive; columns as
  // built, rows as written), from the sizing pass; the cell tables store
  // each primitive's own cells. layers counts the primitives the line makes
  // (its volume layers go into the rows after it). A refused line was
  // reported by the sizing pass and the geometry does not build it: a text
  // too long to be read at all or a word that would read as a number no
  // cell holds (neither parsed), or, read from a line the pass parsed, a
  // word where a size or count is read that is no number, counts (or cells
  // for the memory) the run cannot take. built: false for a line the
  // geometry's last full build did not build (refused, not split into name
  // and type, or of a type it cannot build); the result files' model
  // summary marks it.
  enum class Refusal { None, Text, NotFinite, NotUnderstood, Cells };
  struct LineCells {
    double nx = 0, ny = 0;
    Long layers = 1;
    Refusal refusal = Refusal::None;
    bool built = true;
  };
  std::vector<LineCells> lineCells;
  Long primRow = 0;
  CellTable cellTable;            // (0..L+10, 0..MaxNx, 0..MaxNy, 0..120)
  CellTable cellCorners;          // same bounds
  VbArray<float, 3> primOutline;  // (0..L+20, 0..MaxNx, 0..120)
  Long genCount = 0;
  Long nPrimSurf = 0;
};

// The automatic rotation of the marked primitives, between the driver and
// the geometry builder.
struct AutoRotation {
  Long rotPrimIndex = 0;  // in: 0 asks the geometry for a full build; out: last marked primitive
  Text rotAxisText;
  double rotStepAngle = 0;
  Long autoRotSwitch = 0;
};

// The thruster: its frame, its primitive, its record and the database rows
// the run read.
struct ThrusterSetup {
  VbArray<Variant, 1> posThr{Bounds{0, 3}};  // elements 1..3 used
  VbArray<Variant, 1> axiT{Bounds{0, 3}};
  VbArray<Variant, 1> axAzimuth{Bounds{0, 3}};
  VbArray<Variant, 1> axDeclin{Bounds{0, 3}};
  VbArray<Variant, 2> thrFrame{Bounds{0, 4}, Bounds{0, 3}};  // rows PosThr, AxiT, AxAzimuth, axDeclin
  Long thrPrim = 0;
  Single thrCellCount = 0;
  VbArray<Variant, 1> td;           // the thruster record, -10..300 (engine/core/thruster_record.h)
  VbArray<Variant, 1> dbLinesUsed;  // element 0 = count, 1.. = database rows used
  Text thrModelName;

  ThrusterRecord record() const { return ThrusterRecord(td); }
};

// The materials of the model and their database tables.
// A model line whose material cell names a material the database lacks.
struct SkippedMaterialLine {
  Long line = 0;
  Text name;      // its primitive's name
  Text material;  // the first name the database lacks
};

struct MaterialTables {
  Long tbl7First = 0, tbl7Last = 0, tbl8First = 0, tbl8Last = 0, tbl9First = 0, tbl9Last = 0;
  Long nMat = 0;
  VbArray<Text, 1> matName;       // 1..NMat
  VbArray<Variant, 2> matProp;    // (1..NMat, 1..80); the second gas's values from 41
  VbArray<Text, 1> modelMatList;  // 0..NMat
  Long nModelMat = 0;
  // The lines of this run whose material-dependent values are not computed
  // (the person was told once, when the materials were read).
  std::vector<SkippedMaterialLine> skippedLines;

  bool skipsLine(Long line) const {
    for (const SkippedMaterialLine& s : skippedLines)
      if (s.line == line) return true;
    return false;
  }
};

// RedepStep's mark of a step at which a primitive received nothing of a slot:
// no minimum and no maximum (readers leave such a step out of a range).
inline float NoRedepExtreme() { return std::numeric_limits<float>::quiet_NaN(); }
inline bool HasRedepExtremes(float minimum, float maximum) { return !std::isnan(minimum) && !std::isnan(maximum); }

// Rotation data of the sputtering pass. The per-cell memories store only
// the planes written (engine/core/step_cell_table.h): dense, they would take
// some 2.5 GiB at a 1-degree step.
struct RotationTables {
  double rotStart = 0, rotStep = 0, rotEnd = 0;
  Integer nRot = 0;
  StepCellTable<4> rotCellResults;  // (0..NRot, 0..72, 0..72, 0..120)
  VbArray<float, 2> rotStepMinMax;  // (-1..NRot, 1..2)
  StepCellTable<5> redepLive;       // (0..NRot, 0..32, 0..32, 0..15, 0..40)
  VbArray<float, 4> redepStep;      // (-1..NRot, 1..2, 0..15, 0..40)
  StepCellTable<5> rotCellVec;      // (0..NRot, 0..72, 0..72, 0..3, 0..20)

  // Bytes the five tables hold.
  std::size_t storedBytes() const {
    return rotCellResults.storedBytes() + redepLive.storedBytes() + rotCellVec.storedBytes() +
           (rotStepMinMax.size() + redepStep.size()) * sizeof(float);
  }
};

// What the plume pass hands on: the cone every later pass uses, and the
// spectrum bin's angle.
struct PlumeOutputs {
  double plumeMaxAngle = 0;
  double spectrumAngle = 0;
  // The spectrum checks came with their boxes in this run: the plume runs at
  // every rotation step of every spectrum step, so later failures are logged.
  bool spectrumChecksShown = false;
  // The same for the checks of the tabulated plume's value counts, which the
  // plume makes at every call.
  bool tableChecksShown = false;
};

// The "Rotation" option of the heat-flux pass, in degrees: the turning
// primitive takes the angles start, start + step, ... while they stay below
// end - 0.001 (the end itself is the start again after a full turn).
struct RotationOption {
  double start = 0, end = 360, step = 10;

  // Beyond this the tables of the steps would not be worth their memory.
  static constexpr Long kMaxSteps = 3600;

  // The loop can run: a positive step, an end beyond the start, a bounded
  // number of steps.
  bool valid() const { return step > 0 && end > start && steps() <= kMaxSteps; }
  // The steps of a valid option.
  Long stepCount() const { return static_cast<Long>(steps()); }

 private:
  double steps() const { return std::floor((end - 0.001 - start) / step) + 1; }
};

// What the heat-flux pass hands on: the view's vectors, the step records of
// the turning primitive and the per-primitive maxima (column 57: the hottest
// cell's corner maximum).
struct HeatFluxTables {
  VbArray<float, 2> vectorLines;  // (0..12000, 0..3)
  Long plotVectorsNb = 0;
  VbArray<float, 2> autoRotSums;  // (0..1, 0..1), or (0..steps, 0..120) with an automatic rotation
  VbArray<double, 2> primMaxTable{Bounds{0, 100}, Bounds{0, 120}};
};

}  // namespace qel
