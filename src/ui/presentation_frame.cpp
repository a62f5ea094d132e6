/*
 * Builds the yellow group box that offers the presentation command line: instructions, the line's
 * edit box, copy and close buttons and two drawn illustrations, in a two-column grid. The buttons
 * only call onCopy with the edit's text or onClose, so the owner supplies the clipboard work and
 * the closing. The frame starts hidden. showCommandLine fills and selects the text, sizes the
 * frame and brings it to the front, and sendBackAndHide sends it back and hides it.
 */
#include "ui/presentation_frame.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "view/qt_edge/twips.h"

namespace qel::ui {

namespace {

// A slide with a picture and a text box, the pointer clicking the picture.
QPixmap SlidePicture(int w, int h, bool withMenu) {
  QPixmap pic(w, h);
  pic.fill(Qt::white);
  QPainter p(&pic);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::darkGray, 2));
  // Inset so the 2-pixel border stays inside the pixmap.
  p.drawRect(2, 2, w - 5, h - 5);
  p.fillRect(QRect(w / 8, h / 6, w / 2, h / 2), QColor(70, 110, 200));
  p.setPen(QPen(QColor(230, 160, 40), 3));
  p.drawEllipse(QRect(w / 8 + w / 10, h / 6 + h / 10, w / 4, h / 4));
  p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
  p.drawRect(QRect(w / 8, h * 3 / 4, w * 3 / 4, h / 8));
  if (withMenu) {
    // The action box the right click opens.
    const QRect menu(w / 2, h / 3, w * 2 / 5, h / 3);
    p.fillRect(menu, QColor(240, 240, 240));
    p.setPen(Qt::black);
    p.drawRect(menu);
    // With a 131 by 106 picture the box is 35 high from y 35, so the separators fall at y 43, 52
    // and 61.
    for (int k = 1; k <= 3; ++k) p.drawLine(menu.left() + 4, menu.top() + k * menu.height() / 4, menu.right() - 4,
                                            menu.top() + k * menu.height() / 4);
  }
  // The pointer.
  const QPointF tip(w / 8 + w / 4, h / 6 + h / 4);
  // The tip sits at the blue picture's centre, (36, 38) for the 96 by 92 slide. The arrow's
  // offsets are fixed pixels whatever the slide size.
  const QPointF arrow[] = {tip, tip + QPointF(0, 16), tip + QPointF(4, 12), tip + QPointF(8, 19),
                           tip + QPointF(11, 18), tip + QPointF(7, 11), tip + QPointF(12, 11)};
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawPolygon(arrow, 7);
  return pic;
}

QLabel* Wrapped(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setWordWrap(true);
  return l;
}

}  // namespace

PresentationFrame::PresentationFrame(QWidget* parent) : QGroupBox("To run in PowerPoint", parent) {
  // The object name lets the style sheet's selector match this box alone and not its children.
  setObjectName("Frame1");
  setAutoFillBackground(true);
  // The caption inside the yellow, over the 3D view's dark background.
  setStyleSheet("QGroupBox#Frame1 { background: rgb(255, 255, 192); border: 1px solid gray; margin-top: 0px;"
                " padding-top: 20px; }"
                "QGroupBox#Frame1::title { subcontrol-origin: padding; subcontrol-position: top left; left: 6px;"
                " top: 3px; }");
  // Tracking delivers mouseMoveEvent with no button held.
  setMouseTracking(true);

  Label2[0] = Wrapped("Copy the command line for a PowerPoint presentation :", this);
  Text1 = new QLineEdit(this);
  Text1->setObjectName("Text1");
  Command4 = new QPushButton("Copy to the clipboard", this);
  Command4->setObjectName("Command4");
  Label2[1] = Wrapped(
      "In your PowerPoint presentation , Right Click on the image or on the border of a non empty text box you "
      "select. Choose Action parameter in the folder click with the mouse, check the option execute programme : "
      "and JUST PASTE it in the text zone. It's all.",
      this);
  Command5 = new QPushButton("Close this window", this);
  Command5->setObjectName("Command5");
  Label2[2] = Wrapped(
      "During your presentation , enjoy to run OmbixExcelPro from powerpoint by a click on the image or text box "
      "you have selected.",
      this);
  for (int i = 0; i < 2; ++i) {
    Picture1[i] = new QLabel(this);
    Picture1[i]->setObjectName(QString("Picture1(%1)").arg(i));
  }
  // The illustrations at half their design size, to fit the frame.
  Picture1[0]->setPixmap(SlidePicture(96, 92, false));
  Picture1[1]->setPixmap(SlidePicture(131, 106, true));

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label2[0], 0, 0, 1, 2);
  grid->addWidget(Text1, 1, 0, 1, 2);
  grid->addWidget(Command4, 2, 0);
  grid->addWidget(Command5, 2, 1);
  grid->addWidget(Label2[1], 3, 0, 1, 2);
  grid->addWidget(Picture1[0], 4, 0, Qt::AlignCenter);
  grid->addWidget(Picture1[1], 4, 1, Qt::AlignCenter);
  grid->addWidget(Label2[2], 5, 0, 1, 2);

  connect(Command4, &QPushButton::clicked, this, [this] {
    if (onCopy) onCopy(Text1->text());
  });
  connect(Command5, &QPushButton::clicked, this, [this] {
    if (onClose) onClose();
  });
  // The design size in twips, converted to whole pixels, is the least the frame shrinks to.
  setMinimumSize(qt_edge::WholePixelsOf(5175), qt_edge::WholePixelsOf(3975));
  hide();
}

void PresentationFrame::showCommandLine(const QString& commandLine) {
  Text1->setText(commandLine);
  // The whole line is selected, so a copy from the box takes all of it.
  Text1->setSelection(0, static_cast<int>(commandLine.size()));
  // Sized to the new text before it is shown.
  adjustSize();
  show();
  raise();
}

void PresentationFrame::sendBackAndHide() {
  lower();
  hide();
}

void PresentationFrame::mouseMoveEvent(QMouseEvent* e) {
  // Stays hidden for the rest of the process.
  Picture1[0]->hide();
  QGroupBox::mouseMoveEvent(e);
}

}  // namespace qel::ui
