// Dragging the level-line picture: the handlers' rules over a sequence of
// mouse events, and the picture following the pointer in its holder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include "ui/picture_drag.h"
#include "ui/qt_app.h"

namespace qel::ui {
namespace {

// One mouse event: 'd' down, 'm' move, 'u' up; the button held (0 none),
// the position in the picture; then the mark and the place after it.
struct MouseStep {
  char kind;
  Integer button;
  double x, y;
  const char* tag;
  double left, top;
};

TEST(PictureDrag, HandlersOverASequence) {
  const std::vector<MouseStep> steps = {
      // A move before any press moves nothing.
      {'m', 1, 40, 40, "", 0, 0},
      {'d', 1, 10, 10, "OK", 0, 0},
      {'m', 1, 15, 30, "OK", 5, 20},
      // The picture moved under the pointer: positions are its own.
      {'m', 1, 12, 8, "OK", 7, 18},
      {'m', 2, 10, 10, "OK", 7, 18},
      // A move with no button ends the drag.
      {'m', 0, 30, 30, "", 7, 18},
      {'m', 1, 50, 50, "", 7, 18},
      {'d', 4, 0, 0, "OK", 7, 18},
      {'m', 4, -3, -4, "OK", 4, 14},
      {'u', 4, -3, -4, "", 4, 14},
      {'m', 4, 20, 20, "", 4, 14},
  };
  PictureDrag d;
  PicturePlace place;
  int n = 0;
  for (const MouseStep& s : steps) {
    SCOPED_TRACE("event " + std::to_string(++n));
    if (s.kind == 'd') Pic3D_MouseDown(d, s.x, s.y);
    if (s.kind == 'm') Pic3D_MouseMove(d, place, s.button, s.x, s.y);
    if (s.kind == 'u') Pic3D_MouseUp(d);
    EXPECT_EQ(d.Tag, s.tag);
    EXPECT_EQ(place.Left, s.left);
    EXPECT_EQ(place.Top, s.top);
  }
}

void Send(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST(PictureDrag, ThePictureFollowsThePointerInItsHolder) {
  test::EnsureApplication();
  auto* picture = new QLabel;
  picture->setMinimumSize(320, 240);
  PictureHolder holder(picture);
  holder.resize(400, 300);
  holder.show();
  EXPECT_EQ(picture->geometry(), QRect(0, 0, 400, 300));

  Send(picture, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
  // The pointer goes 30 right and 12 up: so does the picture.
  Send(picture, QEvent::MouseMove, {130, 88}, Qt::LeftButton);
  EXPECT_EQ(picture->pos(), QPoint(30, -12));
  // The same screen point is now the grip again: no further move.
  Send(picture, QEvent::MouseMove, {100, 100}, Qt::LeftButton);
  EXPECT_EQ(picture->pos(), QPoint(30, -12));
  Send(picture, QEvent::MouseButtonRelease, {100, 100}, Qt::NoButton);
  Send(picture, QEvent::MouseMove, {150, 150}, Qt::LeftButton);
  EXPECT_EQ(picture->pos(), QPoint(30, -12));

  // A wider plot widens the picture and the holder's hint; the picture
  // keeps its place.
  picture->setMinimumWidth(600);
  QApplication::processEvents();
  EXPECT_EQ(holder.minimumSizeHint().width(), 600);
  EXPECT_EQ(picture->geometry(), QRect(30, -12, 600, 300));
}

}  // namespace
}  // namespace qel::ui
