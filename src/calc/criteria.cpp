#include "calc/criteria.h"

#include <vector>

#include "calc/unicode_text.h"
#include "calc/value_coercion.h"

namespace qel::calc {
namespace {

std::vector<char32_t> CodePoints(const std::string& utf8) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

// The pattern's characters, each marked as a wildcard or not.
struct PatternChar {
  char32_t c;
  bool wild;
};

}  // namespace

bool WildcardMatch(const std::string& pattern, const std::string& text) {
  std::vector<PatternChar> p;
  const std::vector<char32_t> raw = CodePoints(LowerCase(pattern));
  for (std::size_t k = 0; k < raw.size(); ++k) {
    if (raw[k] == U'~' && k + 1 < raw.size()) {
      p.push_back({raw[++k], false});
      continue;
    }
    p.push_back({raw[k], raw[k] == U'*' || raw[k] == U'?'});
  }
  const std::vector<char32_t> t = CodePoints(LowerCase(text));
  // Greedy matching with one point to come back to: linear in practice,
  // at most the product of the lengths.
  std::size_t i = 0, j = 0, star = std::string::npos, mark = 0;
  while (j < t.size()) {
    if (i < p.size() && !(p[i].wild && p[i].c == U'*') && (p[i].c == t[j] || (p[i].wild && p[i].c == U'?'))) {
      ++i;
      ++j;
    } else if (i < p.size() && p[i].wild && p[i].c == U'*') {
      star = i++;
      mark = j;
    } else if (star != std::string::npos) {
      i = star + 1;
      j = ++mark;
    } else {
      return false;
    }
  }
  while (i < p.size() && p[i].wild && p[i].c == U'*') ++i;
  return i == p.size();
}

Criterion::Criterion(const Value& criterion, bool truthValuesAreNumbers)
    : truthValuesAreNumbers_(truthValuesAreNumbers) {
  switch (criterion.kind) {
    case Value::Kind::Number:
      number_ = criterion.number;
      return;
    case Value::Kind::Boolean:
      if (truthValuesAreNumbers)
        number_ = criterion.number;
      else
        truth_ = criterion.number != 0;
      return;
    case Value::Kind::Empty:
      number_ = 0;  // an empty cell given as the criterion: 0
      return;
    case Value::Kind::Error:
      throw ErrorResult{criterion.error};
    default:
      break;
  }
  std::string t = criterion.text;
  const struct {
    const char* mark;
    Op op;
  } ops[] = {{"<=", Op::LessEqual}, {">=", Op::GreaterEqual}, {"<>", Op::NotEqual},
             {"<", Op::Less},       {">", Op::Greater},       {"=", Op::Equal}};
  for (const auto& o : ops) {
    if (t.rfind(o.mark, 0) == 0) {
      op_ = o.op;
      t.erase(0, std::string(o.mark).size());
      break;
    }
  }
  text_ = t;
  fromText_ = true;
  error_ = ErrorNamed(t);
  number_ = NumberOfText(t);
  if (!number_ && !truthValuesAreNumbers && (EqualIgnoringCase(t, "TRUE") || EqualIgnoringCase(t, "FALSE")))
    truth_ = EqualIgnoringCase(t, "TRUE");
  wildcards_ = (op_ == Op::Equal || op_ == Op::NotEqual) && t.find_first_of("*?~") != std::string::npos;
}

bool Criterion::matches(const Value& cell) const {
  const bool equalKind = op_ == Op::Equal || op_ == Op::NotEqual;
  auto outcome = [&](int c) {
    switch (op_) {
      case Op::Equal: return c == 0;
      case Op::NotEqual: return c != 0;
      case Op::Less: return c < 0;
      case Op::LessEqual: return c <= 0;
      case Op::Greater: return c > 0;
      case Op::GreaterEqual: return c >= 0;
    }
    return false;
  };
  // Not equal: whatever does not match as equal, empty cells included.
  if (op_ == Op::NotEqual) {
    Criterion equal = *this;
    equal.op_ = Op::Equal;
    if (text_.empty() && !number_ && !truth_) return cell.kind != Value::Kind::Empty;  // "<>"
    return !equal.matches(cell);
  }
  // "#N/A": the cells holding that error.
  if (error_) return cell.kind == Value::Kind::Error && cell.error == *error_ && op_ == Op::Equal;
  if (cell.kind == Value::Kind::Error) return false;
  if (truth_) {
    if (cell.kind != Value::Kind::Boolean) return false;
    return outcome((cell.number != 0) == *truth_ ? 0 : ((cell.number != 0) ? 1 : -1));
  }
  if (cell.kind == Value::Kind::Empty) return op_ == Op::Equal && !number_ && text_.empty();
  const bool numeric = cell.kind == Value::Kind::Number || (cell.kind == Value::Kind::Boolean && truthValuesAreNumbers_);
  if (number_) {
    if (numeric) return outcome(cell.number < *number_ ? -1 : cell.number > *number_ ? 1 : 0);
    // A number written as text matches the same text, for "=" alone.
    if (cell.kind == Value::Kind::Text && equalKind && fromText_) {
      const std::optional<double> x = NumberOfText(cell.text);
      return x && *x == *number_;
    }
    return false;
  }
  if (text_.empty()) return false;
  if (cell.kind == Value::Kind::Text) {
    if (wildcards_) return WildcardMatch(text_, cell.text);
    return outcome(CompareIgnoringCase(cell.text, text_));
  }
  // A number matched by a pattern through its text.
  if (numeric && wildcards_) return WildcardMatch(text_, NumberText(cell.number));
  return false;
}

}  // namespace qel::calc
