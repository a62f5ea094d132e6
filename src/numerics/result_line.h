#pragma once
// One line of a result file, written item by item in print style:
//  - zone() moves to the start of the next 14-character print zone strictly
//    after the current column (after an item of exactly 14 characters that
//    is 14 blanks); items otherwise follow each other directly (join());
//  - a number item has one blank before it (its minus sign instead when
//    negative) and one after it, in the general text form (7 significant
//    digits for a Single, 15 for a Double);
//  - label() writes its blanks as character 160, so that a spreadsheet
//    splitting at blanks keeps the label in one column; text() writes as is.
// str() gives the line's bytes (Windows-1252) ended by CR LF. A line that a
// table continues over several writes is simply kept and added to.
#include "numerics/vb_types.h"

namespace qel {

class ResultLine {
 public:
  // decimalMark: the mark of number items (the user locale's).
  explicit ResultLine(char decimalMark = '.') : mark_(decimalMark) {}

  ResultLine& text(const Text& s);
  ResultLine& label(const Text& s);
  ResultLine& number(double v);
  ResultLine& number(float v);
  ResultLine& zone();
  ResultLine& join() { return *this; }  // the next item follows directly

  std::size_t column() const { return line_.size(); }  // 0-based
  Text str() const;                                    // the bytes with CR LF

  static constexpr std::size_t kZoneWidth = 14;

 private:
  ResultLine& numberText(bool negative, const Text& digits);
  Text line_;
  char mark_;
};

}  // namespace qel
