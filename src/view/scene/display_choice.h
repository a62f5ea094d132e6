#pragma once
// The person's choice of what the view shows: the plot, the data of a
// rotating primitive, the log scale and the recto/verso mode. The program
// owns one; the chooser, the plot controls and the menus set it, the view
// draws from it, and the run's request takes the data mode and the log
// scale from it (app/display_choice_take.h), since the engine reads them
// too. Each field has one writer path, the setter here.
#include <optional>

namespace qel::view {

class DisplayChoice {
 public:
  // The plot shown: the chooser's "Go Plot" and the re-plots set it. A
  // re-plot is always of the plot shown, so the ask is a mark on it: a
  // read of the workbook or the Update command drops the ask, and the plot
  // shown stays.
  double plotShown() const { return plotShown_; }
  void showPlot(double plot) { plotShown_ = plot; }
  void askReplot(double plot) {
    showPlot(plot);
    replotAsked_ = true;
  }
  void dropReplot() { replotAsked_ = false; }
  bool replotAsked() const { return replotAsked_; }
  // The plot a re-plot asks for, or none for a read of the workbook.
  std::optional<double> replot() const { return replotAsked_ ? std::optional<double>(plotShown_) : std::nullopt; }

  // 0 mean data, 1 per step, 2 per step with positions.
  double dataMode() const { return dataMode_; }
  void setDataMode(double mode) {
    dataMode_ = mode;
    dataModeNew_ = true;
  }
  // 0 linear, 1 logarithmic with margins, 2 without them.
  double logScale() const { return logScale_; }
  void setLogScale(double scale) {
    logScale_ = scale;
    logScaleNew_ = true;
  }
  // 0..4: the dots and faces of the recto and verso sides drawn.
  double rectoVersoMode() const { return rectoVersoMode_; }
  void setRectoVersoMode(double mode) { rectoVersoMode_ = mode; }

  // The data mode and the log scale set since the request last took them
  // (none when not set since), the marks cleared: a read gives the request
  // values of its own, which stand until the person sets them again.
  std::optional<double> takeNewDataMode() { return TakeNew(dataMode_, dataModeNew_); }
  std::optional<double> takeNewLogScale() { return TakeNew(logScale_, logScaleNew_); }

 private:
  static std::optional<double> TakeNew(double value, bool& isNew) {
    if (!isNew) return std::nullopt;
    isNew = false;
    return value;
  }

  double plotShown_ = 0;
  bool replotAsked_ = false;
  double dataMode_ = 0;
  bool dataModeNew_ = false;
  double logScale_ = 0;
  bool logScaleNew_ = false;
  double rectoVersoMode_ = 0;
};

// The choice a view draws with before it is given the person's: none made.
inline constexpr DisplayChoice kNoDisplayChoice{};

}  // namespace qel::view
