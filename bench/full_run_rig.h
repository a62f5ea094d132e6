#pragma once
// The computation driver's whole run on the heat-flux benchmark's model
// (about 150,000 cells: 40 primitives of 60 x 60 cells round a thruster and a
// 72 x 72 array marked for rotation), with the default 36 rotation steps,
// plot 19 (or the window's plot when set) and the result files written to a
// temporary folder, handing its view data to the view given.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/driver/driver_services.h"
#include "engine/driver/run_entry.h"
#include "engine/driver/view_handover.h"
#include "engine/effects/mixed_model.h"
#include "silent_port.h"

namespace qel::bench {

class ChoosingWindow : public MainWindowPort {
 public:
  double plot = 19;  // the plot every run chooses
  PlotChoice choosePlot(const Text&) override { return {plot, ""}; }
  void setRotationButtonVisible(bool) override {}
  void setStatusBarHeight(double) override {}
  void relayoutWindow() override {}
  void setLevelLinePictureVisible(bool) override {}
  double levelLinePictureHeight() override { return 3000; }
  void setLevelLinePictureWidth(double) override {}
  void drawLevelLines(const LevelLineGrid&) override {}
  double monotonicSeconds() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};

const std::vector<std::string> kDatabase{
    "Table      1 Thrusters",
    "Model|Unused|c10|c11|c12|c13|c14|c15|c16|c17|c18|c19|c20|c21|c22|c23|Code",
    "HET|x|2|300|1|1|0|90|0|0|0|0|0|0|0|0|0",
    "",
    "Table     10 Extra data",
    "Model|Species|Number",
    "HET|Xe+|0.76",
    "HET|Xe++|0.24",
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

// The phases of a run as numbered steps, first..last.
struct Phase {
  const char* name;
  int first, last;
};
constexpr Phase kPhases[] = {
    {"1_sizing", 1, 4},    {"2_geometry", 5, 10},   {"3_thruster", 11, 18}, {"4_database", 19, 27},
    {"5_plume", 28, 28},   {"6_shadows", 29, 29},   {"7_heatflux", 30, 31}, {"8_sputtering", 32, 35},
    {"9_volume", 36, 36},  {"10_handover", 37, 42}, {"11_trace", 43, 43},   {"12_files", 44, 46},
    {"13_points", 47, 47}, {"14_end", 48, 50},
};

struct FullRun {
  bench::SilentPort port;
  ChoosingWindow window;
  LibraryState library;
  MemorySettingsStore settings;
  GeometryState geometry;
  DatabaseState database;
  ShadowMemory shadow;
  RunState run;
  DriverProcessState process;
  DriverExtras extras;
  RunInputs inputs;
  ViewHandOver& view;
  ResultFileSystem files;
  DriverServices services{port, window,  library, settings, geometry, database, shadow,
                          run,  process, extras,  inputs,   view,     files};
  std::filesystem::path folder;
  VbArray<Text, 2> modelTable;
  Long lineCount = 0;
  VbArray<Text, 2> databaseTable;
  VbArray<Text, 1> databaseLines;
  Long dbRows = 0;
  VbArray<Variant, 1> optionValues{Bounds{0, 3}};
  Text optionLineText = "Rotation 0 360 10";

  // cells x cells per scattered primitive (60: about 150,000 cells in all;
  // 122: about 600,000), arrayCells x arrayCells for the array.
  explicit FullRun(ViewHandOver& view, const char* folderName = "qel_full_run_bench", int cells = 60,
                   int arrayCells = 72)
      : view(view), folder(std::filesystem::temp_directory_path() / folderName) {
    const std::vector<std::string> lines = test::MixedModelLines(11, 40, cells, arrayCells);
    lineCount = static_cast<Long>(lines.size());
    modelTable.redim(Bounds{0, lineCount + 10}, Bounds{1, 11});
    for (Long r = 1; r <= lineCount; ++r) {
      modelTable(r, 1) = r == 1 ? "HET" : "Al";
      modelTable(r, 2) = lines[static_cast<std::size_t>(r - 1)];
    }
    dbRows = static_cast<Long>(kDatabase.size());
    databaseTable.redim(Bounds{0, dbRows}, Bounds{0, 21});
    databaseLines.redim(Bounds{0, dbRows});
    for (Long r = 1; r <= dbRows; ++r) {
      const std::string& line = kDatabase[static_cast<std::size_t>(r - 1)];
      databaseLines(r) = line;
      std::size_t start = 0;
      for (Long c = 1; c <= 21; ++c) {
        const std::size_t bar = line.find('|', start);
        databaseTable(r, c) = line.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (bar == std::string::npos) break;
        start = bar + 1;
      }
    }
    std::filesystem::create_directories(folder);
    inputs.workbookPath = folder.string() + "/";
    inputs.traceResultsFile = inputs.workbookPath + "QelTraceResults.txt";
    process.opt.modelName = "Bench model";
    process.opt.recto = 1;
    optionValues(0) = 2.0;
  }
  ~FullRun() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // A full run, or with a plot number set a re-plot of the last run (the
  // view's hand-over only).
  void once() {
    Long L = lineCount;
    RunArguments a{modelTable, L, databaseTable, dbRows, databaseLines, optionValues, optionLineText};
    aSpaceApplication(services, a);
  }
};

}  // namespace qel::bench
