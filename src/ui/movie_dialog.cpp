#include "ui/movie_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "numerics/number_picture.h"
#include "view/qt_edge/windows_1252.h"

namespace qel::ui {

using qt_edge::ToQt;

namespace {

constexpr const char* kText3Tip =
    "Before or During a movie process, use this scrollbar to increase the number of Frames (default is 20)";
constexpr const char* kText2Tip =
    "Before or During a movie process, use this scrollbar to change the rate of the Frames (in seconds), default is "
    "1 s";
constexpr const char* kRestartMark = "ReStart";

QScrollBar* Bar(int maximum, int position, QWidget* parent) {
  auto* bar = new QScrollBar(Qt::Horizontal, parent);
  bar->setRange(0, maximum);
  bar->setValue(position);
  bar->setMinimumWidth(220);
  return bar;
}

}  // namespace

MovieDialog::MovieDialog(MovieState& movie, std::function<double()> timer, Text decimalMark, QWidget* parent)
    : QDialog(parent), movie_(movie), timer_(std::move(timer)), decimalMark_(std::move(decimalMark)) {
  setWindowTitle("Movie sequence");
  setModal(false);
  Command1 = new QPushButton("Start/Restart Video", this);
  Command2 = new QPushButton("Pause Video", this);
  Command3 = new QPushButton("End Video", this);
  HScroll1 = Bar(1023, 900, this);
  HScroll2 = Bar(16, 5, this);
  Label2 = new QLabel("Number of frames", this);
  Label1 = new QLabel("Period ", this);
  Text3 = new QLineEdit("Text3", this);
  Text2 = new QLineEdit("Text2", this);
  for (QLineEdit* box : {Text3, Text2}) {
    box->setReadOnly(true);
    box->setMinimumWidth(200);
  }

  auto* grid = new QGridLayout;
  grid->addWidget(Label2, 0, 0);
  grid->addWidget(HScroll1, 0, 1);
  grid->addWidget(Text3, 0, 2);
  grid->addWidget(Label1, 1, 0);
  grid->addWidget(HScroll2, 1, 1);
  grid->addWidget(Text2, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  buttons->addWidget(Command3);
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addLayout(buttons);

  // A value the program writes into a bar runs its handler as a move does.
  connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
  connect(HScroll2, &QScrollBar::valueChanged, this, [this] { HScroll2_Change(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  Form_Load();
}

void MovieDialog::Form_Load() {
  Command1->setText("Start Video");
  HScroll1_Change();
  HScroll2_Change();
  update();
}

bool MovieDialog::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Form_Activate();
  return QDialog::event(e);
}

void MovieDialog::Form_Activate() {
  HScroll1_Change();
  HScroll2_Change();
  update();
}

void MovieDialog::HScroll1_Change() {
  movie_.MovieFrames = HScroll1->value() != 0 ? HScroll1->value() : 20;
  update();
}

void MovieDialog::HScroll2_Change() {
  movie_.MovieInterval = (HScroll2->value() + 1) / 10.0;
  update();
}

void MovieDialog::Command1_Click() {
  if (Command1Tag == kRestartMark) {
    // The paused movie goes on: its next frame one period from now.
    movie_.MovieStartTime = timer_();
    Command1Tag.clear();
    Command1->setText("Start Video");
  } else if (Command1Tag.empty()) {
    // A new movie from frame 1, its first frame at the timer's next test.
    Command1->setText("Start Video");
    update();
    movie_.MovieInterval = (HScroll2->value() + 1) / 10.0;
    movie_.MovieFrames = HScroll1->value() != 0 ? HScroll1->value() : 20;
    movie_.MovieFrame = 1;
    movie_.MovieStartTime = 0;
  }
  update();
}

void MovieDialog::Command2_Click() {
  movie_.MovieStartTime = timer_() + kMoviePause;
  Command1Tag = kRestartMark;
  Command1->setText("Restart Video");
  update();
}

void MovieDialog::Command3_Click() {
  // At most one more frame is saved.
  movie_.MovieFrames = movie_.MovieFrame;
  update();
  hide();
}

void MovieDialog::update() {
  Text3->setAlignment(Qt::AlignLeft);
  Text3->setText(ToQt(FormatPicture(movie_.MovieFrame - 1, "#", decimalMark_) + " / " +
                      FormatPicture(movie_.MovieFrames, "#", decimalMark_) + " Frames "));
  Text2->setAlignment(Qt::AlignLeft);
  Text2->setText(ToQt(FormatPicture(movie_.MovieInterval, "#.##", decimalMark_) + " seconds between Frames"));
  Text3->setToolTip(kText3Tip);
  Text2->setToolTip(kText2Tip);
}

}  // namespace qel::ui
