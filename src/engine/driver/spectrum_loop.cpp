#include "engine/driver/spectrum_loop.h"

namespace qel {

Long RunSpectrumLoop(const SpectrumSteps& steps, RunState& run) {
  RunState::ResultWork& work = run.results;
  work.prevSpectrumAngle = Variant();
  for (run.spectrumStep = 1; run.spectrumStep <= kSpectrumSteps; ++run.spectrumStep) {
    const double angle = steps.sputter(run.spectrumStep);
    run.plume.spectrumAngle = angle;
    work.summaryQuantity = 19;
    steps.writeStep(angle);
    if (run.spectrumStep >= 2 && Variant(angle) == work.prevSpectrumAngle) {
      steps.writeCompleted(angle);
      return run.spectrumStep;
    }
    work.prevSpectrumAngle = angle;
  }
  return kSpectrumSteps;
}

}  // namespace qel
