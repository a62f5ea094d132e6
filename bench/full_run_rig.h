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

#include "engine/driver/view_handover.h"
#include "engine/effects/mixed_model.h"
#include "silent_port.h"
#include "support/driver_run.h"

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

// A view that takes nothing, for the runs whose view data nobody looks at.
class NoView : public ViewHandOver {
 public:
  void PlotComputationCase(ViewCase& c, Env&) override { c.traceLine = "bench"; }
  void SetEngineData(double) override {}
  void SetDataTitle(const Text&) override {}
  void AppendOffsetPoints(const std::vector<ViewPoint>&, UserPort&) override {}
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

// The mixed model's lines, the thruster first, aluminium for the rest.
inline test::ModelLines BenchModel(int cells, int arrayCells) {
  test::ModelLines model;
  for (const std::string& line : test::MixedModelLines(11, 40, cells, arrayCells))
    model.emplace_back(model.empty() ? "HET" : "Al", line);
  return model;
}

// The silent port, the choosing window and the numerics' library of a full
// run, made before its engine.
struct FullRunPorts {
  bench::SilentPort port;
  ChoosingWindow window;
  LibraryState library;
};

struct FullRun : FullRunPorts, test::DirectDriverRun {
  // cells x cells per scattered primitive (60: about 150,000 cells in all;
  // 122: about 600,000), arrayCells x arrayCells for the array.
  explicit FullRun(ViewHandOver& view, const char* folderName = "qel_full_run_bench", int cells = 60,
                   int arrayCells = 72)
      : DirectDriverRun(std::filesystem::temp_directory_path() / folderName, BenchModel(cells, arrayCells),
                        test::HallThrusterDatabase("0.76", "0.24"), "Bench model", port, window, library, view),
        view(view) {}

  // A full run, or with a plot number set a re-plot of the last run (the
  // view's hand-over only).
  void once() { CallDriver(); }

  ViewHandOver& view;
};

}  // namespace qel::bench
