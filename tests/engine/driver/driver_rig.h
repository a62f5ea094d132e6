#pragma once
// A whole computation driver for tests: the scripted port and window, a fake
// view that records what it is handed, and a small model (a thruster, a
// panel facing it and an array marked for rotation, out of the panel's shadow) with a database of one Hall
// thruster, two xenon ions and one material.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/driver/view_handover.h"
#include "numerics/general_format.h"
#include "numerics/vb_text.h"
#include "support/driver_run.h"
#include "support/scripted_port.h"
#include "support/scripted_window.h"

namespace qel::test {

class FakeView : public ViewHandOver {
 public:
  void PlotComputationCase(ViewCase& c, Env&) override {
    calls.push_back("PlotComputationCase " + GeneralNumberText(c.indexPlotArg) + (c.fullRun ? " full" : " replot"));
    c.traceLine = "trace line " + GeneralNumberText(c.indexPlotArg);
    statusTexts.push_back(c.statusText);
  }
  void SetEngineData(double globalScale) override {
    calls.push_back("SetEngineData " + GeneralNumberText(globalScale));
  }
  void SetDataTitle(const Text& title) override {
    calls.push_back("SetDataTitle");
    dataTitle = title;
  }
  void AppendOffsetPoints(const std::vector<ViewPoint>& points, UserPort&) override {
    calls.push_back("AppendOffsetPoints " + std::to_string(points.size()));
    offsetPoints = points;
  }

  std::vector<std::string> calls;
  std::vector<Text> statusTexts;
  std::vector<ViewPoint> offsetPoints;
  Text dataTitle;
};

inline ModelLines SmallModel() {
  return {{"HET", "Engine thr 0.1 0.1 cells 1 1"},
          {"Al", "Panel rect 1 0.5 cells 4 3 R X 180 T 0.5 0 1"},
          {"Al", "Array rect 1 1 cells 3 3 A R X T 2.5 0 2"}};
}

inline std::vector<std::string> SmallDatabase() { return HallThrusterDatabase("0.9", "0.1"); }

// The scripted port and window, the numerics' library and the recording
// view of a driver rig, made before its engine.
struct DriverRigPorts {
  ScriptedPort port;
  ScriptedWindow window;
  LibraryState library;
  FakeView view;
};

class DriverRig : public DriverRigPorts, public DirectDriverRun {
 public:
  explicit DriverRig(const ModelLines& lines = SmallModel(),
                     const std::vector<std::string>& database = SmallDatabase())
      : DirectDriverRun(std::filesystem::temp_directory_path() /
                            ("qel_driver_" + std::to_string(reinterpret_cast<std::uintptr_t>(this))),
                        lines, database, "Small model", port, window, library, view) {
    request.keywordCellText = "Qeldata";
  }

  // One call of the driver as the workbook link makes it.
  void Run() { CallDriver(); }
  void Replot(double plot) { CallReplot(plot); }
};

}  // namespace qel::test
