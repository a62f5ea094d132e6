#pragma once
// Numbers written through a picture such as "##0.0E+00", "#0.##", "000" or
// " 0. ; -0. ": the formatting language of result files, messages and keys.
//
//   0      a digit, always written
//   #      a digit written only when significant; trailing zeros of the
//          fraction are dropped at "#" places
//   .      the decimal mark (the first "." only), written even with no
//          digit after it
//   E+00   exponent: "E+" writes its sign always, "E-" only when negative;
//          each "0" forces a digit, "#" places write only the digits needed
//          (an exponent of 0 still writes one: "E+0")
//   ;      the picture for positive values, then the one for negative values
//          (written without a sign of their own)
// Every other character (blanks, "-", letters, the digits 1 to 9, a unit
// text after the number) is copied as it stands. All integer digits are
// written even when the picture has fewer places; with an exponent, a
// mantissa of k integer places gets exactly k integer digits. An empty
// picture writes the general form of the value. A Single (isSingle) is
// written from its own 7 significant digits, a Double from 15; a value beyond
// the Single range given as a Single raises the overflow error.
#include <cstdint>
#include <string_view>
#include <vector>

#include "numerics/user_port.h"
#include "numerics/vb_types.h"

namespace qel {

// A picture read once, for the many values of a table: the same text as
// FormatPicture with that picture gives. Parsing dominated the cost of
// writing one number.
class NumberPicture {
 public:
  explicit NumberPicture(const Text& picture);

  // v written through the picture, appended to out (out unchanged on error).
  void append(Text& out, double v, std::string_view decimalMark, bool isSingle = false) const;
  Text format(double v, std::string_view decimalMark, bool isSingle = false) const;

 private:
  enum class Role : std::uint8_t { Literal, IntPlace, FracPlace, Point, ExpMark, ExpPlace };
  struct Token {
    Role role;
    char c;             // the picture character (for an exponent mark: 'E' or 'e')
    bool plus = false;  // exponent mark "E+" rather than "E-"
  };
  struct Section {
    std::vector<Token> tokens;
    int intPlaces = 0, fracPlaces = 0, expZeros = 0;
    bool hasExp = false;
  };
  static Section Parse(std::string_view pic);
  static void AppendSection(Text& out, double a, const Section& s, std::string_view mark, bool isSingle);
  void appendValue(Text& out, double v, std::string_view decimalMark, bool isSingle) const;

  bool empty_;
  Section positive_;
  Section negative_;
  bool hasNegative_ = false;
};

Text FormatPicture(double v, const Text& picture, const Text& decimalMark, bool isSingle = false);

// The same with the user locale's decimal mark.
Text FormatPicture(UserPort& port, double v, const Text& picture, bool isSingle = false);

// The user locale's decimal mark ("." when the locale gives none).
Text LocaleDecimalMark(UserPort& port);

}  // namespace qel
