#include "workbook/option_line.h"

#include "numerics/cell_tokens.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"

namespace qel {

namespace {

constexpr int kMaxListNumbers = 100;

}  // namespace

Text OptionTail(const Text& line, const Text& prefix) {
  const Text upper = UCase(line);
  const bool wholeT = prefix == "T ";
  const Text sought = UCase(prefix);
  for (std::size_t i = 0; i < upper.size(); ++i) {
    if (i > 0 && upper[i - 1] != ' ') continue;
    if (upper[i] == ' ') continue;
    const bool match = wholeT ? upper[i] == 'T' && (i + 1 == upper.size() || upper[i + 1] == ' ')
                              : upper.compare(i, sought.size(), sought) == 0;
    if (match) return line.substr(i);
  }
  return Text();
}

double ReadOptionValue(Env& env, const Text& keyword, const Text& tail, double defaultValue, int& count,
                       VbArray<Variant, 1>& OptionNumbers) {
  const bool isList = count == 0;
  OptionNumbers.redim(Bounds(0, isList ? kMaxListNumbers : count));
  for (int i = 1; i <= count; ++i) OptionNumbers(i) = 0.0;

  if (tail.empty() || UTrim(Left(tail, 2)) != UTrim(Left(keyword, 2))) return defaultValue;

  const std::size_t blank = InStr(tail, " ");
  const Text valueText = blank > 0 ? Trim(Mid(tail, blank + 1)) : Text();
  if (blank > 0) {
    Text rest = valueText;
    try {
      SplitNumbers(env, rest, OptionNumbers, count, 1, 1);
    } catch (const VbError& e) {
      // A list of more than 100 numbers: the first 100 are taken.
      if (!isList || !IsSubscriptError(e)) throw;
      count = kMaxListNumbers;
    }
  }
  double value = 1;
  if (Left(valueText, 1) == "0") value = 0;
  const double first = OptionNumbers(1).toDouble();
  if (first != 0) value = first;
  return value;
}

bool ReadOptionLine(Env& env, const Text& optionCellText, RunOptions& options, VbArray<Variant, 1>& OptionValues,
                    Text& OptionLineText) {
  OptionLineText = Trim(Replace(optionCellText, Text(1, kNbsp), " "));
  const Text& line = OptionLineText;
  VbArray<Variant, 1> numbers;
  int count = 0;

  count = 3;
  ReadOptionValue(env, "T ", OptionTail(line, "T "), 0, count, numbers);
  if (!OptionValues.dimensioned()) OptionValues.redim(Bounds(0, 3));
  for (int i = 1; i <= 3; ++i) OptionValues(i) = numbers(i);
  OptionValues(0) = 2;

  count = 3;
  const double rotation = ReadOptionValue(env, "Rotation", OptionTail(line, "Ro"), -1, count, numbers);
  options.AutoRotStart = 0;
  options.AutoRotEnd = 360;
  options.AutoRotStep = 10;
  if (rotation != -1) {
    options.AutoRotStart = numbers(1).toDouble();
    options.AutoRotEnd = numbers(2).toDouble();
    options.AutoRotStep = numbers(3).toDouble();
  }

  count = 1;
  options.NotHidden = ReadOptionValue(env, "NotHidden", OptionTail(line, "No"), 0, count, numbers);
  count = 1;
  options.Twall = ReadOptionValue(env, "Twall", OptionTail(line, "Tw"), 300, count, numbers);

  count = 0;
  ReadOptionValue(env, "Table", OptionTail(line, "Ta"), 0, count, numbers);
  for (int i = 1; i <= count; ++i) options.TableList(i) = static_cast<Single>(numbers(i).toDouble());
  options.TableList(0) = static_cast<Single>(count);

  count = 1;
  options.LogScale = ReadOptionValue(env, "Log", OptionTail(line, "Lo"), 0, count, numbers);
  count = 1;
  options.Recto = ReadOptionValue(env, "Recto", OptionTail(line, "Re"), 0, count, numbers);
  count = 1;
  options.Spectrum = ReadOptionValue(env, "Spectrum", OptionTail(line, "Sp"), -1, count, numbers);
  count = 1;
  options.Silent = ReadOptionValue(env, "Silent", OptionTail(line, "Si"), 0, count, numbers);
  count = 1;
  const double haccuracy = ReadOptionValue(env, "Haccuracy", OptionTail(line, "Ha"), 0, count, numbers);
  count = 1;
  options.MomentWC = ReadOptionValue(env, "MomentWC", OptionTail(line, "Mo"), 0, count, numbers);

  if (options.Spectrum == 1) {
    const MsgAnswer answer =
        env.port.messageBox("Warning for special case:  Spectrum computations only Do you want to continue?",
                            "Warning for special case", MsgButtons::OKCancel, MsgIcon::None);
    if (answer == MsgAnswer::Cancel) return false;
  }

  options.Physics = haccuracy == 1 ? PhysicalConstants::Precise() : PhysicalConstants{};
  return true;
}

}  // namespace qel
