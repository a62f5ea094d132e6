#pragma once
// The engine as the program and the test rigs see it: the stores that
// outlive a run (the geometry's, the database's, the shadowing's, the run
// state, the driver's own values, the run inputs and the result files), the
// ports it reaches the person through, given when it is made, and the run.
#include "engine/core/run_request.h"
#include "engine/database/database_state.h"
#include "engine/driver/driver_services.h"
#include "engine/driver/run_record.h"
#include "engine/driver/run_state.h"
#include "engine/driver/view_handover.h"
#include "engine/geometry/geometry_tables.h"
#include "engine/shadow/ray_trace.h"
#include "numerics/library_state.h"
#include "numerics/result_file.h"
#include "numerics/settings_store.h"
#include "numerics/user_port.h"

namespace qel {

class Engine {
 public:
  // The ports, the numerics' library, the settings and the view the runs
  // hand their data to belong to the caller and outlive the engine.
  Engine(UserPort& port, MainWindowPort& window, LibraryState& library, SettingsStore& settings,
         ViewHandOver& view);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // One computation case from the workbook link's seven tables.
  void Run(RunArguments& a);
  // The re-plot of the last run's results over its primCount primitives:
  // only quantity plot is handed to the view.
  void Replot(double plot, Long primCount);

  // What the person's side asks of the next run (it alone writes it), and
  // what the runs leave for it.
  RunRequest request;
  const RunRecord& record() const { return process.record; }

  // The update of the workbook forgets where the rotating primitive's rows
  // began, until a run finds them again.
  void ForgetRotPrimFirstVertex() { process.record.rotPrimFirstVertex = 0; }

  GeometryState geometry;
  DatabaseState database;
  ShadowMemory shadow;
  RunState run;
  DriverProcessState process;
  DriverExtras extras;
  RunInputs inputs;
  ResultFileSystem files;

 private:
  DriverServices services_;
};

}  // namespace qel
