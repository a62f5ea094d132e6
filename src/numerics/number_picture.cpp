/*
 * Parses a picture once into tokens for its positive and negative sections, then writes values
 * through them. A value is first turned into a decimal string of 15 or 7 significant digits. That
 * string is rounded half up at the picture's last place. The tokens are then walked, filling
 * integer places from the integer digits, fraction places from the digits after the point, and the
 * exponent at its mark. Non-finite values and empty pictures go to the general number text.
 */
#include "numerics/number_picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "numerics/general_format.h"

namespace qel {

namespace {

// A non-negative decimal value 0.d1d2d3... x 10^point, digits without
// leading or trailing zeros; no digits means zero.
struct Decimal {
  std::string digits;
  int point = 0;

  // Any place outside the stored digits reads '0': digits "12" with point 3 stand for 120, and
  // digitAt(2) gives its trailing zero.
  char digitAt(int j) const {
    return (j < 0 || j >= static_cast<int>(digits.size())) ? '0' : digits[static_cast<std::size_t>(j)];
  }
};

void Normalise(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
}

// The value's 15 significant digits (7 for a Single): the picture then rounds
// that decimal form, so 0.1 with many decimals stays 0.1000... and not its
// binary tail.
Decimal ToDecimal(double a, bool isSingle) {
  Decimal d;
  if (a == 0) return d;
  // The exact value rounded to 15 (7) significant digits, as printf's "%.14e" ("%.6e") writes it.
  char buf[64];
  const double x = isSingle ? static_cast<double>(CSng(a)) : a;
  const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, isSingle ? 6 : 14);
  const char* epos = std::find(buf, res.ptr, 'e');
  for (const char* c = buf; c != epos; ++c)
    if (*c != '.') d.digits += *c;
  int exponent = 0;
  const char* e = epos + 1;
  if (*e == '+') ++e;
  std::from_chars(e, res.ptr, exponent);
  // from_chars takes no leading '+', hence the skip above. Scientific "d.ddd e+x" is 0.dddd times
  // 10 to the x+1: 123.45 gives "1.23450000000000e+02", digits "12345" after normalising, point 3.
  d.point = exponent + 1;
  Normalise(d);
  return d;
}

// Keeps `keep` significant digits, rounding half up.
void RoundDigits(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  // A negative keep means the value lies wholly below the last kept place: 0.0006 (point -3) with
  // two fraction places gives keep -1 and becomes zero.
  if (keep < 0) {
    d = Decimal();
    return;
  }
  // Only the first dropped digit decides. "12345" kept to 3 gives "123"; "995" kept to 2 rounds up
  // through the nines to "100" with point plus one, normalised to "1".
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    } else {
      ++d.digits[static_cast<std::size_t>(i)];
    }
  }
  Normalise(d);
}

bool IsPlace(char c) { return c == '0' || c == '#'; }

}  // namespace

NumberPicture::Section NumberPicture::Parse(std::string_view pic) {
  Section s;
  std::vector<Token>& tokens = s.tokens;
  bool seenPoint = false, seenExp = false, expDone = false;
  for (std::size_t i = 0; i < pic.size(); ++i) {
    const char c = pic[i];
    // Exponent places run until the first non-place character; any later "0" or "#" falls to the
    // literal branch, since seenExp stays set.
    if (seenExp && !expDone) {
      if (IsPlace(c)) {
        tokens.push_back({Role::ExpPlace, c});
        continue;
      }
      expDone = true;
    }
    if (IsPlace(c) && !seenExp) {
      tokens.push_back({seenPoint ? Role::FracPlace : Role::IntPlace, c});
    } else if (c == '.' && !seenPoint && !seenExp) {
      seenPoint = true;
      tokens.push_back({Role::Point, c});
    } else if ((c == 'E' || c == 'e') && !seenExp && i + 2 < pic.size() && (pic[i + 1] == '+' || pic[i + 1] == '-') &&
               IsPlace(pic[i + 2])) {
      // An E counts as the exponent only when a sign and a digit place follow it; otherwise it is
      // copied as a literal.
      seenExp = true;
      tokens.push_back({Role::ExpMark, c, pic[i + 1] == '+'});
      ++i;  // the sign character
    } else {
      tokens.push_back({Role::Literal, c});
    }
  }
  for (const Token& t : tokens) {
    if (t.role == Role::IntPlace) ++s.intPlaces;
    if (t.role == Role::FracPlace) ++s.fracPlaces;
    if (t.role == Role::ExpMark) s.hasExp = true;
    if (t.role == Role::ExpPlace && t.c == '0') ++s.expZeros;
  }
  return s;
}

void NumberPicture::AppendSection(Text& out, double a, const Section& s, std::string_view mark, bool isSingle) {
  const std::vector<Token>& tokens = s.tokens;
  const int intPlaces = s.intPlaces, fracPlaces = s.fracPlaces, expZeros = s.expZeros;
  const bool hasExp = s.hasExp;

  Decimal d = ToDecimal(a, isSingle);
  int exponent = 0;
  if (hasExp) {
    if (!d.digits.empty()) {
      // The digits are rounded to all mantissa places, and the point is then moved to leave
      // exactly intPlaces integer digits: 12345 with "##0.0E+00" keeps "1235", point 5, so the
      // exponent is 2 and the text is 123.5E+02.
      RoundDigits(d, intPlaces + fracPlaces);
      exponent = d.point - intPlaces;
      d.point = intPlaces;
    }
  } else {
    // The rounding falls at the last fraction place: 2.345 with "#0.##" has point 1, keeps 3
    // digits, and the 5 rounds it to 2.35.
    RoundDigits(d, d.point + fracPlaces);
  }

  std::string intDigits;
  for (int j = 0; j < d.point; ++j) intDigits += d.digitAt(j);
  std::string fracDigits;
  for (int i = 0; i < fracPlaces; ++i) fracDigits += d.digitAt(d.point + i);

  // Fraction "#" places at the end with a zero digit write nothing.
  int fracKept = fracPlaces;
  {
    // Walks the fraction places from the right, dropping each "#" whose digit is 0 until a "0"
    // place or a non-zero digit stops it: 2.5 with "#0.0#" gives fraction digits "50" and writes
    // 2.5, while 2.0 writes 2.0.
    int i = fracPlaces - 1;
    for (auto it = tokens.rbegin(); it != tokens.rend() && i >= 0; ++it) {
      if (it->role != Role::FracPlace) continue;
      if (it->c != '#' || fracDigits[static_cast<std::size_t>(i)] != '0') break;
      fracKept = i--;
    }
  }

  int intSeen = 0, fracSeen = 0;
  // Digits beyond the integer places go to the first place; with no integer
  // place at all they stand just before the decimal mark.
  const int extra = static_cast<int>(intDigits.size()) - intPlaces;
  bool leadWritten = intPlaces > 0;
  for (const Token& t : tokens) {
    if (!leadWritten && t.role != Role::Literal) {
      out += intDigits;
      leadWritten = true;
    }
    switch (t.role) {
      case Role::Literal:
        out += t.c;
        break;
      case Role::IntPlace: {
        // Place intSeen (0-based from the left) takes digit intSeen + extra.
        const int j = intSeen++ + extra;
        // extra is how many integer digits exceed the places. 12345 with "#0" has extra 3: the
        // first place writes "1234" and the second writes digit 4, "5". 5 with "000" has extra -2:
        // the two leading places write '0', and the third writes 5.
        if (intSeen == 1 && extra > 0) {
          out += intDigits.substr(0, static_cast<std::size_t>(extra) + 1);
        } else if (j >= 0) {
          out += intDigits[static_cast<std::size_t>(j)];
        } else if (t.c == '0') {
          out += '0';
        }
        break;
      }
      case Role::Point:
        out += mark;
        break;
      case Role::FracPlace:
        if (fracSeen < fracKept) out += fracDigits[static_cast<std::size_t>(fracSeen)];
        ++fracSeen;
        break;
      case Role::ExpMark: {
        out += t.c;
        if (exponent < 0)
          out += '-';
        else if (t.plus)
          out += '+';
        std::string e = std::to_string(std::abs(exponent));
        if (static_cast<int>(e.size()) < expZeros) e.insert(0, static_cast<std::size_t>(expZeros) - e.size(), '0');
        out += e;
        break;
      }
      case Role::ExpPlace:
        break;  // written with the mark
    }
  }
}

NumberPicture::NumberPicture(const Text& picture) : empty_(picture.empty()) {
  const std::size_t semi = picture.find(';');
  positive_ = Parse(std::string_view(picture).substr(0, semi));
  if (semi != Text::npos) {
    // The negative section runs to the next ';' or to the end, and any third section is ignored.
    // An empty one, as in "0.;", leaves negatives on the positive section with a '-' before them.
    const Text negative = picture.substr(semi + 1, picture.find(';', semi + 1) - semi - 1);
    hasNegative_ = !negative.empty();
    if (hasNegative_) negative_ = Parse(negative);
  }
}

void NumberPicture::append(Text& out, double v, std::string_view decimalMark, bool isSingle) const {
  const std::size_t start = out.size();
  try {
    appendValue(out, v, decimalMark, isSingle);
  } catch (...) {
    out.resize(start);  // nothing of a value that failed
    throw;
  }
}

void NumberPicture::appendValue(Text& out, double v, std::string_view decimalMark, bool isSingle) const {
  if (!std::isfinite(v)) {
    out += GeneralNumberText(v);
  } else if (empty_) {
    out += GeneralNumberText(v, isSingle, decimalMark.empty() ? '.' : decimalMark[0]);
  } else if (v < 0) {
    if (hasNegative_) {
      AppendSection(out, -v, negative_, decimalMark, isSingle);
    } else {
      out += '-';
      AppendSection(out, -v, positive_, decimalMark, isSingle);
    }
  } else {
    AppendSection(out, v, positive_, decimalMark, isSingle);
  }
}

Text NumberPicture::format(double v, std::string_view decimalMark, bool isSingle) const {
  Text out;
  append(out, v, decimalMark, isSingle);
  return out;
}

Text FormatPicture(double v, const Text& picture, const Text& decimalMark, bool isSingle) {
  return NumberPicture(picture).format(v, decimalMark, isSingle);
}

Text LocaleDecimalMark(UserPort& port) {
  Text mark = port.localeSeparators().decimal;
  return mark.empty() ? Text(".") : mark;
}

Text FormatPicture(UserPort& port, double v, const Text& picture, bool isSingle) {
  return FormatPicture(v, picture, LocaleDecimalMark(port), isSingle);
}

}  // namespace qel
