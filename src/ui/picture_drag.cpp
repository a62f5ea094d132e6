/*
 * Lets the level-line picture be dragged inside its holder. The holder filters the picture's own
 * mouse events and passes them to the three Pic3D handlers, which keep the grip point and the "OK"
 * mark in PictureDrag and shift PicturePlace. After each move the holder places the picture again
 * from that place, at least as large as both its minimum size and the holder.
 */
#include "ui/picture_drag.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <cmath>

#include "view/qt_edge/input_codes.h"

namespace qel::ui {

void Pic3D_MouseDown(PictureDrag& d, double X, double Y) {
  d.PicDragX = X;
  d.PicDragY = Y;
  d.Tag = "OK";
}

// A move with no button held clears the mark, so a later move with a button held does nothing
// until a new press. A grip at (10,10) and a move to (15,12) shift the place by (5,2), which
// brings the grip back under the pointer.
void Pic3D_MouseMove(PictureDrag& d, PicturePlace& place, Integer Button, double X, double Y) {
  if (Button == 0) {
    d.Tag.clear();
    return;
  }
  if (d.Tag != "OK") return;
  place.Top += Y - d.PicDragY;
  place.Left += X - d.PicDragX;
}

void Pic3D_MouseUp(PictureDrag& d) { d.Tag.clear(); }

PictureHolder::PictureHolder(QLabel* picture, QWidget* parent) : QWidget(parent), picture_(picture) {
  picture_->setParent(this);
  picture_->installEventFilter(this);
  placePicture();
}

QSize PictureHolder::sizeHint() const { return picture_->minimumSize().expandedTo(picture_->sizeHint()); }

QSize PictureHolder::minimumSizeHint() const { return picture_->minimumSize(); }

void PictureHolder::placePicture() {
  // The fractional place is rounded to whole pixels.
  const QSize size = picture_->minimumSize().expandedTo(this->size());
  picture_->setGeometry(static_cast<int>(std::lround(place_.Left)), static_cast<int>(std::lround(place_.Top)),
                        size.width(), size.height());
}

void PictureHolder::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  placePicture();
}

bool PictureHolder::event(QEvent* e) {
  // The picture's minimum size changed (the plot's width): the holder
  // follows.
  if (e->type() == QEvent::LayoutRequest) {
    updateGeometry();
    placePicture();
  }
  return QWidget::event(e);
}

bool PictureHolder::eventFilter(QObject* watched, QEvent* e) {
  if (watched != picture_) return QWidget::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      const auto* m = static_cast<QMouseEvent*>(e);
      Pic3D_MouseDown(drag_, m->position().x(), m->position().y());
      // Returning true keeps the press from reaching the picture itself.
      return true;
    }
    case QEvent::MouseMove: {
      const auto* m = static_cast<QMouseEvent*>(e);
      Pic3D_MouseMove(drag_, place_, qt_edge::ButtonsOf(m->buttons()), m->position().x(), m->position().y());
      placePicture();
      return true;
    }
    case QEvent::MouseButtonRelease:
      Pic3D_MouseUp(drag_);
      return true;
    default:
      return QWidget::eventFilter(watched, e);
  }
}

}  // namespace qel::ui
