#include "view/scene/widget/gl_control_widget.h"

#include "view/qt_edge/input_codes.h"
#include "view/scene/widget/overlay_painter.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>

#include "numerics/vb_error.h"

namespace qel::view {

using qt_edge::ButtonsOf;
using qt_edge::ShiftStateOf;
using qt_edge::VirtualKeyOf;

namespace {

// When the windowing system made the event, in seconds, if it says.
std::optional<double> EventSeconds(const QInputEvent* event) {
  if (event->timestamp() == 0) return std::nullopt;
  return static_cast<double>(event->timestamp()) / 1000;
}

}  // namespace

// The control's events go to its host; the widget reaches them through a
// host-less control as well.
class NoEvents : public GlControlEvents {};

GlControlWidget::GlControlWidget(GlControl& control, QWidget* parent) : QOpenGLWidget(parent), control_(control) {
  setFormat(surfaceFormat());
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  control_.setRepaintRequest([this] { update(); });
  animationTimer_ = new QTimer(this);
  animationTimer_->setSingleShot(true);
  connect(animationTimer_, &QTimer::timeout, this, [this] { update(); });
}

QSurfaceFormat GlControlWidget::surfaceFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  return format;
}

GlControlEvents* GlControlWidget::events() const {
  static NoEvents none;
  GlControlEvents* host = control_.host();
  return host != nullptr ? host : &none;
}

void GlControlWidget::initializeGL() { control_.initializeGL(); }

void GlControlWidget::resizeGL(int width, int height) {
  // Qt hands device-independent pixels; the control counts framebuffer ones.
  const qreal ratio = devicePixelRatioF();
  control_.resizeGL(static_cast<Long>(width * ratio + 0.5), static_cast<Long>(height * ratio + 0.5));
}

void GlControlWidget::paintGL() {
  control_.paintGL();
  paintOverlay();
  // The after-frame event runs from the event loop, once the paint is over.
  if (!afterFramePosted_) {
    afterFramePosted_ = true;
    QTimer::singleShot(0, this, [this] {
      afterFramePosted_ = false;
      try {
        control_.afterFrame();
      } catch (const AbortRequested&) {
        if (abortHandler_)
          abortHandler_();
        else
          QCoreApplication::exit(1);
      }
    });
  }
  if (control_.Animation.Running && !pacedByHost_ && !animationTimer_->isActive()) {
    const QScreen* shown = screen();
    const double rate = shown != nullptr && shown->refreshRate() > 1 ? shown->refreshRate() : 60.0;
    animationTimer_->start(std::max(1, static_cast<int>(std::lround(1000.0 / rate))));
  }
}

void GlControlWidget::paintOverlay() {
  if (control_.overlay().empty()) return;
  // The frame leaves culling and the depth test on; the painter's fills
  // would be culled or hidden behind the scene.
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  QPainter painter(this);
  PaintOverlay(painter, control_.overlay(), devicePixelRatioF());
}

void GlControlWidget::keyPressEvent(QKeyEvent* event) {
  Integer code = VirtualKeyOf(event->key());
  if (code != 0) events()->KeyDown(code, ShiftStateOf(event->modifiers()));
  const QString text = event->text();
  if (!text.isEmpty() && text.at(0).unicode() < 256)
    events()->KeyPress(static_cast<Integer>(text.at(0).unicode()));
}

void GlControlWidget::mousePressEvent(QMouseEvent* event) {
  const qreal r = devicePixelRatioF();
  // A left press picks first: the pick render under the pointer raises the
  // pick event, so the press finds the object it went down on.
  if (event->button() == Qt::LeftButton && isValid()) {
    makeCurrent();
    control_.pick(static_cast<Long>(event->position().x() * r), static_cast<Long>(event->position().y() * r));
    doneCurrent();
  }
  control_.mouseDown(ButtonsOf(event->button()), ShiftStateOf(event->modifiers()),
                     static_cast<Single>(event->position().x() * r), static_cast<Single>(event->position().y() * r),
                     EventSeconds(event));
}

void GlControlWidget::mouseMoveEvent(QMouseEvent* event) {
  const qreal r = devicePixelRatioF();
  control_.mouseMove(ButtonsOf(event->buttons()), ShiftStateOf(event->modifiers()),
                     static_cast<Single>(event->position().x() * r), static_cast<Single>(event->position().y() * r),
                     EventSeconds(event));
}

void GlControlWidget::mouseReleaseEvent(QMouseEvent* event) {
  const qreal r = devicePixelRatioF();
  control_.mouseUp(ButtonsOf(event->button()), ShiftStateOf(event->modifiers()),
                   static_cast<Single>(event->position().x() * r), static_cast<Single>(event->position().y() * r),
                   EventSeconds(event));
}

void GlControlWidget::mouseDoubleClickEvent(QMouseEvent* /*event*/) { events()->DblClick(); }

}  // namespace qel::view
