#include "numerics/locale_parse.h"

#include <charconv>
#include <string>
#include <system_error>

#include "numerics/general_format.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"

namespace qel {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The longest leading decimal number of s (sign, digits, one point, exponent
// after E or D); the rest is ignored and no number at all reads as 0. The
// point is the decimal mark here whatever the locale. Too large a number
// raises the overflow error; too small a one reads as 0.
double ReadLeadingNumber(const Text& s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string intDigits;
  std::string fracDigits;
  while (i < n && IsDigit(s[i])) intDigits += s[i++];
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) fracDigits += s[i++];
  }
  if (intDigits.empty() && fracDigits.empty()) return 0.0;

  long long exponent = 0;
  if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < n && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
    while (j < n && IsDigit(s[j])) {
      if (exponent < 1000000000) exponent = exponent * 10 + (s[j] - '0');
      ++j;
    }
    if (expNegative) exponent = -exponent;
  }

  std::string number = intDigits.empty() ? "0" : intDigits;
  if (!fracDigits.empty()) number += "." + fracDigits;
  number += "e" + std::to_string(exponent);
  double v = 0.0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    // Decimal exponent of the first significant digit decides overflow or underflow.
    std::size_t lead = intDigits.find_first_not_of('0');
    long long magnitude;
    if (lead != std::string::npos) {
      magnitude = static_cast<long long>(intDigits.size() - lead) - 1 + exponent;
    } else {
      std::size_t firstFrac = fracDigits.find_first_not_of('0');
      magnitude = firstFrac == std::string::npos ? 0 : -static_cast<long long>(firstFrac) - 1 + exponent;
    }
    if (magnitude > 0) throw OverflowError();
    v = 0.0;
  }
  return negative ? -v : v;
}

Variant IntegerZero() { return Variant::MakeNumber(0, NumberKind::Integer); }

}  // namespace

void GetLocaleSeparators(Env& env) {
  LocaleSeparators seps = env.port.localeSeparators();
  env.state.decimalSep = seps.decimal;
  env.state.thousandSep = seps.thousands;
  env.state.localeLoaded = true;
}

Variant ValLocaleParse(Env& env, const Text& text, int& flag) {
  flag = -1;
  Text s = Trim(text);
  if (s.empty()) return IntegerZero();
  s = Replace(s, " ", "");
  s = Replace(s, Text(1, kNbsp), "");
  if (!env.state.localeLoaded) GetLocaleSeparators(env);
  if (!env.state.thousandSep.empty()) s = Replace(s, env.state.thousandSep, "");
  if (s.empty()) return IntegerZero();
  // The workbook may deliver a value between double quotes.
  if (s.front() == '"') s.erase(0, 1);
  if (!s.empty() && s.back() == '"') s.pop_back();

  double result = 0.0;
  try {
    const std::size_t c1 = InStr(s, ",");
    if (c1 == 0) {
      result = ReadLeadingNumber(s);
    } else {
      const std::size_t d1 = InStr(s, ".");
      Text s1 = s;
      s1[c1 - 1] = '.';
      const std::size_t c2 = InStr(s1, ",");
      // A point besides a comma, or several commas: the commas group thousands.
      // One comma and three digits after it is ambiguous ("1,234"): the
      // locale decides.
      const bool thousands = d1 > 0 || c2 > 0 || (s.size() - c1 == 3 && env.state.decimalSep != ",");
      if (thousands) {
        flag = 0;
        result = ReadLeadingNumber(Replace(s, ",", ""));
      } else {
        flag = 1;
        result = ReadLeadingNumber(s1);
      }
    }
  } catch (const VbError& e) {
    env.port.messageBox(e.description(), "ERROR n\xB0 " + std::to_string(e.number()), MsgButtons::OK,
                        MsgIcon::Information);
  }
  return Variant(result);
}

Variant ValLocale(Env& env, const Text& text, int& flag) { return ValLocaleParse(env, text, flag); }

Variant ExcelVal(Env& env, const Variant& v) {
  Text text;
  if (v.isNumber() && v.numberKind() != NumberKind::Boolean) {
    // A number's text form carries the locale's decimal mark, which the
    // parser then reads back under the same locale.
    if (!env.state.localeLoaded) GetLocaleSeparators(env);
    const char mark = env.state.decimalSep.empty() ? '.' : env.state.decimalSep[0];
    text = GeneralNumberText(v.toDouble(), v.numberKind() == NumberKind::Single, mark);
  } else {
    text = v.toText();
  }
  int flag = -1;
  return ValLocale(env, text, flag);
}

double LeadingNumber(const Text& s) { return ReadLeadingNumber(s); }

double LeadingNumberSkippingBlanks(const Text& s) {
  Text kept;
  kept.reserve(s.size());
  for (const char c : s)
    if (c != ' ' && c != '\t' && c != '\n') kept += c;
  return ReadLeadingNumber(kept);
}

}  // namespace qel
