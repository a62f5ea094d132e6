#include "app/plot_controls_window.h"

#include <QPushButton>
#include <QScrollBar>

#include "ui/plot_button_row.h"
#include "ui/replay_bars.h"
#include "ui/status_bar_panels.h"
#include "view/qt_edge/windows_1252.h"

namespace qel::app {

Text WindowPlotControls::hint() const { return qt_edge::FromQt(w_.statusPanels()->hint()); }
void WindowPlotControls::setHint(const Text& text) { w_.statusPanels()->setHint(qt_edge::ToQt(text)); }
void WindowPlotControls::setPanelText(int panel, const Text& text) {
  w_.statusPanels()->setPanelText(panel, qt_edge::ToQt(text));
}
void WindowPlotControls::setColorScaleTip(const Text& text) { w_.plotButtons()->Command7->setToolTip(qt_edge::ToQt(text)); }
void WindowPlotControls::setAutoRotationTip(const Text& text) {
  w_.plotButtons()->Command8->setToolTip(qt_edge::ToQt(text));
}
void WindowPlotControls::setAutoRotationVisible(bool visible) { w_.plotButtons()->Command8->setVisible(visible); }
void WindowPlotControls::setSpeedBarValue(int value) { w_.replayBars()->HScroll2->setValue(value); }

void ConnectPlotControls(ui::MainWindow& w, PlotControlContext& cx) {
  ui::StatusBarPanels& bar = *w.statusPanels();
  bar.onMouseDown = [&cx](Integer button, Integer shift) { StatusBar1_MouseDown(cx, button, shift); };
  bar.onPanelClick = [&cx](int panel) { StatusBar1_PanelClick(cx, panel); };
  ui::PlotButtonRow& b = *w.plotButtons();
  b.onColorScaleMouseDown = [&cx](Integer button, Integer shift) { Command7_MouseDown(cx, button, shift); };
  b.onAutoRotationClick = [&cx] { Command8_Click(cx); };
  b.onRunDemoClick = [&cx] { Command6_Click(cx); };
  b.onResetClick = [&cx] { Command9_Click(cx); };
}

}  // namespace qel::app
