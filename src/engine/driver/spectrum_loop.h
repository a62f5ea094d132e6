#pragma once
// The spectrum: the sputtering pass run once per spectrum step (at most 18),
// each step's angle and summary written, until a step repeats the angle of
// the step before.
#include <functional>

#include "engine/driver/run_state.h"
#include "numerics/vb_types.h"

namespace qel {

inline constexpr Long kSpectrumSteps = 18;

struct SpectrumSteps {
  // Runs the sputtering pass at the step; returns the angle it used.
  std::function<double(Long step)> sputter;
  // "SPECTRUM for angle" and the summary table of the step.
  std::function<void(double angle)> writeStep;
  // "SPECTRUM completed at angle": the step repeated the angle before.
  std::function<void(double angle)> writeCompleted;
};

// Steps 1..18 into run.spectrumStep; from the second step on, an angle equal
// to the step before's ends the loop. Returns the steps run.
Long RunSpectrumLoop(const SpectrumSteps& steps, RunState& run);

}  // namespace qel
