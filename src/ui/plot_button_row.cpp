#include "ui/plot_button_row.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "view/qt_edge/input_codes.h"
#include "view/qt_edge/twips.h"

namespace qel::ui {

namespace {

// A button of the row at its design size in twips; the low ones carry a
// small font to fit.
QPushButton* Button(QWidget* window, const char* name, const char* caption, double width, double height) {
  auto* b = new QPushButton(caption, window);
  b->setObjectName(name);
  b->setFixedSize(qt_edge::PixelsOf(width), qt_edge::PixelsOf(height));
  if (height < 300) b->setStyleSheet("QPushButton { font-size: 8px; padding: 0px; }");
  return b;
}

}  // namespace

PlotButtonRow::PlotButtonRow(QWidget* window) : QObject(window) {
  Command7 = Button(window, "Command7", "color scale", 1215, 195);
  Command7->setToolTip(
      "Scales colors 32  64 or 26 levels,  with RIGHT or SHIFT Scale on axis, with CTRL plot Vectors Normal, "
      "tangent");
  Command7->installEventFilter(this);
  Command8 = Button(window, "Command8", "Auto Rotation", 1215, 195);
  Command8->setToolTip("mean data only");
  Command8->hide();
  Command6 = Button(window, "Command6", "Run Demo", 1215, 375);
  // A press leaves the focus in the specification list: leaving the list
  // would accept its text as the range.
  Command6->setFocusPolicy(Qt::NoFocus);
  Command6->hide();
  // Its caption is longer than the design width holds.
  OpenWorkbook = Button(window, "OpenWorkbook", "Open workbook\u2026", 1215, 375);
  OpenWorkbook->setFixedWidth(
      std::max(OpenWorkbook->width(), OpenWorkbook->fontMetrics().horizontalAdvance(OpenWorkbook->text()) + 16));
  OpenWorkbook->setToolTip("Choose a workbook file (.xlsx, .ods, .csv) to read and run");
  OpenWorkbook->setFocusPolicy(Qt::NoFocus);
  OpenWorkbook->hide();
  Command9 = Button(window, "Command9", "Reset", 1215, 195);
  Command9->setToolTip("All scales in color; Try Shift+Click");
  Command9->hide();
  TextTempo = new QLineEdit(window);
  TextTempo->setObjectName("TextTempo");
  TextTempo->setReadOnly(true);
  TextTempo->setFixedSize(qt_edge::PixelsOf(800), qt_edge::PixelsOf(247));
  TextTempo->hide();

  connect(Command8, &QPushButton::clicked, this, [this] {
    if (onAutoRotationClick) onAutoRotationClick();
  });
  connect(Command6, &QPushButton::clicked, this, [this] {
    if (onRunDemoClick) onRunDemoClick();
  });
  connect(OpenWorkbook, &QPushButton::clicked, this, [this] {
    if (onOpenWorkbookClick) onOpenWorkbookClick();
  });
  connect(Command9, &QPushButton::clicked, this, [this] {
    if (onResetClick) onResetClick();
  });
}

void PlotButtonRow::showSpecPrompt(const QString& prompt) {
  TextTempo->setText(prompt);
  TextTempo->setCursorPosition(0);
  TextTempo->setToolTip(prompt);
  fitSpecPrompt();
  TextTempo->show();
  Command6->show();
  OpenWorkbook->show();
  TextTempo->raise();
  Command6->raise();
  OpenWorkbook->raise();
}

// The design width holds a few words: the box grows to its text, within
// the window (the tip holds the whole text).
void PlotButtonRow::fitSpecPrompt() {
  const int wanted = TextTempo->fontMetrics().horizontalAdvance(TextTempo->text()) + 16;
  const int room = TextTempo->parentWidget()->width() - TextTempo->x() - 8;
  TextTempo->setFixedWidth(std::max(qt_edge::PixelsOf(800), std::min(wanted, room)));
}

void PlotButtonRow::hideSpecPrompt() {
  TextTempo->hide();
  Command6->hide();
  OpenWorkbook->hide();
}

// "color scale" acts on the press, with any button.
bool PlotButtonRow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Command7 && e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (onColorScaleMouseDown) onColorScaleMouseDown(qt_edge::ButtonsOf(m->button()), qt_edge::ShiftStateOf(m->modifiers()));
  }
  return QObject::eventFilter(watched, e);
}

}  // namespace qel::ui
