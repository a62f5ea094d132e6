#include "numerics/number_format.h"

#include <algorithm>
#include <cmath>

#include "numerics/general_format.h"
#include "numerics/number_picture.h"
#include "numerics/vb_text.h"

namespace qel {

namespace {

std::size_t Places(double count) { return static_cast<std::size_t>(std::max(count, 0.0)); }

}  // namespace

SigFormat::SigFormat(const Text& localeMark, Integer excelDecimalComma) : mark_(localeMark.empty() ? "." : localeMark) {
  // The workbook reads points unless it writes decimal commas itself (no
  // picture character is a comma: only the mark can bring one).
  if (excelDecimalComma != 1) mark_ = Replace(mark_, ",", ".");
}

SigFormat::SigFormat(Env& env) : SigFormat(LocaleDecimalMark(env.port), env.state.excelDecimalComma) {}

const NumberPicture& SigFormat::picture(Shape shape, std::size_t before, std::size_t after) {
  for (const Entry& e : pictures_)
    if (e.shape == shape && e.before == before && e.after == after) return e.picture;
  Text picture;
  if (shape == Shape::Zero) {
    picture = " 0. ";
  } else {
    const Text p = Text(before, '#') + "0." + Text(after, '#') + (shape == Shape::Exponent ? "E+00" : "");
    picture = " " + p + " ; -" + p + " ";
  }
  pictures_.push_back({shape, before, after, NumberPicture(picture)});
  return pictures_.back().picture;
}

void SigFormat::append(Text& out, double v, double n) {
  // No picture holds a value that is not a number; show it as it is.
  if (!std::isfinite(v)) {
    out += ' ';
    out += GeneralNumberText(v);
    out += ' ';
    return;
  }
  if (v == 0) {
    picture(Shape::Zero, 0, 0).append(out, 0.0, mark_);
    return;
  }
  // The exponent from natural logarithms: an exact power of ten may come
  // out one below its own exponent (1000 gives 2), which the pictures
  // absorb.
  const double e = std::floor(std::log(std::fabs(v)) / std::log(10.0));
  // The neighbouring values of a table mostly share their power of ten.
  if (!(e - n == unitPower_)) {
    unitPower_ = e - n;
    unit_ = std::pow(10.0, unitPower_);
  }
  const double unit = unit_;
  const double w = (v < 0 ? -1.0 : 1.0) * std::floor(std::fabs(v) / unit + 0.5) * unit;
  if (-(n / 2 + 1) <= e && e - n <= n / 2) {
    picture(Shape::Plain, Places(e), Places(n - e)).append(out, w, mark_);
  } else {
    const double e3 = std::fmod(std::fmod(e, 3.0) + 3.0, 3.0);
    picture(Shape::Exponent, Places(e3), Places(n - e3)).append(out, w, mark_);
  }
}

Text SigFormat::operator()(double v, double n) {
  Text out;
  append(out, v, n);
  return out;
}

Text FormatSig(Env& env, double v, double n) { return SigFormat(env)(v, n); }

Text FormatSigR4(Env& env, Single v, Single n) {
  return FormatSig(env, static_cast<double>(v), static_cast<double>(n));
}

Text FormatSigVar(Env& env, const Variant& v, const Variant& n) { return FormatSig(env, v.toDouble(), n.toDouble()); }

Text CleanName(const Text& s) {
  Text r;
  r.reserve(s.size());
  for (char c : s)
    if (c != '\\' && c != '/' && c != ':' && c != '@' && c != '|') r += c;
  return r;
}

}  // namespace qel
