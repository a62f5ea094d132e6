#include "numerics/number_format.h"

#include <algorithm>
#include <cmath>

#include "numerics/general_format.h"
#include "numerics/number_picture.h"
#include "numerics/vb_text.h"

namespace qel {

namespace {
Text Hashes(double count) { return Text(static_cast<std::size_t>(std::max(count, 0.0)), '#'); }
}  // namespace

Text FormatSig(Env& env, double v, double n) {
  // No picture holds a value that is not a number; show it as it is.
  if (!std::isfinite(v)) return " " + GeneralNumberText(v) + " ";

  Text result;
  if (v == 0) {
    result = FormatPicture(env.port, 0.0, " 0. ");
  } else {
    // The exponent from natural logarithms: an exact power of ten may come
    // out one below its own exponent (1000 gives 2), which the pictures
    // below absorb.
    const double e = std::floor(std::log(std::fabs(v)) / std::log(10.0));
    const double unit = std::pow(10.0, e - n);
    const double w = (v < 0 ? -1.0 : 1.0) * std::floor(std::fabs(v) / unit + 0.5) * unit;

    Text p;
    if (-(n / 2 + 1) <= e && e - n <= n / 2) {
      p = Hashes(e) + "0." + Hashes(n - e);
    } else {
      const double e3 = std::fmod(std::fmod(e, 3.0) + 3.0, 3.0);
      p = Hashes(e3) + "0." + Hashes(n - e3) + "E+00";
    }
    result = FormatPicture(env.port, w, " " + p + " ; -" + p + " ");
  }
  // The workbook reads points unless it writes decimal commas itself.
  if (env.state.excelDecimalComma != 1) result = Replace(result, ",", ".");
  return result;
}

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
