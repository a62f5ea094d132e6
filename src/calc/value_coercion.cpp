#include "calc/value_coercion.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "calc/formula_fault.h"
#include "calc/spreadsheet_rounding.h"
#include "calc/unicode_text.h"

namespace qel::calc {
namespace {

// Integers below this are exact in a double: the spreadsheet writes them
// with all their digits (1234567890123456), larger ones with 15.
constexpr double kExactIntegers = 9007199254740992.0;  // 2^53

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimSpaces(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsLetterCaseAside(std::string_view t, std::string_view word) {
  if (t.size() != word.size()) return false;
  for (std::size_t k = 0; k < t.size(); ++k)
    if (Lower(t[k]) != word[k]) return false;
  return true;
}

// Digits with optional thousands separators ("1,000", never "1,5"), copied
// without them to `out`; the number of characters read.
std::size_t ReadWholeDigits(std::string_view t, std::string& out) {
  std::size_t k = 0;
  while (k < t.size() && IsDigit(t[k])) out += t[k++];
  const std::size_t firstGroup = k;
  if (firstGroup == 0 || firstGroup > 3) return k;
  std::size_t read = k;
  std::string grouped;
  while (read + 4 <= t.size() && t[read] == ',' && IsDigit(t[read + 1]) && IsDigit(t[read + 2]) &&
         IsDigit(t[read + 3]) && (read + 4 == t.size() || !IsDigit(t[read + 4]))) {
    grouped.append(t.substr(read + 1, 3));
    read += 4;
  }
  out += grouped;
  return read;
}

// A text a person means as a date, a time or an amount of money ("1/2",
// "2024-01-15", "12:30", "$5", "(5)"): the spreadsheet reads these as
// numbers through its formats, which this calculation does not follow.
bool SpellsDateTimeOrAmount(std::string_view t) {
  t = TrimSpaces(t);
  bool digit = false, mark = false;
  for (std::size_t k = 0; k < t.size(); ++k) {
    const char c = t[k];
    if (IsDigit(c)) {
      digit = true;
    } else if (c == '/' || c == ':' || c == '$' || c == '(' || c == ')' || (c == '-' && k > 0 && IsDigit(t[k - 1]))) {
      // A dash between digits may join a date's parts; after a comma or a
      // space it is a sign ("3,-2.5" is no number, #VALUE!).
      mark = true;
    } else if (c != ' ' && c != '.' && c != ',' && c != '+' && c != '-' && c != '%') {
      return false;
    }
  }
  return digit && mark;
}

std::string PlainDigits(const char* mantissa, int exponent, bool negative) {
  // `mantissa` holds the significant digits without a point, the first of
  // them worth 10^exponent; trailing zeros are already gone.
  const std::string digits(mantissa);
  std::string out = negative ? "-" : "";
  const int count = static_cast<int>(digits.size());
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  } else if (exponent + 1 >= count) {
    out += digits;
    out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(exponent + 1));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(exponent + 1));
  }
  return out;
}

}  // namespace

void ThrowIfError(const Value& v) {
  if (v.kind == Value::Kind::Error) Fail(v.error);
}

namespace {
[[noreturn]] void RefuseRange() {
  throw FormulaRefused{FormulaFault::RangeAsValue, "a range of cells where one value is wanted"};
}
}  // namespace

double ToNumber(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Empty:
      return 0;
    case Value::Kind::Number:
    case Value::Kind::Boolean:
      return v.number;
    case Value::Kind::Error:
      Fail(v.error);
    case Value::Kind::Range:
      RefuseRange();
    case Value::Kind::Text:
      break;
  }
  if (const auto x = NumberOfText(v.text)) return *x;
  if (SpellsDateTimeOrAmount(v.text))
    throw FormulaRefused{FormulaFault::Unevaluated,
                         "a text read as a number where it spells a date, a time or an amount (\"" +
                             std::string(Characters(v.text, 0, 40)) + "\")"};
  Fail(ErrorValue::Value);
}

std::string ToText(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Empty:
      return {};
    case Value::Kind::Number:
      return NumberText(v.number);
    case Value::Kind::Boolean:
      return v.number != 0 ? "TRUE" : "FALSE";
    case Value::Kind::Error:
      Fail(v.error);
    case Value::Kind::Range:
      RefuseRange();
    case Value::Kind::Text:
      break;
  }
  return v.text;
}

std::string ToText(const Value& v, const SpreadsheetRules& rules) {
  if (v.kind == Value::Kind::Boolean && rules.truthValuesReadAsDigits) return v.number != 0 ? "1" : "0";
  return ToText(v);
}

std::int32_t WholeNumber(double x) {
  const double n = std::trunc(x);
  if (!(n >= -2147483648.0 && n <= 2147483647.0)) Fail(ErrorValue::Value);  // NaN too
  return static_cast<std::int32_t>(n);
}

bool ToBoolean(const Value& v) {
  // A text reads as the number it spells ("1", " TRUE "), the words TRUE
  // and FALSE included; "" and any other text give #VALUE!.
  return ToNumber(v) != 0;
}

std::string NumberText(double x) {
  if (!std::isfinite(x)) return "#NUM!";
  if (x == 0) return "0";
  if (x == std::trunc(x) && std::fabs(x) < kExactIntegers) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(x));
    return buf;
  }
  // Fifteen significant digits, correctly rounded: "d.dddddddddddddde±x".
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
  std::string digits;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (IsDigit(*p)) digits += *p;
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const bool negative = x < 0;
  if (exponent <= -15 || exponent >= 15) {
    std::string out = negative ? "-" : "";
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%+04d", exponent);
    return out + e;
  }
  return PlainDigits(digits.c_str(), exponent, negative);
}

std::optional<double> NumberOfText(std::string_view text) {
  std::string_view t = TrimSpaces(text);
  if (EqualsLetterCaseAside(t, "true")) return 1.0;
  if (EqualsLetterCaseAside(t, "false")) return 0.0;
  bool percent = false;
  if (!t.empty() && t.back() == '%') {
    percent = true;
    t = TrimSpaces(t.substr(0, t.size() - 1));
  }
  std::string clean;
  std::size_t k = 0;
  if (k < t.size() && (t[k] == '+' || t[k] == '-')) {
    if (t[k] == '-') clean += '-';
    ++k;
    while (k < t.size() && t[k] == ' ') ++k;
  }
  const std::size_t wholeStart = clean.size();
  k += ReadWholeDigits(t.substr(k), clean);
  bool anyDigit = clean.size() > wholeStart;
  if (k < t.size() && t[k] == '.') {
    clean += t[k++];
    while (k < t.size() && IsDigit(t[k])) {
      clean += t[k++];
      anyDigit = true;
    }
  }
  if (!anyDigit) return std::nullopt;
  if (k < t.size() && (t[k] == 'e' || t[k] == 'E')) {
    clean += t[k++];
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) clean += t[k++];
    if (k == t.size() || !IsDigit(t[k])) return std::nullopt;
    while (k < t.size() && IsDigit(t[k])) clean += t[k++];
  }
  if (k != t.size()) return std::nullopt;
  double x = 0;
  const auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), x);
  // Beyond the range of a double: no number (the spreadsheet that writes
  // .ods reads the largest double here, whatever the sign).
  if (ec == std::errc::result_out_of_range && clean.find("e-") == std::string::npos &&
      clean.find("E-") == std::string::npos)
    return std::nullopt;
  if (ec == std::errc::result_out_of_range) return 0.0;  // below the smallest double
  if (ec != std::errc{} || end != clean.data() + clean.size() || !std::isfinite(x)) return std::nullopt;
  return percent ? x / 100 : x;
}

namespace {

int Sign(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

}  // namespace

int CompareValues(const Value& a, const Value& b) {
  ThrowIfError(a);
  ThrowIfError(b);
  if (a.kind == Value::Kind::Range || b.kind == Value::Kind::Range) RefuseRange();
  using K = Value::Kind;
  // An empty value takes the other's kind: 0 beside a number or a truth
  // value, "" beside a text.
  const bool aText = a.kind == K::Text || (a.kind == K::Empty && b.kind == K::Text);
  const bool bText = b.kind == K::Text || (b.kind == K::Empty && a.kind == K::Text);
  if (aText && bText) return Sign(CompareIgnoringCase(a.text, b.text));
  // Truth values are the numbers 1 and 0 here; every number sorts below
  // every text.
  if (aText) return 1;
  if (bText) return -1;
  const double x = a.kind == K::Empty ? 0 : a.number, y = b.kind == K::Empty ? 0 : b.number;
  // Equal within the last few bits, as 0.1+0.2 = 0.3.
  if (ApproxEqual(x, y)) return 0;
  return x < y ? -1 : 1;
}

}  // namespace qel::calc
