#pragma once
// The GL control as a Qt widget: a thin adapter that gives the control's
// core (GlControl) a compatibility-profile context, its size in framebuffer
// pixels, its paints and the person's keys and mouse, and paints the
// overlay the core collected over the frame.
#include <QOpenGLWidget>
#include <QTimer>

#include <functional>

#include "view/scene/gl_control.h"

namespace qel::view {

class GlControlWidget : public QOpenGLWidget {
 public:
  explicit GlControlWidget(GlControl& control, QWidget* parent = nullptr);

  // The surface format the control needs: desktop GL, compatibility
  // profile, depth buffer.
  static QSurfaceFormat surfaceFormat();

  // What an Abort answered after a frame does (AbortRequested cannot cross
  // the event loop): the application's event loop ends with code 1 unless
  // the host sets its own.
  void setAbortHandler(std::function<void()> handler) { abortHandler_ = std::move(handler); }

  // While the animation clock runs, the widget asks for the next frame at
  // the screen's rate by itself, unless the host paces the frames (it asks
  // for one through the control's Redraw whenever what it shows changed).
  void setFramesPacedByHost(bool paced) { pacedByHost_ = paced; }

 protected:
  void initializeGL() override;
  void resizeGL(int width, int height) override;
  void paintGL() override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void paintOverlay();

  GlControl& control_;
  std::function<void()> abortHandler_;
  bool afterFramePosted_ = false;
  bool pacedByHost_ = false;
  // While the animation clock runs, the next frame is asked for by this
  // timer, at most once per refresh of the screen: never a busy loop.
  QTimer* animationTimer_ = nullptr;
  GlControlEvents* events() const;
};

}  // namespace qel::view
