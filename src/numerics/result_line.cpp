#include "numerics/result_line.h"

#include "numerics/general_format.h"
#include "numerics/vb_text.h"

namespace qel {

ResultLine& ResultLine::text(const Text& s) {
  line_ += s;
  return *this;
}

ResultLine& ResultLine::label(const Text& s) {
  for (char c : s) line_ += c == ' ' ? kNbsp : c;
  return *this;
}

ResultLine& ResultLine::numberText(bool negative, const Text& digits) {
  if (!negative) line_ += ' ';  // the sign's place
  line_ += digits;
  line_ += ' ';
  return *this;
}

ResultLine& ResultLine::number(double v) { return numberText(v < 0, GeneralNumberText(v, false, mark_)); }

ResultLine& ResultLine::number(float v) { return numberText(v < 0, GeneralNumberText(v, true, mark_)); }

ResultLine& ResultLine::zone() {
  line_.append((line_.size() / kZoneWidth + 1) * kZoneWidth - line_.size(), ' ');
  return *this;
}

Text ResultLine::str() const { return line_ + kCrLf; }

}  // namespace qel
