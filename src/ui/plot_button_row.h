#pragma once
// The plot control buttons of the main window and the demo prompt box, as
// children of the window that its resize places: "color scale" (Command7,
// shown), "Auto Rotation" (Command8, shown by the run when a rotating part
// is shown step by step), "Run Demo" (Command6) with "Open workbook…"
// beside it and their prompt box TextTempo, shown by the workbook link while
// it waits for a specification, and "Reset" (Command9, never shown).
#include <QObject>
#include <functional>

#include "numerics/vb_types.h"

class QLineEdit;
class QPushButton;
class QWidget;

namespace qel::ui {

class PlotButtonRow : public QObject {
 public:
  explicit PlotButtonRow(QWidget* window);

  QPushButton* Command6 = nullptr;
  QPushButton* Command7 = nullptr;
  QPushButton* Command8 = nullptr;
  QPushButton* Command9 = nullptr;
  QPushButton* OpenWorkbook = nullptr;
  QLineEdit* TextTempo = nullptr;

  // The prompt box with its text, wide enough to show it, and "Run Demo"
  // and "Open workbook…" over it; all hidden again.
  void showSpecPrompt(const QString& prompt);
  void hideSpecPrompt();
  // Fits the box to its text and the window's width (at every resize).
  void fitSpecPrompt();

  // A press on "color scale" with its button and keys (as the status bar's),
  // and the clicks of the others.
  std::function<void(Integer button, Integer shift)> onColorScaleMouseDown;
  std::function<void()> onAutoRotationClick;
  std::function<void()> onRunDemoClick;
  std::function<void()> onOpenWorkbookClick;
  std::function<void()> onResetClick;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
};

}  // namespace qel::ui
