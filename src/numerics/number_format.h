#pragma once
// Numbers as the result files and messages show them: significant digits,
// fixed or in steps of three in the exponent, with the workbook's decimal
// mark; and file-name cleaning.
#include <cstddef>
#include <limits>
#include <vector>

#include "numerics/library_state.h"
#include "numerics/number_picture.h"
#include "numerics/variant.h"
#include "numerics/vb_types.h"

namespace qel {

// v rounded to n + 1 significant digits, with one blank before and after
// (" 123.5 ", " -123.5 ", " 12.35E+06 "). The decimal mark is the user
// locale's when the workbook writes decimal commas, else a point.
Text FormatSig(Env& env, double v, double n);
Text FormatSigR4(Env& env, Single v, Single n);
Text FormatSigVar(Env& env, const Variant& v, const Variant& n);

// FormatSig for the many numbers of a result file: the decimal mark and the
// workbook convention taken once, each picture parsed once and kept. It
// keeps what it parsed, so each thread needs its own copy.
class SigFormat {
 public:
  // localeMark: the user locale's decimal mark ("." when empty);
  // excelDecimalComma as the library state holds it.
  SigFormat(const Text& localeMark, Integer excelDecimalComma);
  explicit SigFormat(Env& env);

  // FormatSig(env, v, n), appended to out.
  void append(Text& out, double v, double n);
  Text operator()(double v, double n);

 private:
  // A picture "#..#0.#..#" with `before` and `after` places, with or
  // without "E+00"; the zero's own picture apart.
  enum class Shape { Plain, Exponent, Zero };
  struct Entry {
    Shape shape;
    std::size_t before, after;
    NumberPicture picture;
  };
  const NumberPicture& picture(Shape shape, std::size_t before, std::size_t after);

  Text mark_;
  std::vector<Entry> pictures_;
  double unitPower_ = std::numeric_limits<double>::quiet_NaN();  // the last power of ten taken, and its value
  double unit_ = 0;
};

// s without "\", "/", ":", "@" or "|", fit for a file name.
Text CleanName(const Text& s);

}  // namespace qel
