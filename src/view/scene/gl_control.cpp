#include "view/scene/gl_control.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "view/scene/monotonic_seconds.h"

namespace qel::view {

namespace {

// Room around the scene's extent, so that the axis letters and the title
// beyond the farthest point stay in the view.
constexpr double kExtentMargin = 1.25;
// Selection buffer of a pick render: room for many hits of a few names.
constexpr GLsizei kSelectionBufferSize = 4096;

}  // namespace

GlControl::GlControl(GlControlEvents* host) : Clock(MonotonicSeconds), host_(host) {}

void GlControl::Start() {
  if (host_ != nullptr) host_->Init();
}

void GlControl::Redraw() {
  // A frame asked for from the frame's own camera event would ask for the
  // next one in turn: the view would repaint without end.
  if (inCameraEvent_) return;
  if (repaint_) repaint_();
}

void GlControl::DrawGrid() {
  const auto e = static_cast<Single>(extent_);
  const Single step = e / 10;
  glColor3f(0.35f, 0.35f, 0.35f);
  glBegin(GL_LINES);
  for (int k = -10; k <= 10; ++k) {
    const Single t = step * static_cast<Single>(k);
    glVertex3f(-e, t, 0);
    glVertex3f(e, t, 0);
    glVertex3f(t, -e, 0);
    glVertex3f(t, e, 0);
  }
  glEnd();
}

void GlControl::SetExtent(double x, double y, double z) {
  extent_ = std::max({std::abs(x), std::abs(y), std::abs(z)});
  if (extent_ > 0) {
    const double e = extent_ * kExtentMargin;
    Camera.SetOrthoExtents(-e, e, -e, e);
  }
}

void GlControl::mouseDown(Integer button, Integer shift, Single x, Single y, std::optional<double> eventSeconds) {
  if (host_ != nullptr) host_->MouseDown(button, shift, x, y);
  Animation.spin.stop();
  if (button == 2 && host_ != nullptr && host_->LeavesRightDrag())
    orientDrag_.press(x, y, eventSeconds.value_or(now()));
}

void GlControl::mouseMove(Integer buttons, Integer shift, Single x, Single y, std::optional<double> eventSeconds) {
  if (host_ != nullptr) host_->MouseMove(buttons, shift, x, y);
  if (!orientDrag_.active()) return;
  const double t = eventSeconds.value_or(now());
  if ((buttons & 2) == 0) {
    // The release went elsewhere: the drag ends with no turn after it.
    orientDrag_.release(t);
    return;
  }
  turnScene(orientDrag_.move(x, y, t, width_, height_));
  Redraw();
}

void GlControl::mouseUp(Integer button, Integer shift, Single x, Single y, std::optional<double> eventSeconds) {
  if (host_ != nullptr) {
    host_->MouseUp(button, shift, x, y);
    host_->Click();
  }
  if (button != 2 || !orientDrag_.active()) return;
  const ViewVector velocity = orientDrag_.release(eventSeconds.value_or(now()));
  if (!Animation.Running) return;
  // The turn goes on from now, on the control's own clock.
  Animation.spin.start(velocity, now());
  if (Animation.spin.on()) Redraw();
}

void GlControl::turnScene(const SceneTurn& turn) {
  if (turn.radians != 0) Camera.TurnScene(turn.axis, turn.radians);
}

void GlControl::OverlayBox(Long x1, Long y1, Long x2, Long y2) {
  overlay_.push_back(
      OverlayItem{OverlayItem::Kind::Box, overlayColour_, overlayFontSize_, x1, y1, x2, y2, {}, overlayRole_});
}

void GlControl::OverlayText(Long x, Long y, const Text& text) {
  overlay_.push_back(
      OverlayItem{OverlayItem::Kind::Text, overlayColour_, overlayFontSize_, x, y, x, y, text, overlayRole_});
}

void GlControl::textAt(const Text& text, Single x, Single y, Single z, Long fontSize, Long colour) {
  GLdouble model[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble wx, wy, wz;
  if (gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz) != GL_TRUE) return;
  // The overlay packs its colours the other way round.
  const Long overlayColour = ((colour >> 16) & 0xFF) + (colour & 0xFF00) + ((colour & 0xFF) << 16);
  const auto px = static_cast<Long>(std::lround(wx));
  const auto py = static_cast<Long>(std::lround(height_ - wy));
  overlay_.push_back(OverlayItem{OverlayItem::Kind::Text, overlayColour, fontSize, px, py, px, py, text});
}

void GlControl::Text3D(Long font, const Text& text, Single x, Single y, Single z, double size, Long colour) {
  static_cast<void>(font);
  textAt(text, x, y, z, std::max<Long>(7, static_cast<Long>(std::lround(14 * size))), colour);
}

void GlControl::Text2DAt3D(Long font, const Text& text, Single x, Single y, Single z, Long colour) {
  const GlFont* f = this->font(font);
  textAt(text, x, y, z, f != nullptr ? static_cast<Long>(std::lround(f->size)) : 10, colour);
}

Long GlControl::MakeFont(const Text& face, double size, bool threeD) {
  fonts_.push_back(GlFont{face, size, threeD});
  return static_cast<Long>(fonts_.size());
}

const GlFont* GlControl::font(Long handle) const {
  if (handle < 1 || handle > static_cast<Long>(fonts_.size())) return nullptr;
  return &fonts_[static_cast<std::size_t>(handle - 1)];
}

GlMaterial GlControl::NewMaterial(Long face, const Rgba& ambient, const Rgba& diffuse, const Rgba& specular,
                                  Single shininess) {
  material_ = GlMaterial{face, ambient, diffuse, specular, shininess};
  return material_;
}

void GlControl::initializeGL() {
  InitSwitch = true;
  if (host_ != nullptr) host_->Init();
  glInitialised_ = true;
  if (host_ != nullptr) host_->InitGL();
}

void GlControl::resizeGL(Long width, Long height) {
  width_ = std::max<Long>(width, 1);
  height_ = std::max<Long>(height, 1);
  if (host_ != nullptr) host_->Reshape(width_, height_);
}

void GlControl::applyProjection() const {
  const double aspect = static_cast<double>(std::max<Long>(width_, 1)) / std::max<Long>(height_, 1);
  if (Camera.ProjectionMode == 1) {
    double l, r, b, t;
    Camera.GetOrthoExtents(l, r, b, t);
    // The shorter side shows the extents; the longer one shows more.
    if (aspect >= 1) {
      const double c = (l + r) / 2, h = (r - l) / 2 * aspect;
      l = c - h, r = c + h;
    } else {
      const double c = (b + t) / 2, h = (t - b) / 2 / aspect;
      b = c - h, t = c + h;
    }
    glOrtho(l, r, b, t, Camera.NearPlane, Camera.FarPlane);
  } else {
    const double angle = Camera.ViewAngle >= 1 && Camera.ViewAngle <= 179 ? Camera.ViewAngle : 45;
    const double nearPlane = Camera.NearPlane > 0 ? Camera.NearPlane : 0.01;
    gluPerspective(angle, aspect, nearPlane, std::max(Camera.FarPlane, nearPlane * 2));
  }
}

void GlControl::applyCamera() const {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  applyProjection();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const Point3f& p = Camera.position();
  const Point3f& t = Camera.target();
  const Point3f& u = Camera.up();
  gluLookAt(p[0], p[1], p[2], t[0], t[1], t[2], u[0], u[1], u[2]);
}

void GlControl::applyLightAndMaterial() const {
  const GlLight& l = light1_;
  glLightfv(GL_LIGHT0, GL_AMBIENT, l.colourTerms[0].data());
  glLightfv(GL_LIGHT0, GL_DIFFUSE, l.colourTerms[1].data());
  glLightfv(GL_LIGHT0, GL_SPECULAR, l.colourTerms[2].data());
  const Rgba position{l.position[0], l.position[1], l.position[2], 1};
  glLightfv(GL_LIGHT0, GL_POSITION, position.data());
  if (l.on)
    glEnable(GL_LIGHT0);
  else
    glDisable(GL_LIGHT0);
  const auto face = static_cast<GLenum>(material_.face);
  glMaterialfv(face, GL_AMBIENT, material_.ambient.data());
  glMaterialfv(face, GL_DIFFUSE, material_.diffuse.data());
  glMaterialfv(face, GL_SPECULAR, material_.specular.data());
  glMaterialf(face, GL_SHININESS, material_.shininess);
}

void GlControl::paintGL() {
  if (!glInitialised_) initializeGL();
  glViewport(0, 0, width_, height_);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The host may place the camera for this frame, when asked to.
  if (host_ != nullptr && cameraEventAsked_) {
    cameraEventAsked_ = false;
    inCameraEvent_ = true;
    try {
      host_->Camera();
    } catch (...) {
      inCameraEvent_ = false;
      throw;
    }
    inCameraEvent_ = false;
  }
  // The clock's update: the automatic rotation turns the scene by the time
  // since the frame before.
  if (Animation.Running) {
    Animation.Tick();
    turnScene(Animation.spin.advance(now()));
  } else {
    Animation.spin.stop();
  }
  applyCamera();
  applyLightAndMaterial();
  // Lit parts take their colour as the colour-material mode says.
  glEnable(GL_COLOR_MATERIAL);
  // The frame's texts at scene points, then the overlay event's items.
  overlay_.clear();
  if (host_ != nullptr) host_->Draw();
  if (host_ != nullptr) host_->DrawGDI();
  glFlush();
}

std::vector<Long> GlControl::pick(Long x, Long y) {
  if (!glInitialised_) initializeGL();
  std::vector<GLuint> buffer(kSelectionBufferSize);
  glSelectBuffer(kSelectionBufferSize, buffer.data());
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(0);
  glViewport(0, 0, width_, height_);
  GLint viewport[4] = {0, 0, width_, height_};
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The pick window: the pixel under the pointer, y from the bottom.
  gluPickMatrix(x + 0.5, height_ - y - 0.5, 1, 1, viewport);
  applyProjection();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const Point3f& p = Camera.position();
  const Point3f& t = Camera.target();
  const Point3f& u = Camera.up();
  gluLookAt(p[0], p[1], p[2], t[0], t[1], t[2], u[0], u[1], u[2]);
  // The pick's draw event keeps the shown frame's overlay.
  const std::vector<OverlayItem> shown = overlay_;
  if (host_ != nullptr) host_->Draw();
  overlay_ = shown;
  const GLint hits = glRenderMode(GL_RENDER);
  hitCount_ = std::max<GLint>(hits, 0);
  // Each hit: name count, minimum and maximum depth, the names.
  std::size_t used = 0;
  for (GLint h = 0; h < hitCount_ && used < buffer.size(); ++h) used += 3 + buffer[used];
  used = std::min(used, buffer.size());
  std::vector<Long> selection(used);
  for (std::size_t k = 0; k < used; ++k) selection[k] = static_cast<Long>(buffer[k]);
  if (host_ != nullptr) host_->Pick(selection);
  return selection;
}

}  // namespace qel::view
