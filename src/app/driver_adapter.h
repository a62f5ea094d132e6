#pragma once
// The computation driver as the workbook link calls it: the program's
// objects for the life of the process (the driver's run and process state,
// the geometry's, the database's and the shadowing's) and the link's outputs
// of the last read turned into the driver's run inputs.
#include "engine/driver/driver_services.h"
#include "workbook/link_state.h"

namespace qel {

class DriverAdapter : public ComputationDriver {
 public:
  // services: the driver's objects; link: what the last read of the
  // workbook left (options, names, times, the trace file's path) and the
  // keywords it searched for.
  DriverAdapter(DriverServices& services, const LinkOutputs& link, const LinkShared& shared)
      : services_(services), link_(link), shared_(shared) {}

  // A full run takes the read's options and names first; a re-plot (a plot
  // number set) works on the last run's. The model line count comes back
  // raised by the volume layers.
  void aSpaceApplication(VbArray<Text, 2>& ModelTable, Variant& ModelLineCount, VbArray<Text, 2>& DatabaseTable,
                         Variant& DbRowCount, VbArray<Text, 1>& DatabaseLines, VbArray<Variant, 1>& OptionValues,
                         Text& OptionLineText) override;

 private:
  void TakeReadOptions();

  DriverServices& services_;
  const LinkOutputs& link_;
  const LinkShared& shared_;
};

}  // namespace qel
