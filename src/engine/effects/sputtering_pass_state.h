#pragma once
// The state of one call of the sputtering pass, shared by its phases: the
// set-up and the pass over the primitives (sputtering_pass.cpp), the rotation
// steps (sputtering_pass_rotation.cpp), the per-step stores
// (sputtering_pass_stores.cpp), the averages over a turn
// (sputtering_pass_averages.cpp) and the cleaning pass with the net
// redeposition (sputtering_pass_cleaning.cpp).
#include <exception>
#include <vector>

#include "engine/core/cell_fields.h"
#include "engine/core/plot_kind.h"
#include "engine/core/procedure_handler.h"
#include "engine/effects/redeposition.h"
#include "engine/effects/sputtering_one_primitive.h"
#include "engine/effects/sputtering_pass.h"
#include "engine/effects/turning_step.h"
#include "numerics/vb_error.h"
#include "numerics/warning_log.h"

namespace qel::sputtering {

namespace cf = cellfield;

// The cell memories of the rotating primitive: 72 cells per side.
constexpr Long kRotCells = 72;
// The cell fields the first pass keeps per step for the cleaning pass and
// the redeposition onto the rotating primitive, in the order they are kept.
constexpr int kSnapshotFields[] = {cf::CentreX, cf::CentreY, cf::CentreZ,   cf::Area,      cf::NormalX,
                                   cf::NormalY, cf::NormalZ, cf::Incidence, cf::AxisAngle, cf::Current,
                                   cf::Energy,  cf::Hidden,  cf::RelCurrent};
constexpr int kStepRate = stepfield::Value;  // RotCellResults (k, i, j, Value): the step's weighted rate

// The fields of material m's plots.
constexpr int RedepField(Long m) { return plotkind::RedepositionPlot(static_cast<int>(m)); }
constexpr int CleaningField(Long m) { return plotkind::CleaningPlot(static_cast<int>(m)); }
constexpr int NetField(Long m) { return plotkind::NetRedepositionPlot(static_cast<int>(m)); }

// Per-cell values of one primitive, cells 0..nx x 0..ny.
class CellValues {
 public:
  void reset(Long nx, Long ny) {
    ny_ = ny < 0 ? 0 : ny;
    values_.assign(static_cast<std::size_t>((nx < 0 ? 0 : nx) + 1) * static_cast<std::size_t>(ny_ + 1), 0.0f);
  }
  float& operator()(Long i, Long j) { return values_[index(i, j)]; }

 private:
  std::size_t index(Long i, Long j) const {
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(ny_ + 1) + static_cast<std::size_t>(j);
  }
  Long ny_ = 0;
  std::vector<float> values_;
};

class SputteringPass {
 public:
  SputteringPass(SputteringModel& run, SputteringTurning& turning, SputteringOptions& options,
                 SputteringMemory& memory);
  void run();

 private:
  // Set-up and the pass over the primitives (5.105).
  void setUp();
  void zeroRedepMemory();
  void passOverPrimitives();
  void materialStep(const Text& matText);
  void sputter(Long p);
  void redeposit(Long p, Long stepIndex, bool atNominal);
  bool clearCells(Long p, std::initializer_list<int> fields);
  bool rotationPlot() const;

  // The rotation steps (5.107).
  void turn(Long p);
  void limitRotatingCells(Long nx, Long ny);
  void checkStepAngle(Long k, double loopAngle);
  void restoreStep(Long p, Long k);

  // The per-step stores (5.109).
  void storeStep(Long p, Long k);
  void keepAutoRotCentres(Long k);

  // The averages over a turn (5.110).
  void turnAverages(Long p);

  // The fix-up of the minima, the cleaning pass and the net redeposition (5.106).
  void fixUpMinima();
  void cleaningPass();
  void netRedeposition();
  void markStepsWithoutExtremes();

  bool firstPass() const { return options_.cleaningPass != 1; }
  CellTable& cells() { return run_.model.cellTable; }
  RotationTables& tables() { return turning_.rotationTables; }
  Long& rotPrimIndex() { return turning_.rotation.rotPrimIndex; }
  Long stepCount() const;
  TurningStep turningStep();

  SputteringModel& run_;
  SputteringTurning& turning_;
  SputteringOptions& options_;
  SputteringMemory& memory_;
  UserPort& port_;
  ProcedureHandler handler_;
  OncePerCall once_;
  RebuildPort rebuildPort_;
  SputterPassContext context_;
  ThrusterRecord td_;

  Long nRedepMat_ = 0;
  Long nRedepPrim_ = 0;
  float redepMinSeed_ = 0;
  bool rotFirst_ = false;
  Long cleanMat_ = 0;  // the cleaning pass's material, 0 in the first pass
  MaterialData material_;
  RedepositionState redep_;
  VbArray<double, 2> emitRate_;

  // The rotating primitive's branch.
  Long nx_ = 0, ny_ = 0;        // its counts, not clamped
  Long keptX_ = 0, keptY_ = 0;  // the counts the step memories keep
  Long stepsDone_ = 0;          // the steps stored by the first pass
  CellValues stepBaseline_;     // the accumulating field before the step's sputtering
  CellValues turnSum_;          // the weighted step rates summed so far
  bool rotAngleShown_ = false;  // the step-angle box comes once per call
};

}  // namespace qel::sputtering
