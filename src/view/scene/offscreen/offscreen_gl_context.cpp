/*
 * Sets up a desktop GL context with no window, through EGL on Mesa's surfaceless platform, drawing
 * into a pbuffer of the asked size. The constructor takes the display, initialises it, binds the
 * desktop GL API, picks an RGBA8 config with a 24-bit depth buffer and creates a
 * compatibility-profile context, so fixed-function calls work; resize then makes the surface and
 * makes it current. Each failing step throws OffscreenGlError. pixel and renderer read from
 * whatever context is current.
 */
#include "view/scene/offscreen/offscreen_gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>

namespace qel::view {

struct OffscreenGlContext::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
};

namespace {

// eglGetError is read right after the failing call, and its code is shown in hex after the step's
// name.
[[noreturn]] void Fail(const std::string& what) {
  throw OffscreenGlError("offscreen GL: " + what + " failed (EGL error 0x" + [] {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(eglGetError()));
    return std::string(buf);
  }() + ")");
}

// A pbuffer's size is fixed when it is created, so each resize needs a new surface.
EGLSurface MakeSurface(EGLDisplay display, EGLConfig config, int width, int height) {
  const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  EGLSurface surface = eglCreatePbufferSurface(display, config, attributes);
  if (surface == EGL_NO_SURFACE) Fail("eglCreatePbufferSurface");
  return surface;
}

}  // namespace

OffscreenGlContext::OffscreenGlContext(int width, int height) : egl_(std::make_unique<Egl>()) {
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) Fail("eglGetPlatformDisplayEXT lookup");
  egl_->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (egl_->display == EGL_NO_DISPLAY) Fail("the surfaceless display");
  EGLint major = 0, minor = 0;
  if (!eglInitialize(egl_->display, &major, &minor)) Fail("eglInitialize");
  if (!eglBindAPI(EGL_OPENGL_API)) Fail("eglBindAPI(desktop GL)");
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                     EGL_RED_SIZE,        8,              EGL_GREEN_SIZE,   8,
                                     EGL_BLUE_SIZE,       8,              EGL_ALPHA_SIZE,   8,
                                     EGL_DEPTH_SIZE,      24,             EGL_NONE};
  EGLint count = 0;
  if (!eglChooseConfig(egl_->display, configAttributes, &egl_->config, 1, &count) || count < 1)
    Fail("eglChooseConfig");
  const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                      EGL_NONE};
  egl_->context = eglCreateContext(egl_->display, egl_->config, EGL_NO_CONTEXT, contextAttributes);
  if (egl_->context == EGL_NO_CONTEXT) Fail("eglCreateContext");
  resize(width, height);
}

// Unbinds first, as EGL defers destroying a surface or context while it is current.
OffscreenGlContext::~OffscreenGlContext() {
  eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (egl_->surface != EGL_NO_SURFACE) eglDestroySurface(egl_->display, egl_->surface);
  if (egl_->context != EGL_NO_CONTEXT) eglDestroyContext(egl_->display, egl_->context);
  eglTerminate(egl_->display);
}

void OffscreenGlContext::makeCurrent() {
  if (!eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context)) Fail("eglMakeCurrent");
}

// The new surface is created before the old one is touched, so if creation throws, the old surface
// and size stay in use.
void OffscreenGlContext::resize(int width, int height) {
  EGLSurface fresh = MakeSurface(egl_->display, egl_->config, width, height);
  EGLSurface old = egl_->surface;
  egl_->surface = fresh;
  width_ = width;
  height_ = height;
  makeCurrent();
  if (old != EGL_NO_SURFACE) eglDestroySurface(egl_->display, old);
}

// glFinish lets pending draws land first, and pack alignment 1 keeps the four bytes unpadded. (x,
// y) count from the bottom left, as glReadPixels does.
std::array<std::uint8_t, 4> OffscreenGlContext::pixel(int x, int y) const {
  std::array<std::uint8_t, 4> rgba{};
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

// Empty when glGetString returns null.
std::string OffscreenGlContext::renderer() const {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return text != nullptr ? text : "";
}

}  // namespace qel::view
