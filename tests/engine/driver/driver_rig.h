#pragma once
// A whole computation driver for tests: the scripted port and window, a fake
// view that records what it is handed, and a small model (a thruster, a
// panel facing it and an array marked for rotation, out of the panel's shadow) with a database of one Hall
// thruster, one ion species and one material.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/database/database_state.h"
#include "engine/driver/driver_services.h"
#include "engine/driver/run_entry.h"
#include "engine/driver/view_handover.h"
#include "engine/geometry/geometry_tables.h"
#include "engine/shadow/ray_trace.h"
#include "numerics/general_format.h"
#include "numerics/result_file.h"
#include "numerics/settings_store.h"
#include "numerics/vb_text.h"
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

// Model lines as (material, specification).
using ModelLines = std::vector<std::pair<std::string, std::string>>;

inline ModelLines SmallModel() {
  return {{"HET", "Engine thr 0.1 0.1 cells 1 1"},
          {"Al", "Panel rect 1 0.5 cells 4 3 R X 180 T 0.5 0 1"},
          {"Al", "Array rect 1 1 cells 3 3 A R X T 2.5 0 2"}};
}

inline std::vector<std::string> SmallDatabase() {
  return {
      "Table      1 Thrusters",
      "Model|Unused|c10|c11|c12|c13|c14|c15|c16|c17|c18|c19|c20|c21|c22|c23|Code",
      "HET|x|2|300|1|1|0|90|0|0|0|0|0|0|0|0|0",
      "",
      "Table     10 Extra data",
      "Model|Species|Number",
      "HET|Xe+|0.9",
      "HET|Xe++|0.1",
      "",
      "Table      6 Ions",
      "Name|Unused|Charge|Molar mass",
      "Xe+|x|1|131.29",
      "Xe++|x|2|131.29",
      "",
      "Table      7 Materials",
      "Name|Density|Molar mass",
      "Al|2700|26.98",
      "",
      "Table      8 Force interaction",
      "Gas|Material|Normal|Tangential|Heat|Use",
      "Xe+|Al|0.8|0.9|0.7|Y",
      "Xe++|Al|0.8|0.9|0.7|Y",
      "",
      "Table      9 Sputtering",
      "Gas|Material|E|Y0|Ym|Thetam|B|T1|T2|T3|T4",
      "Xe+|Al|100|0.1|0.2|50|1",
      "Xe+|Al|300|0.3|0.4|60|3",
      "Xe+|Al|1000|0.8|1.0|60|3",
      "Xe++|Al|100|0.1|0.2|50|1",
      "Xe++|Al|1000|0.8|1.0|60|3",
  };
}

class DriverRig {
 public:
  explicit DriverRig(const ModelLines& lines = SmallModel(),
                     const std::vector<std::string>& database = SmallDatabase()) {
    SetModel(lines);
    dbRows = static_cast<Long>(database.size());
    databaseTable.redim(Bounds{0, dbRows}, Bounds{0, 21});
    databaseLines.redim(Bounds{0, dbRows});
    for (Long r = 1; r <= dbRows; ++r) {
      const std::string& line = database[static_cast<std::size_t>(r - 1)];
      databaseLines(r) = line;
      std::size_t start = 0;
      for (Long c = 1; c <= 21; ++c) {
        const std::size_t bar = line.find('|', start);
        databaseTable(r, c) = line.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (bar == std::string::npos) break;
        start = bar + 1;
      }
    }
    folder = std::filesystem::temp_directory_path() /
             ("qel_driver_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder);
    inputs.workbookPath = folder.string() + "/";
    inputs.traceResultsFile = inputs.workbookPath + "QelTraceResults.txt";
    process.opt.modelName = "Small model";
    process.opt.keywordCellText = "Qeldata";
    process.opt.recto = 1;
    optionValues(0) = 2.0;
  }
  ~DriverRig() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  void SetModel(const ModelLines& lines) {
    lineCount = static_cast<Long>(lines.size());
    modelTable.redim(Bounds{0, lineCount + 10}, Bounds{1, 11});
    for (Long r = 1; r <= lineCount; ++r) {
      modelTable(r, 1) = lines[static_cast<std::size_t>(r - 1)].first;
      modelTable(r, 2) = lines[static_cast<std::size_t>(r - 1)].second;
    }
  }

  // One call of the driver as the workbook link makes it.
  void Run() {
    L = lineCount;
    RunArguments a{modelTable, L, databaseTable, dbRows, databaseLines, optionValues, optionLineText};
    aSpaceApplication(services, a);
  }

  ScriptedPort port;
  ScriptedWindow window;
  LibraryState library;
  MemorySettingsStore settings;
  GeometryState geometry;
  DatabaseState database;
  ShadowMemory shadow;
  RunState run;
  DriverProcessState process;
  DriverExtras extras;
  RunInputs inputs;
  FakeView view;
  ResultFileSystem files;
  DriverServices services{port, window,  library, settings, geometry, database, shadow,
                          run,  process, extras,  inputs,   view,     files};

  std::filesystem::path folder;
  VbArray<Text, 2> modelTable;
  Long lineCount = 0;
  Long L = 0;
  VbArray<Text, 2> databaseTable;
  Long dbRows = 0;
  VbArray<Text, 1> databaseLines;
  VbArray<Variant, 1> optionValues{Bounds{0, 3}};
  Text optionLineText = "Rotation 0 360 10";
};

}  // namespace qel::test
