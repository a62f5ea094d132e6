#include "ui/replay_bars.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QScrollBar>

namespace qel::ui {

namespace {

QScrollBar* Bar(QWidget* parent, int maximum, int value, std::function<void()>& handler) {
  auto* bar = new QScrollBar(Qt::Horizontal, parent);
  bar->setRange(0, maximum);
  bar->setValue(value);
  // Value changes by the program and thumb drags alike.
  QObject::connect(bar, &QScrollBar::valueChanged, parent, [&handler] {
    if (handler) handler();
  });
  return bar;
}

QLineEdit* Box(QWidget* parent, const char* text, const char* tip) {
  auto* box = new QLineEdit(text, parent);
  box->setReadOnly(true);
  box->setAlignment(Qt::AlignCenter);
  box->setToolTip(tip);
  return box;
}

}  // namespace

ReplayBars::ReplayBars(QWidget* parent) : QWidget(parent) {
  HScroll1 = Bar(this, 1000, 1000, onRedrawChange);
  HScroll2 = Bar(this, 16, 9, onSpeedChange);
  HScroll4 = Bar(this, 1000, 0, onStartChange);
  Text3 = Box(this, "Redraw", "Redraw  feature: new dynamic plot redrawn from the point you select up to the last one");
  Text2 = Box(this, "Redraw speed", "Increase or decrease the speed of the dynamic plot");
  Text10 = Box(this, "Starting", "Starting feature: Trace start from the point you select");

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->addWidget(Text10, 0, 0);
  grid->addWidget(HScroll4, 0, 1);
  grid->addWidget(Text3, 1, 0);
  grid->addWidget(HScroll1, 1, 1);
  grid->addWidget(Text2, 2, 0);
  grid->addWidget(HScroll2, 2, 1);
  grid->setColumnStretch(1, 1);
}

}  // namespace qel::ui
