#include "calc/criteria.h"

#include <vector>

#include "calc/spreadsheet_rounding.h"
#include "calc/unicode_text.h"
#include "calc/value_coercion.h"

namespace qel::calc {

Pattern::Pattern(std::string_view pattern) {
  const std::u32string raw = FoldedCharacters(pattern);
  for (std::size_t k = 0; k < raw.size(); ++k) {
    if (raw[k] == U'~' && k + 1 < raw.size()) {
      chars_.push_back({raw[++k], false});
      continue;
    }
    chars_.push_back({raw[k], raw[k] == U'*' || raw[k] == U'?'});
  }
  const auto star = [&](std::size_t k) { return chars_[k].wild && chars_[k].c == U'*'; };
  std::size_t first = 0, last = chars_.size();
  while (first < last && star(first)) ++first;
  while (last > first && star(last - 1)) --last;
  for (std::size_t k = first; k < last; ++k) {
    if (chars_[k].wild) return;  // a wildcard inside: General
    plain_.push_back(chars_[k].c);
  }
  const bool leading = first > 0, trailing = last < chars_.size();
  // "*" alone (or "**"): every text, as a text holding "".
  form_ = leading && trailing ? Form::Contains : leading ? Form::Suffix : trailing ? Form::Prefix : Form::Equal;
  if (plain_.empty() && (leading || trailing)) form_ = Form::Contains;
}

bool Pattern::matches(std::u32string_view t) const {
  switch (form_) {
    case Form::Equal:
      return t == plain_;
    case Form::Prefix:
      return t.substr(0, plain_.size()) == plain_;
    case Form::Suffix:
      return t.size() >= plain_.size() && t.substr(t.size() - plain_.size()) == plain_;
    case Form::Contains:
      return t.find(plain_) != std::u32string_view::npos;
    case Form::General:
      break;
  }
  const std::vector<Char>& p = chars_;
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

bool WildcardMatch(const std::string& pattern, const std::string& text) {
  return Pattern(pattern).matches(FoldedCharacters(text));
}

Criterion::Criterion(const Value& criterion, bool ods) : ods_(ods) {
  switch (criterion.kind) {
    case Value::Kind::Number:
      number_ = criterion.number;
      return;
    case Value::Kind::Boolean:
      if (ods)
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
  // The two-character operators first: "<=1" is no "<" of "=1".
  const struct {
    const char* mark;
    Op op;
  } ops[] = {{"<=", Op::LessEqual}, {">=", Op::GreaterEqual}, {"<>", Op::NotEqual},
             {"<", Op::Less},       {">", Op::Greater},       {"=", Op::Equal}};
  for (const auto& o : ops) {
    if (t.rfind(o.mark, 0) == 0) {
      op_ = o.op;
      operatorWritten_ = true;
      t.erase(0, std::string(o.mark).size());
      break;
    }
  }
  text_ = t;
  fromText_ = true;
  error_ = ErrorNamed(t);
  if (EqualIgnoringCase(t, "TRUE") || EqualIgnoringCase(t, "FALSE")) {
    const bool truth = EqualIgnoringCase(t, "TRUE");
    if (ods)
      number_ = truth ? 1 : 0;
    else
      truth_ = truth;
  } else {
    number_ = NumberOfText(t);
  }
  wildcards_ = (op_ == Op::Equal || op_ == Op::NotEqual) && t.find_first_of("*?~") != std::string::npos;
  if (wildcards_) pattern_.emplace(t);
}

bool Criterion::orderedNumbers() const {
  return op_ != Op::Equal && op_ != Op::NotEqual && !(fromText_ && text_.empty()) && !error_ && number_.has_value();
}

bool Criterion::orderedTexts() const {
  return op_ != Op::Equal && op_ != Op::NotEqual && !(fromText_ && text_.empty()) && !error_ && !number_ && !truth_;
}

bool Criterion::mayMatchNumbers() const {
  if (op_ == Op::NotEqual) return true;
  if (fromText_ && text_.empty()) return false;
  if (error_) return false;
  return number_.has_value() || (op_ == Op::Equal && wildcards_ && ods_);
}

bool Criterion::plainEquality() const {
  return op_ == Op::Equal && !wildcards_ && !error_ && !(fromText_ && text_.empty());
}

bool Criterion::outcome(int c) const {
  switch (op_) {
    case Op::Equal:
      return c == 0;
    case Op::NotEqual:
      return c != 0;
    case Op::Less:
      return c < 0;
    case Op::LessEqual:
      return c <= 0;
    case Op::Greater:
      return c > 0;
    case Op::GreaterEqual:
      return c >= 0;
  }
  return false;
}

bool Criterion::matches(const Value& cell) const {
  const bool emptyOperand = fromText_ && text_.empty();
  if (op_ == Op::NotEqual) {
    if (emptyOperand) return cell.kind != Value::Kind::Empty;  // "<>"
    return !equalMatch(cell);                                  // "<>x": empty cells too
  }
  if (op_ == Op::Equal) return equalMatch(cell);
  // < <= > >=: numbers with a number, truth values with a truth value
  // (.xlsx), texts with a text that is neither.
  if (emptyOperand || error_) return false;
  const bool numeric = cell.kind == Value::Kind::Number || (cell.kind == Value::Kind::Boolean && ods_);
  if (number_) return numeric && outcome(ApproxEqual(cell.number, *number_) ? 0 : cell.number < *number_ ? -1 : 1);
  if (truth_) {
    if (cell.kind != Value::Kind::Boolean) return false;
    return outcome(static_cast<int>(cell.number != 0) - static_cast<int>(*truth_));
  }
  return cell.kind == Value::Kind::Text && outcome(CompareIgnoringCase(cell.text, text_));
}

bool Criterion::equalMatch(const Value& cell) const {
  using K = Value::Kind;
  if (fromText_ && text_.empty())  // "" takes empty texts too, "=" empty cells alone
    return cell.kind == K::Empty || (!operatorWritten_ && cell.kind == K::Text && cell.text.empty());
  if (error_) return cell.kind == K::Error && cell.error == *error_;
  switch (cell.kind) {
    case K::Empty:
    case K::Range:
      return false;
    case K::Error:
      // In an .ods a pattern matches an error by its name ("#*", "*").
      return wildcards_ && ods_ && WildcardMatch(text_, std::string(ErrorText(cell.error)));
    case K::Text:
      // A pattern; else the same text, letter case aside: "12" matches
      // the text "12", not " 12 " nor "12.0" (a number given as a number
      // matches numbers alone).
      if (wildcards_) return pattern_->matches(FoldedCharacters(cell.text));
      return fromText_ && EqualIgnoringCase(cell.text, text_);
    case K::Boolean:
      if (!ods_) return truth_ && (cell.number != 0) == *truth_;
      [[fallthrough]];
    case K::Number:
      if (number_) return ApproxEqual(cell.number, *number_);
      // In an .ods a pattern matches a number or truth value as it is
      // written ("*" every cell that is not empty); in an .xlsx, texts alone.
      return wildcards_ && ods_ && pattern_->matches(FoldedCharacters(ToText(cell)));
  }
  return false;
}

}  // namespace qel::calc
