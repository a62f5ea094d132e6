#pragma once
// The presentation aid's frame on the main window: the command line that
// starts the program on a copy of the trace file from a slide, a button
// that copies it to the clipboard, one that closes the frame, the
// instructions and two small illustrations.
#include <QGroupBox>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qel::ui {

class PresentationFrame : public QGroupBox {
 public:
  explicit PresentationFrame(QWidget* parent);

  // Shows the frame in front with the command line selected.
  void showCommandLine(const QString& commandLine);
  // Sends it behind the other controls and hides it.
  void sendBackAndHide();

  // The buttons: "Copy to the clipboard" (with the box's text) and
  // "Close this window".
  std::function<void(const QString&)> onCopy;
  std::function<void()> onClose;

  QLineEdit* Text1 = nullptr;
  QPushButton* Command4 = nullptr;
  QPushButton* Command5 = nullptr;
  QLabel* Label2[3] = {};
  QLabel* Picture1[2] = {};

 protected:
  void mouseMoveEvent(QMouseEvent* e) override;
};

}  // namespace qel::ui
