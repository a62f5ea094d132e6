#pragma once
// The computation driver's working state: every table and value of one
// computation case, handed by reference to the geometry, the passes and the
// view. The program keeps one RunState for the life of the process (a re-plot
// reuses the tables of the last full run); a full run re-dimensions its tables
// at the fixed points below, which clears them. Values a run does not assign
// keep what the previous run left.
//
// What is meant to outlive a run (the rotation-weight table, the directive
// switches, the error box silencing, the trace texts, the options record and
// the module values the driver writes for the other subsystems) is kept apart
// in DriverProcessState.
#include <vector>

#include "engine/core/cell_table.h"
#include "engine/core/compat_release.h"
#include "engine/driver/options_record.h"
#include "engine/geometry/geometry_tables.h"
#include "numerics/library_state.h"
#include "numerics/variant.h"
#include "engine/core/cell_table.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// Limits of the tables sized from the model.
namespace runlimits {
constexpr Long kSpareGeneratedPrims = 10;  // volume layers go after the model lines
constexpr Long kSpareOutlinePrims = 20;
constexpr Long kMinCellsX = 5;
// Cells (p, 0, 1..8, q) hold the per-primitive statistics, so the Y bound is at least 8.
constexpr Long kMinCellsY = 8;
constexpr Long kLastField = 120;
constexpr Long kRotCells = 72;       // the rotating primitive's largest side
constexpr Long kRedepCells = 32;     // redeposition memory: cells 0..32
constexpr Long kRedepSlots = 15;     // material slots 0..15
constexpr Long kRedepPrims = 40;     // primitives 0..40
constexpr Long kRotVectors = 20;
constexpr Long kVectorLines = 12000;
constexpr Long kThrRecordLow = -10, kThrRecordHigh = 300;
constexpr Long kDbLinesFirst = 200;
constexpr Long kMatProperties = 80;
}  // namespace runlimits

struct RunState {
  // --- Values handed to the geometry, the passes and the view ---
  VbArray<Text, 1> primNames;                                 // 0..L+10
  VbArray<Text, 1> resultColumnNames{Bounds{0, 120}};         // fixed
  Text processText;
  Integer materialCol = 1;
  Integer specCol = 2;
  double indexPlotArg = 0;
  Text statusText;
  double maxNx = 0, maxNy = 0;  // largest counts on X and Y (at least 5 and 8 once sized)
  double cellCount = 0;         // sum of Nx x Ny over the model lines
  // Cells each model line builds (index = line = primitive; columns as
  // built, rows as written), from the sizing pass; the cell tables store
  // each primitive's own cells.
  struct LineCells {
    double nx = 0, ny = 0;
  };
  std::vector<LineCells> lineCells;
  Long primRow = 0;
  // The parse results of the current line (type, sizes, counts, SizeExtra)
  // and its remainder; the directive text also passes through specRest.
  ParsedSpec parsed;
  CellTable cellTable;    // (0..L+10, 0..MaxNx, 0..MaxNy, 0..120)
  CellTable cellCorners;  // same bounds
  VbArray<float, 3> primOutline;  // (0..L+20, 0..MaxNx, 0..120)
  Long rotPrimIndex = 0;  // in: 0 asks the geometry for a full build; out: last marked primitive
  Long genCount = 0;
  Long nPrimSurf = 0;
  Text rotAxisText;
  double rotStepAngle = 0;
  Long autoRotSwitch = 0;
  Integer potentialCol = 3;
  Integer rotTableCol = 3;
  VbArray<Variant, 1> posThr{Bounds{0, 3}};     // elements 1..3 used
  VbArray<Variant, 1> axiT{Bounds{0, 3}};
  VbArray<Variant, 1> axAzimuth{Bounds{0, 3}};
  VbArray<Variant, 1> axDeclin{Bounds{0, 3}};
  VbArray<Variant, 2> thrFrame{Bounds{0, 4}, Bounds{0, 3}};  // rows PosThr, AxiT, AxAzimuth, axDeclin
  Long thrPrim = 0;
  Single thrCellCount = 0;
  VbArray<Variant, 1> td;           // the thruster record, -10..300
  VbArray<Variant, 1> dbLinesUsed;  // element 0 = count, 1.. = database rows used
  Text thrModelName;
  Long tbl7First = 0, tbl7Last = 0, tbl8First = 0, tbl8Last = 0, tbl9First = 0, tbl9Last = 0;
  Long nMat = 0;
  VbArray<Text, 1> matName;        // 1..NMat
  VbArray<Variant, 2> matProp;     // (1..NMat, 1..80); the second gas's values from 41
  VbArray<Text, 1> modelMatList;   // 0..NMat
  Long nModelMat = 0;
  double plumeMaxAngle = 0;
  Integer rayTracePrimOnly = 0;
  Text shadowProcessText;
  VbArray<float, 2> vectorLines;   // (0..12000, 0..3)
  VbArray<float, 2> autoRotSums;   // (0..1, 0..1), or (0..S, 0..120) with an automatic rotation
  Long spectrumStep = 0;
  double spectrumAngle = 0;
  Text volumeReport;
  Variant scaleArg1;  // two arguments of the view hand-over that nothing assigns
  Text scaleArg2;

  // --- Rotation data of the sputtering pass ---
  double rotStart = 0, rotStep = 0, rotEnd = 0;
  Integer nRot = 0;
  VbArray<float, 4> rotCellResults;  // (0..NRot, 0..72, 0..72, 0..120)
  VbArray<float, 2> rotStepMinMax;   // (-1..NRot, 1..2)
  VbArray<float, 5> redepLive;       // (0..NRot, 0..32, 0..32, 0..15, 0..40)
  VbArray<float, 4> redepStep;       // (-1..NRot, 1..2, 0..15, 0..40)
  VbArray<float, 5> rotCellVec;      // (0..NRot, 0..72, 0..72, 0..3, 0..20)

  // --- Working values of the driver's own result files ---
  double formulationArg = 0;
  Text directiveLetter;
  double directiveNumber = 0;
  Text nbspChar;
  Text runDateText, runTimeText;
  Text currentFileName, plotFileLabel, autoTableFileName, dumpFileName;
  Long lastErrNumber = 0;
  double processSeconds = 0;
  Variant prevSpectrumAngle;
  bool heatFluxPlot = false, notSpecialPlot = false, geometryPlot = false;
  Long tableLastPrim = 0;
  double summaryQuantity = 0;
  double groupedCollection = 0;
  double forceLayout = 0;
  VbArray<Variant, 1> primSumCheck;      // 0..n
  VbArray<Variant, 2> primQuantitySums;  // (0..n, 0..120)

  // --- The re-dimension points of a full run, in the order a run takes them ---

  // PrimNames (0..L+10), at the entry of a run.
  void SizeNames(Long L);

  // CellTable, CellCorners (0..L+10, 0..MaxNx, 0..MaxNy, 0..120) and
  // PrimOutline (0..L+20, 0..MaxNx, 0..120). MaxNx is raised to 5 and MaxNy to
  // 8 when smaller; the raised values are kept in maxNx and maxNy. Each model
  // line the sizing pass measured gets room for its own cells (and the
  // statistics rows 1..8 of its column 0); the others take room as written.
  void SizeForModel(Long L, double largestNx, double largestNy);

  // RotStart, RotStep, RotEnd and NRot from the rotation-weight table's first
  // two angles; NRot = CInt((360 - start) / step). Two equal angles raise the
  // division-by-zero error and NRot keeps the previous run's value.
  void SetRotationSteps(double firstAngle, double secondAngle);

  // The five rotation tables, first index the rotation step.
  void SizeRotationTables(Long nRot);

  // TD (-10..300) and DbLinesUsed (0..200), before the thruster record is read.
  void SizeThrusterRecord();

  // DbLinesUsed enlarged to (0..4 x NModelMat + 100), its content kept.
  void EnlargeDbLinesUsed(Long nModelMat);

  // MatName (1..NMat), MatProp (1..NMat, 1..80), ModelMatList (0..NMat).
  void SizeMaterials(Long nMat);

  // VectorLines (0..12000, 0..3) and AutoRotSums, just before the heat-flux
  // pass: (0..1, 0..1), or with an automatically rotating primitive
  // (0..CLng((end - start) / step), 0..120).
  void SizeVectorLines(double autoRotPrim, double autoRotStart, double autoRotEnd, double autoRotStep);

  // PrimSumCheck (0..n) and PrimQuantitySums (0..n, 0..120).
  void SizeSummaryTables(Long n);
};

// What the driver keeps from one run to the next for the life of the process.
struct DriverProcessState {
  OptionsRecord opt;

  // The rotation-weight table: rows the reader does not write keep earlier values.
  VbArray<Variant, 2> rotTable{Bounds{-1, 360}, Bounds{1, 2}};

  // Directive switches L and G stay in force for the later runs.
  Long levelLinePrim = 0;
  Integer fullDumpFlag = 0;
  // 1 once the person answered Ignore in the driver's error box.
  Integer abortSilenced = 0;
  Text answerText;
  Text tableFileName;
  Text traceLine;
  Text dataTitle;

  // Module values the driver writes for the other subsystems at every run.
  CompatRelease compatRelease;  // handed to the geometry's state for the build
  Single formulationF = 0;
  VbArray<Variant, 2> thrFrameCopy{Bounds{0, 4}, Bounds{0, 3}};
};

}  // namespace qel
