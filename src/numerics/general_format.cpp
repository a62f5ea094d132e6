/*
 * Writes a number in the general form: to_chars rounds it to its significant digits in scientific
 * form, the digits and exponent are taken apart, and the exponent chooses plain or exponent
 * writing.
 */
#include "numerics/general_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace qel {

Text GeneralNumberText(double v, bool isSingle) { return GeneralNumberText(v, isSingle, '.'); }

Text GeneralNumberText(double v, bool isSingle, char decimalMark) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
  if (v == 0) return "0";
  const int digits = isSingle ? 7 : 15;
  if (isSingle) v = CSng(v);

  // Round to the significant digits first (exactly, as printf's "%.*E" does);
  // the exponent is that of the rounded value.
  char buf[64];
  // Precision digits - 1 after the point gives digits significant digits; one byte is kept for the
  // terminator.
  const auto res = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, digits - 1);
  *res.ptr = '\0';
  const std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
  const auto epos = s.find('e');
  int exponent = std::atoi(buf + epos + 1);
  std::string mantissa;  // the significant digits without the point
  for (std::size_t i = 0; i < epos; ++i)
    if (s[i] != '.') mantissa += s[i];
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

  std::string out = v < 0 ? "-" : "";
  // With 15 digits: 1.5e-7 has exponent -7 and gives "1.5E-07"; 0.00012 has -4 and gives ".00012";
  // 1200 has mantissa "12" and exponent 3 and gives "1200".
  const bool exponentForm = exponent < -5 || exponent >= digits;
  if (exponentForm) {
    out += mantissa[0];
    if (mantissa.size() > 1) {
      out += decimalMark;
      out += mantissa.substr(1);
    }
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += e;
  } else if (exponent < 0) {
    out += decimalMark;
    out += std::string(static_cast<std::size_t>(-exponent - 1), '0');
    out += mantissa;
  } else {
    const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
    if (mantissa.size() <= intDigits) {
      out += mantissa + std::string(intDigits - mantissa.size(), '0');
    } else {
      out += mantissa.substr(0, intDigits);
      out += decimalMark;
      out += mantissa.substr(intDigits);
    }
  }
  return out;
}

}  // namespace qel
