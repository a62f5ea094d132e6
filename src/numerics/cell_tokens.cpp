/*
 * Reads blank-separated numbers or words from the front of a cell text. The Text readers all go
 * through SplitTokens, which runs CheckDecimalComma, cuts one token at a time at the separator
 * that call sets, stores each token through a callback and leaves the unread rest, trimmed, in the
 * text. The Extract functions read through ReadFixed, five places at a time. TextReader makes the
 * same reads over one buffer by moving begin_ and end_, and runs its clean before cutting the
 * tokens of each read.
 */
#include "numerics/cell_tokens.h"

#include <cmath>
#include <limits>

#include "numerics/cell_text_clean.h"
#include "numerics/locale_parse.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {

// The message quotes the text as it came in, before cleaning and before any token was taken.
void ReportShortage(Env& env, const Text& received) {
  ReportThenAbortPrompt(
      env.port, "Input data in Excel sheet not correct: line ==>" + received + "<== !   Please read user manual   ");
}

// The loop shared by the number and word readers. store(k, value) puts one
// value at index k.
template <typename Store>
void SplitTokens(Env& env, Text& text, int& count, int first, int silent, bool words, Store store) {
  const Text received = text;
  Text sep;
  CheckDecimalComma(env, text, sep);
  // k is the index of the last stored value, so the first store lands at first. Example: "1 2 3"
  // with count 2 and first 1 stores 1 and 2, stops at k == 2 and leaves "3".
  int k = first - 1;
  Variant v;
  std::size_t c = 0;
  auto read = [&](const Text& token) { return words ? Variant(token) : ExcelVal(env, token); };
  // An open-ended number read ends at a zero token, which stays in the text.
  auto keep = [&]() { return words || count != 0 || v.toDouble() != 0; };
  do {
    // c is InStr's 1-based position of the separator, 0 when there is none; the token is the c - 1
    // characters before it, and Mid from c + 1 starts after the separator.
    c = InStr(text, sep);
    if (c > 0) {
      v = read(Left(text, c - 1));
      if (keep()) {
        store(++k, v);
        text = Trim(Mid(text, c + 1));
      }
    } else if (!text.empty()) {
      v = read(text);
      if (keep()) {
        store(++k, v);
        text.clear();
      }
    }
  } while (!(k == count || c == 0 || (!words && count == 0 && v.toDouble() == 0)));

  // An open-ended read (count 0) is never short. count then returns the last index, not the number
  // of values: with first 3 and two values it is 4.
  if (k != count && count != 0 && silent == 0) ReportShortage(env, received);
  count = k;
}

// The fixed-count readers' buffer of places 0 to 5.
void ReadFixed(Env& env, Text& text, std::initializer_list<double*> out) {
  // Only places 1 to 5 are filled, so one call reads at most five values. The longer Extract
  // functions chain calls, each reading from what the one before left.
  VbArray<Variant, 1> values({0, 5});
  int count = static_cast<int>(out.size());
  SplitNumbers(env, text, values, count, 1, 0);
  int i = 1;
  for (double* o : out) *o = values(i++).toDouble();
}

}  // namespace

void SplitNumbers(Env& env, Text& text, VbArray<Variant, 1>& values, int& count, int first, int silent) {
  SplitTokens(env, text, count, first, silent, false, [&](int k, const Variant& v) { values(k) = v; });
}

template <typename T>
void SplitSingles(Env& env, Text& text, VbArray<T, 1>& values, T& count) {
  int n = CLng(count);
  SplitTokens(env, text, n, 1, 0, false, [&](int k, const Variant& v) {
    const double d = v.toDouble();
    // A value outside the Single range raises the overflow error before it is stored; others are
    // rounded to Single, even when T is double.
    if (std::fabs(d) > std::numeric_limits<float>::max()) throw OverflowError();
    values(k) = static_cast<T>(static_cast<float>(d));
  });
  count = static_cast<T>(n);
}
template void SplitSingles<float>(Env&, Text&, VbArray<float, 1>&, float&);
template void SplitSingles<double>(Env&, Text&, VbArray<double, 1>&, double&);

void SplitTextTokens(Env& env, Text& text, VbArray<Variant, 1>& values, int& count, int first, int silent) {
  // Every word is kept, so only the count or the end of the text stops the read.
  SplitTokens(env, text, count, first, silent, true, [&](int k, const Variant& v) { values(k) = v; });
}

std::vector<Text> WordsOfRead(const LibraryState& state, const Text& text, std::size_t n) {
  const Text cleaned = CleanedAsRead(state, text);
  std::vector<Text> words;
  std::size_t i = 0;
  while (words.size() < n && i < cleaned.size()) {
    if (cleaned[i] == ' ') {
      ++i;
      continue;
    }
    // Runs of blanks count as one separator, as the readers' Trim after each token makes them;
    // npos from find becomes the text's end.
    const std::size_t end = std::min(cleaned.find(' ', i), cleaned.size());
    words.push_back(cleaned.substr(i, end - i));
    i = end;
  }
  return words;
}

bool IsNonFiniteWord(Text word) {
  word = LCase(word);
  // Only one leading sign is dropped: "-Inf" and "+nan" match, "--inf" does not.
  if (!word.empty() && (word[0] == '+' || word[0] == '-')) word.erase(0, 1);
  return word == "nan" || word == "inf" || word == "infinity";
}

void Extract1(Env& env, Text& text, double& v) { ReadFixed(env, text, {&v}); }

void Extract2(Env& env, Text& text, double& a, double& b) { ReadFixed(env, text, {&a, &b}); }

void Extract3(Env& env, Text& text, double& a, double& b, double& c) { ReadFixed(env, text, {&a, &b, &c}); }

void Extract5(Env& env, Text& text, double& a, double& b, double& c, double& d, double& e) {
  ReadFixed(env, text, {&a, &b, &c, &d, &e});
}

void Extract7(Env& env, Text& text, double& a, double& b, double& c, double& d, double& e, double& f, double& g) {
  ReadFixed(env, text, {&a, &b, &c, &d, &e});
  ReadFixed(env, text, {&f, &g});
}

void Extract10(Env& env, Text& text, double& a, double& b, double& c, double& d, double& e, double& f, double& g,
               double& h, double& i, double& j) {
  ReadFixed(env, text, {&a, &b, &c, &d, &e});
  ReadFixed(env, text, {&f, &g, &h, &i, &j});
}

void Extract12(Env& env, Text& text, double& a, double& b, double& c, double& d, double& e, double& f, double& g,
               double& h, double& i, double& j, double& k, double& l) {
  ReadFixed(env, text, {&a, &b, &c, &d, &e});
  ReadFixed(env, text, {&f, &g, &h, &i, &j});
  ReadFixed(env, text, {&k, &l});
}

void Extract4Check(Env& env, Text& text, double& a, double& b, double& c, double& d) {
  // The check reads clean the text, count its commas and report shortages just as the first read
  // does.
  const Text received = text;
  ReadFixed(env, text, {&a, &b, &c, &d});
  Text again = received;
  double p1 = 0, p2 = 0, p3 = 0, p4 = 0;
  Extract2(env, again, p1, p2);
  Extract2(env, again, p3, p4);
  if (a != p1 || b != p2 || c != p3 || d != p4 || again != text) {
    ReportThenAbortPrompt(env.port, "Exctract 2 error " + received, "Error");
  }
}

int ExtractText11(Env& env, int& count, Text& text, Text& t1, Text& t2, Text& t3, Text& t4, Text& t5, Text& t6,
                  Text& t7, Text& t8, Text& t9, Text& t10, Text& t11) {
  // Places 1 to 20: a 21st word raises the subscript error. Words 12 to 20 leave the text but are
  // not returned.
  VbArray<Variant, 1> words({0, 20});
  SplitTextTokens(env, text, words, count, 1, 0);
  int i = 1;
  for (Text* t : {&t1, &t2, &t3, &t4, &t5, &t6, &t7, &t8, &t9, &t10, &t11}) *t = words(i++).toText();
  return count;
}

// end_ is taken from buf_ after the move, which relies on buf_ being declared before begin_ and
// end_.
TextReader::TextReader(Text text) : buf_(std::move(text)), end_(buf_.size()) { trim(); }

void TextReader::trim() {
  while (begin_ < end_ && buf_[begin_] == ' ') ++begin_;
  while (end_ > begin_ && buf_[end_ - 1] == ' ') --end_;
}

std::size_t TextReader::find(char c) const {
  for (std::size_t i = begin_; i < end_; ++i)
    if (buf_[i] == c) return i - begin_ + 1;
  return 0;
}

// drop(c) after find(' ') skips the token and its blank; trim then skips any further blanks.
void TextReader::drop(std::size_t n) {
  begin_ += std::min(n, size());
  trim();
}

template <typename Snapshot>
void TextReader::clean(Env& env, Snapshot snapshot) {
  trim();
  // Later rests lie inside this first rest, so the blanking of non-breaking spaces and ";" is
  // never needed again.
  if (!cleaned_) {
    snapshot();
    for (std::size_t i = begin_; i < end_; ++i)
      if (buf_[i] == kNbsp || buf_[i] == ';') buf_[i] = ' ';
    trim();
    // Blanks, digits and commas stay where they are from here on (until the
    // commas go), so the counts hold for every later rest of the text.
    commas_.assign(buf_.size() + 1, 0);
    // Prefix sums over the whole buffer: the rest holds commas_[end_] - commas_[begin_] commas. A
    // stray comma lacks a digit on a side, judged over the whole buffer.
    straycommas_.assign(buf_.size() + 1, 0);
    for (std::size_t i = 0; i < buf_.size(); ++i) {
      const bool comma = buf_[i] == ',';
      commas_[i + 1] = commas_[i] + (comma ? 1 : 0);
      straycommas_[i + 1] = straycommas_[i] + (comma && !IsCommaBetweenDigits(buf_, i, 0, buf_.size()) ? 1 : 0);
    }
    cleaned_ = true;
  }
  if (env.state.excelDecimalComma == 1 || commasGone_ || empty()) return;
  const std::size_t commas = commas_[end_] - commas_[begin_];
  if (commas == 0) return;

  Long& count = env.state.commaCount;
  // commaCount is shared by the whole process, so only the first comma ever met is noted, judged
  // within the rest.
  if (count == 0) {
    const std::size_t first = buf_.find(',', begin_);
    NoteFirstComma(env.port, text(), 1, IsCommaBetweenDigits(buf_, first, begin_, end_));
  }
  // The count saturates instead of wrapping: at max - 2 with five commas, room is 2 and count
  // becomes the maximum.
  const Long room = std::numeric_limits<Long>::max() - count;
  count = commas > static_cast<std::size_t>(room) ? std::numeric_limits<Long>::max()
                                                   : count + static_cast<Long>(commas);

  // A comma at either end of the rest has no digit on that side.
  const bool allDecimal =
      straycommas_[end_] == straycommas_[begin_] && buf_[begin_] != ',' && buf_[end_ - 1] != ',';
  // With every comma between digits, nothing changes, and the next read counts its commas again
  // from the prefix sums.
  if (allDecimal) return;
  snapshot();
  for (std::size_t i = begin_; i < end_; ++i)
    if (buf_[i] == ',') buf_[i] = ' ';
  trim();
  // The prefix sums no longer match buf_ and are not read again.
  commasGone_ = true;
}

void TextReader::read(Env& env, std::initializer_list<double*> out) {
  const std::size_t begin = begin_, end = end_;
  Text received;
  bool copied = false;
  // The received text is copied once, just before clean first changes buf_; when nothing changes,
  // buf_ still holds it and the report copies it there.
  clean(env, [&] {
    if (!copied) received = buf_.substr(begin, end - begin);
    copied = true;
  });
  VbArray<Variant, 1> values({0, 5});
  const int count = static_cast<int>(out.size());
  int k = 0;
  std::size_t c = 0;
  // The cut of SplitTokens with a fixed count: no stop at a zero, and every shortage is reported.
  do {
    c = find(' ');
    if (c > 0) {
      values(++k) = ExcelVal(env, left(c - 1));
      drop(c);
    } else if (!empty()) {
      values(++k) = ExcelVal(env, text());
      clear();
    }
  } while (!(k == count || c == 0));
  if (k != count) ReportShortage(env, copied ? received : buf_.substr(begin, end - begin));
  int i = 1;
  for (double* o : out) *o = values(i++).toDouble();
}

// size + 1 is the first position after the text's last character, counting from 1 as InStr does.
std::size_t PosOrEnd(std::size_t pos, const Text& text) { return pos == 0 ? text.size() + 1 : pos; }

}  // namespace qel
