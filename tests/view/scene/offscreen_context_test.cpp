// The rendering tests' context: desktop GL in the compatibility profile on
// Mesa's software renderer, with no display, its pixels read back.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "scene_fixture.h"

namespace qel::view::test {
namespace {

TEST(OffscreenGlContext, IsACompatibilityContextWhosePixelsReadBack) {
  OffscreenGlContext& context = SharedGlContext(32, 16);
  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  EXPECT_NE(version.find("Compatibility"), std::string::npos) << version;
  glViewport(0, 0, 32, 16);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Legacy immediate mode: a green quad over the right half.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 32, 0, 16, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(0, 1, 0);
  glBegin(GL_QUADS);
  glVertex2f(16, 0);
  glVertex2f(32, 0);
  glVertex2f(32, 16);
  glVertex2f(16, 16);
  glEnd();
  EXPECT_EQ(context.pixel(3, 3), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(context.pixel(28, 12), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(OffscreenGlContext, ResizesItsSurface) {
  OffscreenGlContext& context = SharedGlContext(40, 30);
  EXPECT_EQ(context.width(), 40);
  GLint viewport[4];
  glViewport(0, 0, 40, 30);
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 40);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(context.pixel(39, 29), (Pixel{0, 0, 255, 255}));
}

}  // namespace
}  // namespace qel::view::test
