#include "calc/text_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "calc/unicode_text.h"
#include "calc/value_coercion.h"

namespace qel::calc {
namespace {

// The digit placeholders of a format: "#,##0.00", "0.0E+00".
struct DigitsSpec {
  int minInteger = 0;  // the integer part's zeros: digits always written
  bool grouped = false;
  int decimals = 0;
  bool scientific = false;
  char exponentLetter = 'E';
  bool exponentPlus = false;  // "E+": a sign on every exponent, "E-" on negative ones only
  int exponentDigits = 0;
};

struct Piece {
  enum class Kind { Literal, Digits, General, Text } kind;
  std::string literal;
};

struct ReadFormat {
  std::vector<Piece> pieces;
  DigitsSpec digits;
  bool percent = false;
  bool hasDigits = false, hasGeneral = false, hasText = false;
};

// Characters written as they stand without quotes.
constexpr std::string_view kPlainLiterals = " $-+():!^&'~{}<>=";

// The run of digit placeholders at the start of `s` (with its exponent);
// the bytes read, or none for a run beyond the everyday ones.
std::optional<std::size_t> ReadDigits(std::string_view s, DigitsSpec& spec) {
  std::size_t k = 0;
  bool point = false;
  int integerPlaceholders = 0;
  char last = 0;
  for (; k < s.size(); ++k) {
    const char c = s[k];
    if (c == '.') {
      if (point || last == ',') return std::nullopt;
      point = true;
    } else if (c == ',') {
      if (point || integerPlaceholders == 0) return std::nullopt;
      spec.grouped = true;
    } else if (c == '0') {
      if (point) {
        ++spec.decimals;
      } else {
        ++spec.minInteger;
        ++integerPlaceholders;
      }
    } else if (c == '#') {
      if (point || spec.minInteger > 0) return std::nullopt;  // "0.##", "0#"
      ++integerPlaceholders;
    } else {
      break;
    }
    last = c;
  }
  if (last == ',') return std::nullopt;  // a comma that scales by thousands
  if (integerPlaceholders + spec.decimals == 0) return std::nullopt;
  if (k < s.size() && (s[k] == 'E' || s[k] == 'e')) {
    if (k + 2 >= s.size() || (s[k + 1] != '+' && s[k + 1] != '-') || s[k + 2] != '0') return std::nullopt;
    spec.scientific = true;
    spec.exponentLetter = s[k];
    spec.exponentPlus = s[k + 1] == '+';
    for (k += 2; k < s.size() && s[k] == '0'; ++k) ++spec.exponentDigits;
    // One integer digit before the point: engineering forms are beyond it.
    if (spec.grouped || integerPlaceholders != 1 || spec.minInteger != 1) return std::nullopt;
  }
  return k;
}

std::optional<ReadFormat> Read(std::string_view f) {
  ReadFormat out;
  const auto literal = [&](std::string_view s) {
    if (!out.pieces.empty() && out.pieces.back().kind == Piece::Kind::Literal)
      out.pieces.back().literal += s;
    else
      out.pieces.push_back({Piece::Kind::Literal, std::string(s)});
  };
  std::size_t k = 0;
  while (k < f.size()) {
    const char c = f[k];
    if (c == '"') {
      const std::size_t end = f.find('"', k + 1);
      if (end == std::string_view::npos) return std::nullopt;
      literal(f.substr(k + 1, end - k - 1));
      k = end + 1;
    } else if (c == '\\') {
      const std::size_t n = ByteOfCharacter(f.substr(k + 1), 1);
      if (n == 0) return std::nullopt;
      literal(f.substr(k + 1, n));
      k += 1 + n;
    } else if (c == '%') {
      if (out.percent) return std::nullopt;
      out.percent = true;
      literal("%");
      ++k;
    } else if (c == '@') {
      if (out.hasText) return std::nullopt;
      out.hasText = true;
      out.pieces.push_back({Piece::Kind::Text, {}});
      ++k;
    } else if (EqualIgnoringCase(f.substr(k, 7), "General")) {
      if (out.hasGeneral) return std::nullopt;
      out.hasGeneral = true;
      out.pieces.push_back({Piece::Kind::General, {}});
      k += 7;
    } else if (c == '0' || c == '#' || c == '.' || c == ',') {
      if (out.hasDigits) return std::nullopt;  // a second run of digits ("0-0")
      const auto n = ReadDigits(f.substr(k), out.digits);
      if (!n) return std::nullopt;
      out.hasDigits = true;
      out.pieces.push_back({Piece::Kind::Digits, {}});
      k += *n;
    } else if (kPlainLiterals.find(c) != std::string_view::npos) {
      literal(f.substr(k, 1));
      ++k;
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      // A sign such as € or °; a letter may be a code of some language.
      const std::string_view ch = f.substr(k, ByteOfCharacter(f.substr(k), 1));
      if (UpperCase(ch) != ch || LowerCase(ch) != ch) return std::nullopt;
      literal(ch);
      k += ch.size();
    } else {
      return std::nullopt;  // a letter, a condition, a fraction, a fill...
    }
  }
  if (out.hasDigits + out.hasGeneral + out.hasText > 1) return std::nullopt;
  if (out.percent && !out.hasDigits) return std::nullopt;
  return out;
}

// A number's significant digits, the first worth 10^exponent; none for 0.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

void DropTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// |x| to 15 significant digits, as the spreadsheet holds a number before it
// writes it (2.675 is 2.67500000000000, and rounds up).
Decimal Significant(double x) {
  Decimal d;
  if (x == 0) return d;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits += *p;
  d.exponent = std::atoi(p + 1);
  DropTrailingZeros(d);
  return d;
}

// Rounded half away from zero to the digit worth 10^lowest.
void RoundAt(Decimal& d, int lowest) {
  const long keep = long{d.exponent} - lowest + 1;
  if (keep >= static_cast<long>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    long i = keep - 1;
    for (; i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9'; --i) d.digits[static_cast<std::size_t>(i)] = '0';
    if (i < 0) {
      d.digits.insert(0, "1");
      ++d.exponent;
    } else {
      ++d.digits[static_cast<std::size_t>(i)];
    }
  }
  DropTrailingZeros(d);
}

std::string Grouped(const std::string& integer) {
  std::string out;
  for (std::size_t k = 0; k < integer.size(); ++k) {
    if (k > 0 && (integer.size() - k) % 3 == 0) out += ',';
    out += integer[k];
  }
  return out;
}

// |x| in fixed digits; `nonzero` tells whether any digit written is not 0.
std::string FixedDigits(double x, const DigitsSpec& spec, bool& nonzero) {
  Decimal d = Significant(x);
  RoundAt(d, -spec.decimals);
  nonzero = !d.digits.empty();
  std::string integer, fraction(static_cast<std::size_t>(spec.decimals), '0');
  for (std::size_t k = 0; k < d.digits.size(); ++k) {
    const long power = long{d.exponent} - static_cast<long>(k);
    if (power >= 0)
      integer += d.digits[k];
    else
      fraction[static_cast<std::size_t>(-power - 1)] = d.digits[k];
  }
  if (nonzero && d.exponent >= static_cast<int>(d.digits.size()))
    integer.append(static_cast<std::size_t>(d.exponent) + 1 - d.digits.size(), '0');
  if (integer.size() < static_cast<std::size_t>(spec.minInteger))
    integer.insert(0, static_cast<std::size_t>(spec.minInteger) - integer.size(), '0');
  std::string out = spec.grouped ? Grouped(integer) : integer;
  if (spec.decimals > 0) out += "." + fraction;
  return out;
}

std::string ScientificDigits(double x, const DigitsSpec& spec, bool& nonzero) {
  Decimal d = Significant(x);
  if (!d.digits.empty()) RoundAt(d, d.exponent - spec.decimals);
  nonzero = !d.digits.empty();
  std::string mantissa = d.digits;
  mantissa.resize(static_cast<std::size_t>(spec.decimals) + 1, '0');
  std::string out(1, mantissa[0]);
  if (spec.decimals > 0) out += "." + mantissa.substr(1);
  const int exponent = nonzero ? d.exponent : 0;
  out += spec.exponentLetter;
  if (exponent < 0)
    out += '-';
  else if (spec.exponentPlus)
    out += '+';
  std::string e = std::to_string(std::abs(exponent));
  if (e.size() < static_cast<std::size_t>(spec.exponentDigits))
    e.insert(0, static_cast<std::size_t>(spec.exponentDigits) - e.size(), '0');
  return out + e;
}

}  // namespace

std::optional<std::string> FormatNumber(double x, std::string_view format) {
  const auto f = Read(format);
  if (!f) return std::nullopt;
  // A number shown through a text format is written in General, without
  // the format's literals.
  if (f->hasText) return NumberText(x);
  if (f->percent) x *= 100;
  if (!std::isfinite(x)) Fail(ErrorValue::Num);
  std::string out;
  bool nonzero = false;
  for (const Piece& p : f->pieces) {
    switch (p.kind) {
      case Piece::Kind::Literal:
        out += p.literal;
        break;
      case Piece::Kind::General:
        out += NumberText(x);
        break;
      case Piece::Kind::Digits:
        out += f->digits.scientific ? ScientificDigits(x, f->digits, nonzero) : FixedDigits(x, f->digits, nonzero);
        break;
      case Piece::Kind::Text:
        break;
    }
  }
  // The sign leads the whole text, literals included ("-$5.00"); a number
  // that rounds to zero has none.
  return x < 0 && nonzero ? "-" + out : out;
}

std::optional<std::string> FormatText(std::string_view text, std::string_view format) {
  const auto f = Read(format);
  if (!f) return std::nullopt;
  if (!f->hasText) return std::string(text);
  std::string out;
  for (const Piece& p : f->pieces) out += p.kind == Piece::Kind::Text ? std::string(text) : p.literal;
  return out;
}

}  // namespace qel::calc
