#pragma once
// The view object on a GL context with no display: one offscreen context
// for the whole test program, the GL control's core, small view tables,
// default options, a main window that keeps the REAL_ISO mark, and the
// scripted port.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cstdint>

#include "support/scripted_port.h"
#include "view/scene/class_gl.h"
#include "view/scene/fake_host.h"
#include "view/scene/gl_control.h"
#include "view/scene/offscreen/offscreen_gl_context.h"

namespace qel::view::test {

// One context for the program (made on first use), at the size asked.
inline OffscreenGlContext& SharedGlContext(int width, int height) {
  static OffscreenGlContext context(width, height);
  if (context.width() != width || context.height() != height) context.resize(width, height);
  context.makeCurrent();
  return context;
}

// Forwards the control's events to the view object, as the main window does.
class Forwarder : public GlControlEvents {
 public:
  ClassGl* gl = nullptr;
  std::function<void()> draw;  // the frame a test draws; the view's Draw otherwise
  void InitGL() override {
    if (gl != nullptr) gl->InitGL();
  }
  bool Reshape(Long w, Long h) override { return gl == nullptr || gl->Reshape(w, h); }
  void Draw() override {
    if (draw) draw();
  }
  void AfterFrame() override {
    if (gl != nullptr) gl->AfterFrame();
  }
  void MouseDown(Integer b, Integer s, Single x, Single y) override {
    if (gl != nullptr) gl->MouseDown(b, s, x, y);
  }
  void MouseMove(Integer b, Integer s, Single x, Single y) override {
    if (gl != nullptr) gl->MouseMove(b, s, x, y);
  }
  void MouseUp(Integer b, Integer s, Single x, Single y) override {
    if (gl != nullptr) gl->MouseUp(b, s, x, y);
  }
  bool LeavesRightDrag() override { return gl != nullptr && gl->leavesRightDrag(); }
};

using Pixel = std::array<std::uint8_t, 4>;

// Window coordinates (x from the left, y from the bottom) of a scene point
// under the matrices now loaded.
inline std::array<int, 2> Projected(double x, double y, double z) {
  GLdouble model[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble wx, wy, wz;
  gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
  return {static_cast<int>(wx), static_cast<int>(wy)};
}

class SceneTest : public ::testing::Test {
 protected:
  explicit SceneTest(int width = 200, int height = 200) : context(SharedGlContext(width, height)) {
    forwarder.gl = &gl;
    glx.setHost(&forwarder);
    glx.initializeGL();
    glx.resizeGL(width, height);
  }

  // Draws one frame with the test's own drawing.
  void frame(std::function<void()> draw) {
    forwarder.draw = std::move(draw);
    glx.paintGL();
  }
  Pixel at(int x, int y) { return context.pixel(x, y); }

  OffscreenGlContext& context;
  Forwarder forwarder;
  GlControl glx;
  ViewState view{64};
  DisplayChoice choice;
  ViewOptions opt{.display = &choice};
  FakeHost host;
  qel::test::ScriptedPort port;
  LibraryState library;
  ClassGl gl{glx, view, opt, host, Env{port, library}};
};

}  // namespace qel::view::test
