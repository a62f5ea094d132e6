#pragma once
// The main window for the driver's tests: answers the plot chooser from a
// script (a chooser shown with no scripted answer fails the test, and so
// does an answer left unused), and records every other call in order.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "numerics/user_port.h"

namespace qel::test {

class ScriptedWindow : public MainWindowPort {
 public:
  ScriptedWindow() = default;
  ~ScriptedWindow() override;

  // The next choice of the chooser: a plot number (0 closes it without one)
  // and the directive typed with it.
  ScriptedWindow& choose(double plot, const Text& directive = Text());

  PlotChoice choosePlot(const Text& caption) override;
  void setRotationButtonVisible(bool visible) override;
  void setStatusBarHeight(double height) override;
  void relayoutWindow() override;
  void setLevelLinePictureVisible(bool visible) override;
  double levelLinePictureHeight() override { return pictureHeight; }
  void setLevelLinePictureWidth(double width) override;
  void drawLevelLines(const LevelLineGrid& grid) override;
  double monotonicSeconds() override { return clockSeconds; }

  // Every call in order, as "name" or "name value".
  std::vector<std::string> calls;
  std::vector<Text> captions;
  std::vector<LevelLineGrid> drawings;
  bool rotationButtonVisible = false;
  double statusBarHeight = 0;
  bool pictureVisible = false;
  double pictureHeight = 3000;
  double pictureWidth = 3000;
  double clockSeconds = 100;
  // Called as the chooser opens, before its answer: a test may move its clocks there.
  std::function<void()> onChoose;

 private:
  std::deque<PlotChoice> choices_;
};

}  // namespace qel::test
