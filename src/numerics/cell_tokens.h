#pragma once
// Splitting a cell text into numbers or words, a fixed count at a time. The
// text is consumed: it keeps what was not read, cleaned and trimmed. A text
// with too few values is shown to the person with an abort prompt.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "numerics/library_state.h"
#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

// Reads numbers separated by blanks into values(first), values(first + 1), ...
// count on entry: read until index count; 0 reads until the text ends or a
// token reads as 0 (that token stays in the text). On return: the index of
// the last value stored. silent 0 reports a shortage. Storing beyond the
// bounds of values raises the subscript error.
void SplitNumbers(Env& env, Text& text, VbArray<Variant, 1>& values, int& count, int first, int silent);

// Numbers into values(1..) rounded to Single; a shortage is always reported.
template <typename T>
void SplitSingles(Env& env, Text& text, VbArray<T, 1>& values, T& count);
extern template void SplitSingles<float>(Env&, Text&, VbArray<float, 1>&, float&);
extern template void SplitSingles<double>(Env&, Text&, VbArray<double, 1>&, double&);

// Words instead of numbers: no conversion, and count 0 reads every word.
void SplitTextTokens(Env& env, Text& text, VbArray<Variant, 1>& values, int& count, int first, int silent);

// The words a read of up to n values takes from the front of text, split
// as the readers split them (their cleaning, with nothing noted).
std::vector<Text> WordsOfRead(const LibraryState& state, const Text& text, std::size_t n);

// "nan", "-inf", "Infinity": what a program writes for a number that is
// none. The readers read such a word as 0, like any other word.
bool IsNonFiniteWord(Text word);

// Fixed-count reads; a missing value reads as 0 after the shortage report.
void Extract1(Env& env, Text& text, double& v);
void Extract2(Env& env, Text& text, double& a, double& b);
void Extract3(Env& env, Text& text, double& a, double& b, double& c);
void Extract5(Env& env, Text& text, double& a, double& b, double& c, double& d, double& e);
void Extract7(Env& env, Text& text, double& a, double& b, double& c, double& d, double& e, double& f, double& g);
void Extract10(Env& env, Text& text, double& a, double& b, double& c, double& d, double& e, double& f, double& g,
               double& h, double& i, double& j);
void Extract12(Env& env, Text& text, double& a, double& b, double& c, double& d, double& e, double& f, double& g,
               double& h, double& i, double& j, double& k, double& l);

// Four numbers, checked against two pair reads of the same text.
void Extract4Check(Env& env, Text& text, double& a, double& b, double& c, double& d);

// Up to count words (at most 20) into t1..t11; count returns the number read,
// which is also the result.
int ExtractText11(Env& env, int& count, Text& text, Text& t1, Text& t2, Text& t3, Text& t4, Text& t5, Text& t6,
                  Text& t7, Text& t8, Text& t9, Text& t10, Text& t11);

// A text read from the front as the fixed-count readers read a Text, but
// without copying what is left at every step, so that a long text is read in
// one pass. The cleaning of the readers (CheckDecimalComma) is made once over
// what is left, and again only where it would change it (commas that turn
// into blanks).
class TextReader {
 public:
  explicit TextReader(Text text);  // trimmed

  bool empty() const { return begin_ == end_; }
  std::size_t size() const { return end_ - begin_; }
  char front() const { return buf_[begin_]; }
  // What is left.
  Text text() const { return buf_.substr(begin_, end_ - begin_); }
  // Its first n characters.
  Text left(std::size_t n) const { return buf_.substr(begin_, std::min(n, size())); }
  // InStr: the position (from 1) of the first c in what is left, 0 when none.
  std::size_t find(char c) const;
  // What is left becomes Trim(Mid(left, n + 1)).
  void drop(std::size_t n);
  void clear() { begin_ = end_; }

  // The fixed-count read (Extract1, Extract3...) of what is left: the same
  // values, the same reports, and the same text left.
  void read(Env& env, std::initializer_list<double*> out);

 private:
  void trim();
  // CheckDecimalComma of what is left; snapshot() is called before the first
  // change of the text.
  template <typename Snapshot>
  void clean(Env& env, Snapshot snapshot);

  Text buf_;
  std::size_t begin_ = 0, end_ = 0;
  bool cleaned_ = false;     // no non-breaking space nor ";" is left
  bool commasGone_ = false;  // no comma is left
  // Counts of the commas, and of those not between two digits, before each position.
  std::vector<std::size_t> commas_, straycommas_;
};

// pos, or the position just after the end of text when pos is 0 (not found).
std::size_t PosOrEnd(std::size_t pos, const Text& text);

}  // namespace qel
