#pragma once
// The cells of a run as the scene draws them, call by call: rows lo..hi of
// the line table, the colour of a cell's value (on the fixed scale 0..1)
// at every sixth row, each cell one primitive closed at its separator row;
// recto/verso mode 3 draws each cell from its rows backwards (its back
// face), mode 4 both faces, mode 0 nothing. The sink takes begin, end,
// colour and vertex: PrimitiveArrays records them as client arrays, the
// immediate sink hands them to GL as they come.
#include <GL/gl.h>

#include <algorithm>

#include "view/data/colour_scale.h"
#include "view/data/view_state.h"
#include "view/scene/view_options.h"

namespace qel::view {

inline GLenum CellPrimitive(Long mode) { return mode <= 1 ? GL_LINE_LOOP : GL_POLYGON; }

struct ImmediateSink {
  GLenum mode;
  void begin() const { glBegin(mode); }
  void end() const { glEnd(); }
  void colour(float r, float g, float b, float a, long /*source*/ = -1) const { glColor4f(r, g, b, a); }
  void vertex(float x, float y, float z) const { glVertex3f(x, y, z); }
};

template <class Sink>
void CellSequence(Sink& out, const ViewState& v, const ViewOptions& opt, Long lo, Long hi, Long mode) {
  out.begin();
  const Long m = ((lo % 6) + 6) % 6;
  const auto separator = [&](Long r) { return v.linePoints(r, 3) == -1; };
  const auto vertex = [&](Long r) { out.vertex(v.linePoints(r, 0), v.linePoints(r, 1), v.linePoints(r, 2)); };
  // The back copy of the cell that row i closes: rows i-1 .. i-4.
  const auto backFace = [&](Long i) {
    for (Long k = i - 1; k >= i - 4; --k) {
      if (k < 0) continue;
      if (separator(k)) {
        out.end();
        out.begin();
      } else {
        vertex(k);
      }
    }
    out.end();
    out.begin();
  };
  const Long lastRow = std::min(hi, v.lastRow());
  for (Long i = std::max<Long>(lo, 0); i <= lastRow; ++i) {
    if ((i + m) % 6 == 0) {
      const Long row = (i + m) / 6;
      if (row <= v.lastRow()) {
        double maximum = 1;
        const ScaleColour c =
            ColorScale(v.plotPoints(row, 0), 0, maximum, 0, opt.ColorScaleMode, opt.choice().logScale());
        out.colour(static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue),
                   static_cast<float>(c.alpha), row);
      }
    }
    if (mode == 0) continue;
    const bool sep = separator(i);
    if (mode == 1 || mode == 2) {
      if (sep) {
        out.end();
        out.begin();
      } else {
        vertex(i);
      }
    } else if (mode == 3) {
      if (sep) backFace(i);
    } else {
      if (sep) {
        out.end();
        out.begin();
        backFace(i);
      } else {
        vertex(i);
      }
    }
  }
  out.end();
}

}  // namespace qel::view
