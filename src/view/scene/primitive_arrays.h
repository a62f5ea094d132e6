#pragma once
// The scene's immediate-mode call sequences recorded as GL 1.1 client
// arrays: begin, colour, vertex and end are taken as glBegin, glColor4f,
// glVertex3f and glEnd would take them, and each closed polygon becomes a
// fan of triangles, each closed line loop its segments. One glDrawArrays
// then draws what the sequence drew, in the same order with the same
// breaks between primitives.
#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace qel::view {

class PrimitiveArrays {
 public:
  // GL_POLYGON, GL_LINE_LOOP, GL_LINE_STRIP or GL_POINTS.
  explicit PrimitiveArrays(GLenum mode = GL_POLYGON) : mode_(mode) {}

  // Starts a new recording; the colour current before the sequence's first
  // colour is startColour (for immediate mode, the GL colour at its start).
  void clear(GLenum mode, const std::array<float, 4>& startColour = {1, 1, 1, 1});
  void begin();
  void end();
  // A colour may name its source (a point row) so that recolour finds the
  // vertices that took it; -1 names none.
  void colour(float r, float g, float b, float a, long source = -1) {
    current_ = {r, g, b, a};
    source_ = source;
  }
  void vertex(float x, float y, float z);

  // Draws the recorded primitives (the GL state as for immediate mode).
  void draw() const;
  // The colour current after the sequence (glDrawArrays leaves its own
  // undefined; the caller sets this one again).
  const std::array<float, 4>& lastColour() const { return current_; }
  std::size_t vertexCount() const { return xyz_.size() / 3; }
  GLenum drawnMode() const;
  // The vertices whose colour came from sources first..last take
  // colourOf(source), as a new recording of the changed colours would.
  void recolour(long first, long last, const std::function<std::array<float, 4>(long)>& colourOf);

 private:
  struct Corner {
    std::array<float, 3> at;
    std::array<float, 4> colour;
    long source;
  };
  void emit(const Corner& c);

  GLenum mode_;
  bool open_ = false;
  std::array<float, 4> current_{1, 1, 1, 1};
  long source_ = -1;
  std::vector<Corner> primitive_;
  std::vector<float> xyz_;
  std::vector<float> rgba_;
  std::vector<long> sources_;  // per vertex
};

}  // namespace qel::view
