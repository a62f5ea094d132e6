#pragma once
// The computation driver as the workbook link calls it: the engine the
// program keeps for the life of the process, and the link's outputs of the
// last read and the person's display choice turned into the engine's run
// inputs.
#include "engine/driver/engine.h"
#include "view/scene/display_choice.h"
#include "workbook/link_state.h"

namespace qel {

class DriverAdapter : public ComputationDriver {
 public:
  // engine: the engine the runs go to; link: what the last read of the
  // workbook left (options, names, times, the trace file's path) and the
  // keywords it searched for; display: the person's display choice, which
  // every run's request takes as the run starts.
  DriverAdapter(Engine& engine, const LinkOutputs& link, const LinkShared& shared, view::DisplayChoice& display)
      : engine_(engine), link_(link), shared_(shared), display_(display) {}

  // A full run takes the read's options and names first, and whether an
  // Update asked for the run. The model line count comes back raised by the
  // volume layers.
  void aSpaceApplication(VbArray<Text, 2>& ModelTable, Variant& ModelLineCount, VbArray<Text, 2>& DatabaseTable,
                         Variant& DbRowCount, VbArray<Text, 1>& DatabaseLines, VbArray<Variant, 1>& OptionValues,
                         Text& OptionLineText) override;
  // A re-plot works on the last run's options and names, with the data mode
  // and the log scale the person set since.
  void Replot(double plot, LinkTables& lastRead) override;

 private:
  // The request of a full run: the read's options and names, and whether an
  // Update asked for the run.
  RunRequest ReadRequest();

  Engine& engine_;
  const LinkOutputs& link_;
  const LinkShared& shared_;
  view::DisplayChoice& display_;
};

}  // namespace qel
