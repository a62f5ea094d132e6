#pragma once
// A desktop GL context (compatibility profile, so GL 1.1 and GLU work) with
// no display: EGL on Mesa's surfaceless platform, drawing into a pbuffer
// whose pixels can be read back. The view's tests, its frame benchmark and
// the pictures rendered without a window draw on it.
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace qel::view {

// The context could not be made (no EGL, no software renderer...).
class OffscreenGlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OffscreenGlContext {
 public:
  // A context of width x height pixels (RGBA 8 bits, depth 24), made current.
  OffscreenGlContext(int width, int height);
  ~OffscreenGlContext();
  OffscreenGlContext(const OffscreenGlContext&) = delete;
  OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

  void makeCurrent();
  // A new surface of that size; the context and its objects stay.
  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // The pixel at (x, y), y counted from the bottom row as GL does.
  std::array<std::uint8_t, 4> pixel(int x, int y) const;
  // The renderer's name, as GL gives it.
  std::string renderer() const;

 private:
  struct Egl;
  std::unique_ptr<Egl> egl_;
  int width_ = 0, height_ = 0;
};

}  // namespace qel::view
