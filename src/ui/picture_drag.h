#pragma once
// The level-line picture can be dragged with the mouse: a press keeps
// where it was grabbed, each move with a button held shifts the picture by
// how far the pointer went from that grip (in the picture's own pixels),
// so the picture follows the pointer; a move with no button held, or the
// release, ends the drag. The picture slides inside its holder, which
// gives it at least the holder's size.
#include <QWidget>

#include "numerics/vb_types.h"

class QLabel;

namespace qel::ui {

// The drag's state: where the press was, and the "OK" mark while a drag
// goes on.
struct PictureDrag {
  double PicDragX = 0, PicDragY = 0;
  Text Tag;
};

// The picture's place in its holder, in pixels.
struct PicturePlace {
  double Left = 0, Top = 0;
};

// Button and the positions as the mouse handlers of the window take them
// (Button 0 when none is held).
void Pic3D_MouseDown(PictureDrag& d, double X, double Y);
void Pic3D_MouseMove(PictureDrag& d, PicturePlace& place, Integer Button, double X, double Y);
void Pic3D_MouseUp(PictureDrag& d);

class PictureHolder : public QWidget {
 public:
  // Takes the picture as its child.
  explicit PictureHolder(QLabel* picture, QWidget* parent = nullptr);

  const PicturePlace& place() const { return place_; }
  const PictureDrag& drag() const { return drag_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void placePicture();

  QLabel* picture_;
  PictureDrag drag_;
  PicturePlace place_;
};

}  // namespace qel::ui
