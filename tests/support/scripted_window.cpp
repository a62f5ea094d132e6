#include "support/scripted_window.h"

#include <gtest/gtest.h>

#include "numerics/general_format.h"
#include "numerics/vb_text.h"

namespace qel::test {

ScriptedWindow::~ScriptedWindow() {
  EXPECT_TRUE(choices_.empty()) << choices_.size() << " scripted plot choice(s) never asked for";
}

ScriptedWindow& ScriptedWindow::choose(double plot, const Text& directive) {
  choices_.push_back({plot, directive});
  return *this;
}

PlotChoice ScriptedWindow::choosePlot(const Text& caption) {
  calls.push_back("choosePlot");
  captions.push_back(caption);
  if (onChoose) onChoose();
  if (choices_.empty()) {
    ADD_FAILURE() << "unexpected plot chooser: \"" << FromCp1252(caption) << "\"";
    return {};
  }
  PlotChoice c = choices_.front();
  choices_.pop_front();
  return c;
}

void ScriptedWindow::setRotationButtonVisible(bool visible) {
  calls.push_back(visible ? "rotationButton shown" : "rotationButton hidden");
  rotationButtonVisible = visible;
}

void ScriptedWindow::setStatusBarHeight(double height) {
  calls.push_back("statusBarHeight " + GeneralNumberText(height));
  statusBarHeight = height;
}

void ScriptedWindow::relayoutWindow() { calls.push_back("relayout"); }

void ScriptedWindow::setLevelLinePictureVisible(bool visible) {
  calls.push_back(visible ? "picture shown" : "picture hidden");
  pictureVisible = visible;
}

void ScriptedWindow::setLevelLinePictureWidth(double width) {
  calls.push_back("pictureWidth " + GeneralNumberText(width));
  pictureWidth = width;
}

void ScriptedWindow::drawLevelLines(const LevelLineGrid& grid) {
  calls.push_back("drawLevelLines");
  drawings.push_back(grid);
}

}  // namespace qel::test
