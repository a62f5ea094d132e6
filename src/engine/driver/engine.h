#pragma once
// The engine as the program sees it: the stores that outlive a run (the
// geometry's, the database's, the shadowing's, the run state, the driver's
// own values, the run's request and the result files) kept inside, the
// ports it reaches the person through, given when it is made, the run and
// the re-plot.
#include <utility>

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

namespace test {
struct EngineRig;
}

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

  // What the person's side asks of the next run, and what the runs leave
  // for it.
  const RunRequest& request() const { return request_; }
  // The person's side alone writes the request: the whole of it before a
  // full run, and the data mode and the log scale at any time (a run going
  // on, which holds the request, reads them at once).
  void SetRequest(RunRequest next) { request_ = std::move(next); }
  void SetDisplayModes(double dataMode, double logScale) {
    request_.dataMode = dataMode;
    request_.logScale = logScale;
  }
  const RunRecord& record() const { return process_.record; }
  // What the plot chooser lists: the model's materials (element 0 the
  // count) and the names of the quantities, as the last run left them.
  const VbArray<Text, 1>& materialsUsed() const { return extras_.listMaterialUsed; }
  const VbArray<Text, 1>& resultColumnNames() const { return run_.resultColumnNames; }

  // The update of the workbook forgets where the rotating primitive's rows
  // began, until a run finds them again.
  void ForgetRotPrimFirstVertex() { process_.record.rotPrimFirstVertex = 0; }

 private:
  // The test rigs set a run up and look into its stores.
  friend struct test::EngineRig;

  RunRequest request_;
  GeometryState geometry_;
  DatabaseState database_;
  ShadowMemory shadow_;
  RunState run_;
  DriverProcessState process_;
  DriverExtras extras_;
  ResultFileSystem files_;
  DriverServices services_;
};

}  // namespace qel
