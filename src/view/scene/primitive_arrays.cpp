#include "view/scene/primitive_arrays.h"

namespace qel::view {

void PrimitiveArrays::clear(GLenum mode, const std::array<float, 4>& startColour) {
  mode_ = mode;
  current_ = startColour;
  source_ = -1;
  open_ = false;
  primitive_.clear();
  xyz_.clear();
  rgba_.clear();
  sources_.clear();
}

void PrimitiveArrays::begin() {
  open_ = true;
  primitive_.clear();
}

void PrimitiveArrays::vertex(float x, float y, float z) {
  if (!open_) return;  // outside begin and end a vertex draws nothing
  const Corner c{{x, y, z}, current_, source_};
  if (mode_ == GL_POINTS) {
    emit(c);
    return;
  }
  primitive_.push_back(c);
}

void PrimitiveArrays::emit(const Corner& c) {
  xyz_.insert(xyz_.end(), c.at.begin(), c.at.end());
  rgba_.insert(rgba_.end(), c.colour.begin(), c.colour.end());
  sources_.push_back(c.source);
}

void PrimitiveArrays::recolour(long first, long last, const std::function<std::array<float, 4>(long)>& colourOf) {
  if (source_ >= first && source_ <= last) current_ = colourOf(source_);
  for (std::size_t k = 0; k < sources_.size(); ++k) {
    const long s = sources_[k];
    if (s < first || s > last) continue;
    const std::array<float, 4> c = colourOf(s);
    for (int n = 0; n < 4; ++n) rgba_[4 * k + static_cast<std::size_t>(n)] = c[static_cast<std::size_t>(n)];
  }
}

void PrimitiveArrays::end() {
  if (!open_) return;
  open_ = false;
  const std::size_t n = primitive_.size();
  if (mode_ == GL_POLYGON && n >= 3) {
    for (std::size_t k = 1; k + 1 < n; ++k) {
      emit(primitive_[0]);
      emit(primitive_[k]);
      emit(primitive_[k + 1]);
    }
  } else if ((mode_ == GL_LINE_LOOP || mode_ == GL_LINE_STRIP) && n >= 2) {
    for (std::size_t k = 0; k + 1 < n; ++k) {
      emit(primitive_[k]);
      emit(primitive_[k + 1]);
    }
    if (mode_ == GL_LINE_LOOP) {
      emit(primitive_[n - 1]);
      emit(primitive_[0]);
    }
  }
  primitive_.clear();
}

GLenum PrimitiveArrays::drawnMode() const {
  if (mode_ == GL_POLYGON) return GL_TRIANGLES;
  if (mode_ == GL_POINTS) return GL_POINTS;
  return GL_LINES;
}

void PrimitiveArrays::draw() const {
  if (xyz_.empty()) return;
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, xyz_.data());
  glColorPointer(4, GL_FLOAT, 0, rgba_.data());
  glDrawArrays(drawnMode(), 0, static_cast<GLsizei>(vertexCount()));
  glPopClientAttrib();
}

}  // namespace qel::view
