#pragma once
// What the computation driver works with besides its run state: the run's
// request, and references to the objects the engine and the program own for
// the life of the process (the ports, the settings, the
// process state of the numerics, the geometry, the database and the
// shadowing).
#include <vector>

#include "engine/core/physical_constants.h"
#include "engine/core/run_request.h"
#include "engine/core/run_groups.h"
#include "engine/database/database_state.h"
#include "engine/driver/run_state.h"
#include "engine/driver/view_handover.h"
#include "engine/effects/sputtering_pass.h"
#include "engine/geometry/geometry_tables.h"
#include "engine/shadow/ray_trace.h"
#include "numerics/library_state.h"
#include "numerics/result_file.h"
#include "numerics/settings_store.h"
#include "numerics/user_port.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// The driver's own values that outlive a run besides DriverProcessState.
struct DriverExtras {
  // The model's materials as the chooser lists them (element 0 the count).
  VbArray<Text, 1> listMaterialUsed{Bounds{0, 0}};
  // The first model line whose type is "thr", 0 when there is none.
  Long thrusterLine = 0;
  // When the run began, on the port's monotonic clock.
  double runStartClock = 0;
  // The sputtering pass's boxes already shown.
  SputteringMemory sputtering;
  // The wall time of each numbered step of the last full run (index = step),
  // for the benchmarks.
  std::vector<double> stepSeconds;
};

struct DriverServices {
  UserPort& port;
  MainWindowPort& window;
  LibraryState& library;
  SettingsStore& settings;
  GeometryState& geometry;
  DatabaseState& database;
  ShadowMemory& shadow;
  RunState& run;
  DriverProcessState& process;
  DriverExtras& extras;
  const RunRequest& request;
  ViewHandOver& view;
  ResultFileSystem& files;

  Env env() { return Env{port, library}; }
};

// The driver's seven arguments, as the workbook link hands them over.
struct RunArguments {
  VbArray<Text, 2>& modelTable;
  Long& L;  // the model line count; raised by the volume layers of the last line
  const VbArray<Text, 2>& databaseTable;
  Long R;
  const VbArray<Text, 1>& databaseLines;
  VbArray<Variant, 1>& optionValues;
  const Text& optionLineText;
};

}  // namespace qel
