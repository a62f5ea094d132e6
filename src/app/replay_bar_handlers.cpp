#include "app/replay_bar_handlers.h"

#include <QLineEdit>
#include <QScrollBar>
#include <cmath>

#include "numerics/number_format.h"
#include "numerics/number_picture.h"
#include "view/qt_edge/windows_1252.h"

namespace qel::app {

namespace {

// The Redraw and Starting bars: position P of 0 to 1000 stands for point
// NbPlotPoints * P / 1000 of the plot buffer. Returns the position shown.
double MoveReplayEnd(ReplayBarContext& cx, QScrollBar* bar,
                     const std::function<void(double&, double&)>& change) {
  double P = bar->value();
  // A bar never rests at 0; its own change event runs for 1 first.
  if (P == 0) bar->setValue(1);
  double Prev = -1;
  const double n = cx.nbPlotPoints();
  if (cx.redrawState() == 1) {
    // Frozen: the replay goes on from the index given last.
    double D = 0;
    change(D, D);
    change(D, Prev);
    // With an empty plot buffer there is no point to show: the box keeps
    // the bar's own position.
    if (n != 0) P = D / n * 1000;
  } else {
    double index = n * P / 1000;
    change(index, Prev);
  }
  return P;
}

QString Shown(double P) { return qt_edge::ToQt(FormatPicture(P, " #0", ".")); }

}  // namespace

void HScroll1_Change(ReplayBarContext& cx) {
  // After the first call, a move of this bar slows the replay to a point
  // per step (the speed bar's change event runs when its value changes).
  if (cx.redrawCalledOnce) cx.bars.HScroll2->setValue(0);
  cx.redrawCalledOnce = true;
  const double P = MoveReplayEnd(cx, cx.bars.HScroll1, cx.changeUpper);
  cx.bars.Text3->setText("Redraw " + Shown(P));
}

void HScroll4_Change(ReplayBarContext& cx) {
  const double P = MoveReplayEnd(cx, cx.bars.HScroll4, cx.changeLower);
  cx.bars.Text10->setText("Starting" + Shown(P));
}

void HScroll2_Change(ReplayBarContext& cx) {
  const double v = cx.bars.HScroll2->value();
  const double STEPPT = std::pow(2.0, v);
  cx.changeStep(STEPPT);
  cx.bars.Text2->setText("Redraw speed" + Shown(STEPPT));
  cx.opt.RotAnimDelay = (v * v + 0.1) / 10;
  if (cx.opt.choice().dataMode() > 0)
    cx.bars.Text2->setText("Auto-Rotation " + qt_edge::ToQt(FormatSig(cx.env, cx.opt.RotAnimDelay, 2)));
}

}  // namespace qel::app
