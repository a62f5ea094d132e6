#pragma once
// The movie dialog "Movie sequence": the number of frames and the period on
// two scroll bars, the buttons that start, pause, restart and end a movie,
// and two boxes with the counters. Shown not modally; every activation takes
// the frame count and the period from the bars again.
#include <QDialog>
#include <functional>

#include "numerics/vb_types.h"
#include "ui/movie_state.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace qel::ui {

class MovieDialog : public QDialog {
 public:
  // timer: the movie clock in seconds (monotonic); decimalMark: the user
  // locale's, for the period.
  MovieDialog(MovieState& movie, std::function<double()> timer, Text decimalMark, QWidget* parent = nullptr);

  QPushButton* Command1 = nullptr;  // "Start Video" / "Restart Video"; its mark "ReStart" while paused
  QPushButton* Command2 = nullptr;  // "Pause Video"
  QPushButton* Command3 = nullptr;  // "End Video"
  QScrollBar* HScroll1 = nullptr;   // number of frames, 0 to 1023
  QScrollBar* HScroll2 = nullptr;   // period, 0 to 16
  QLabel* Label1 = nullptr;         // "Period "
  QLabel* Label2 = nullptr;         // "Number of frames"
  QLineEdit* Text3 = nullptr;       // frames saved / frames wanted
  QLineEdit* Text2 = nullptr;       // the period
  // Command1's mark.
  Text Command1Tag;

  void Form_Activate();
  void HScroll1_Change();
  void HScroll2_Change();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  // Writes the two boxes from the movie's counters (hides QWidget::update,
  // which the dialog never needs by name).
  void update();

 protected:
  bool event(QEvent* e) override;

 private:
  void Form_Load();

  MovieState& movie_;
  std::function<double()> timer_;
  Text decimalMark_;
};

}  // namespace qel::ui
