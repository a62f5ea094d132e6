#pragma once
// What the 3D view reads of the program's options and shares with the main
// window and the run: the display options of the options panel, the
// display state the buttons cycle, and the hand-shake that brings a run's
// data to the screen. The program owns one; the view object holds it by
// reference.
#include <array>

#include "view/scene/display_choice.h"

namespace qel::view {

struct ViewOptions {
  // Display options (1 = set).
  double NoLogoLabel = 0, NoPlotAxis = 0, NoOriginLabel = 0, NoColourAxisX = 0, LargeCharacters = 0;
  // Colour components 0..255 as R, G, B triples: (0..2) axis labels, (3..5)
  // axes, (6..8) nominal plot, (9..11) events, (15..17) background.
  std::array<double, 18> Colour{};
  double LengthAxisFactor = 0, PositionFactor = 0, ThicknessLineAxis = 0, ThicknessLinePlot = 0;
  double Satellite = 0, SolarPanel = 0, SatelliteSize = 64;

  // Display state the buttons cycle; the delay is the speed bar's.
  double ColourAxisMode = 0;  // 0..5
  double ColorScaleMode = 0;  // 0..6
  double RotAnimDelay = 0;    // seconds per shown rotation step
  // The person's choice of plot, data mode, log scale and recto/verso mode:
  // the program's own record, read here and never copied (the run's
  // request and record keep the run's own).
  const DisplayChoice* display = &kNoDisplayChoice;
  const DisplayChoice& choice() const { return *display; }

  // The hand-shake of new view data: the run sets PlotRefreshStep 1, the
  // first frame that prepares them 2, the next camera event 3.
  double PlotRefreshStep = 0;
  double UpdateRequested = 0;
  // The raw extent the scene normalisation measured.
  double SceneExtent = 0;
  // 0 while new view data wait for their first frame, 1 once prepared, 2
  // after the reset command.
  double SceneState = 0;
  // 1 once the scene normalisation prepared the current data; the frame and
  // the workbook watch set 0 to have them prepared again.
  double ResetDone = 0;
  // Not 0 once a computation run has handed data to the view.
  double EngineRunFlag = 0;
};

}  // namespace qel::view
