/*
 * Parses the option line into run options. ReadOptionLine normalises the cell text and then reads
 * each keyword in a fixed order. For each one, OptionTail finds where its word starts, and
 * ReadOptionValue takes its value and its numbers into one shared array. Those numbers are copied
 * out before the next keyword overwrites them. NonNumbers uses WordsRead to split each tail the
 * same way, collects any non-finite words, and reports them all in one box.
 */
#include "workbook/option_line.h"

#include <vector>

#include "calc_contract/calc_protocol.h"
#include "numerics/cell_tokens.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"

namespace qel {

namespace {

constexpr int kMaxListNumbers = 100;

const Text kNoticeTitle = "Option line";

// The words of a keyword's tail its numbers were read from (count of them,
// and for a list the word that ended it), as ReadOptionValue splits them.
std::vector<Text> WordsRead(const Text& keyword, const Text& tail, int count, bool isList) {
  std::vector<Text> words;
  // Uses the same presence test as ReadOptionValue, so an absent keyword, or one with no blank
  // after it, read no words.
  if (tail.empty() || UTrim(Left(tail, 2)) != UTrim(Left(keyword, 2))) return words;
  const std::size_t blank = InStr(tail, " ");
  if (blank == 0) return words;
  const Text values = Mid(tail, blank + 1);
  const std::size_t wanted = static_cast<std::size_t>(count) + (isList ? 1 : 0);
  Text word;
  // The pass runs one step past the end and treats the end as a separator, so the last word is
  // kept. For example, tail "Twall nan" with count 1 gives ["nan"].
  for (std::size_t i = 0; i <= values.size() && words.size() < wanted; ++i) {
    const char ch = i < values.size() ? values[i] : ' ';
    if (ch == ' ' || ch == kNbsp || ch == ';' || ch == ',') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += ch;
    }
  }
  return words;
}

// The words that are no numbers among those a keyword read ("Twall "nan"").
class NonNumbers {
 public:
  void check(const Text& name, const Text& keyword, const Text& tail, int count, bool isList) {
    for (const Text& w : WordsRead(keyword, tail, count, isList))
      if (IsNonFiniteWord(w)) found_.push_back(name + " \"" + w + "\"");
  }
  // One message for all of them.
  void report(UserPort& port, const Text& place) const {
    if (found_.empty()) return;
    Text list;
    for (const Text& f : found_) list += (list.empty() ? "" : ", ") + f;
    const bool one = found_.size() == 1;
    port.messageBox("The option line of \"" + place + "\" gives " + list +
                        (one ? ", which is not a number: it reads as 0" : ", which are not numbers: they read as 0"),
                    kNoticeTitle, MsgButtons::OK, MsgIcon::Exclamation);
  }

 private:
  std::vector<Text> found_;
};

}  // namespace

Text OptionTail(const Text& line, const Text& prefix) {
  const Text upper = UCase(line);
  const bool wholeT = prefix == "T ";
  const Text sought = UCase(prefix);
  for (std::size_t i = 0; i < upper.size(); ++i) {
    // Only the start of a word is tested: position 0 or the position right after a blank, and
    // never a blank itself.
    if (i > 0 && upper[i - 1] != ' ') continue;
    if (upper[i] == ' ') continue;
    // For "T" the word must end after the letter, so "Twall" never matches. Other prefixes match
    // any word that starts with them: "Ro" in "Silent rotation 0 90 5" returns "rotation 0 90 5",
    // cut from the line in its original case.
    const bool match = wholeT ? upper[i] == 'T' && (i + 1 == upper.size() || upper[i + 1] == ' ')
                              : upper.compare(i, sought.size(), sought) == 0;
    if (match) return line.substr(i);
  }
  return Text();
}

double ReadOptionValue(Env& env, const Text& keyword, const Text& tail, double defaultValue, int& count,
                       VbArray<Variant, 1>& OptionNumbers) {
  // A count of 0 marks a list, and the array is then sized for 100 numbers; otherwise it holds
  // exactly count. Slots 1..count are reset, so numbers that are not given read as 0.
  const bool isList = count == 0;
  OptionNumbers.redim(Bounds(0, isList ? kMaxListNumbers : count));
  for (int i = 1; i <= count; ++i) OptionNumbers(i) = 0.0;

  // When the tail does not start with the keyword's first two letters, the keyword is absent, and
  // count and the reset numbers stay as they are.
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
  // For example, a bare "Silent" (InStr gives 0, so there is no value text) gives 1, "Log 0" gives
  // 0, and "Twall 350" gives 350.
  double value = 1;
  if (Left(valueText, 1) == "0") value = 0;
  const double first = OptionNumbers(1).toDouble();
  if (first != 0) value = first;
  return value;
}

bool ReadOptionLine(Env& env, const Text& optionCellText, RunOptions& options, VbArray<Variant, 1>& OptionValues,
                    Text& OptionLineText, const Text& place) {
  // No-break spaces become blanks, so OptionTail also finds word starts that follow them.
  OptionLineText = Trim(Replace(optionCellText, Text(1, kNbsp), " "));
  const Text& line = OptionLineText;
  // An error value (what a sheet shows for a formula it could not
  // calculate) holds no keyword, so every option keeps its default.
  if (calc_contract::IsCalcErrorName(line))
    env.port.messageBox("The option line of \"" + place + "\" holds the error value " + line +
                            ": every option keeps its default",
                        kNoticeTitle, MsgButtons::OK, MsgIcon::Exclamation);
  NonNumbers nonNumbers;
  VbArray<Variant, 1> numbers;
  // The read calls share numbers, so each keyword's numbers must be copied out before the next
  // read overwrites them.
  int count = 0;
  // One keyword: its value, its numbers checked for words that are none.
  const auto read = [&](const Text& name, const Text& prefix, double defaultValue, int wanted) {
    count = wanted;
    const Text tail = OptionTail(line, prefix);
    const double value = ReadOptionValue(env, name, tail, defaultValue, count, numbers);
    nonNumbers.check(Trim(name), name, tail, count, wanted == 0);
    return value;
  };

  read("T ", "T ", 0, 3);
  // An OptionValues that is already dimensioned keeps its bounds.
  if (!OptionValues.dimensioned()) OptionValues.redim(Bounds(0, 3));
  for (int i = 1; i <= 3; ++i) OptionValues(i) = numbers(i);
  OptionValues(0) = 2;

  // The default of -1 marks an absent Rotation, which leaves the range at 0 to 360 in steps of 10.
  const double rotation = read("Rotation", "Ro", -1, 3);
  options.AutoRotStart = 0;
  options.AutoRotEnd = 360;
  options.AutoRotStep = 10;
  if (rotation != -1) {
    options.AutoRotStart = numbers(1).toDouble();
    options.AutoRotEnd = numbers(2).toDouble();
    options.AutoRotStep = numbers(3).toDouble();
  }

  options.NotHidden = read("NotHidden", "No", 0, 1);
  options.Twall = read("Twall", "Tw", 300, 1);

  read("Table", "Ta", 0, 0);
  // Here count is the number of list entries read, or 0 when Table is absent, and TableList(0)
  // keeps it.
  for (int i = 1; i <= count; ++i) options.TableList(i) = static_cast<Single>(numbers(i).toDouble());
  options.TableList(0) = static_cast<Single>(count);

  options.LogScale = read("Log", "Lo", 0, 1);
  options.Recto = read("Recto", "Re", 0, 1);
  options.Spectrum = read("Spectrum", "Sp", -1, 1);
  options.Silent = read("Silent", "Si", 0, 1);
  const double haccuracy = read("Haccuracy", "Ha", 0, 1);
  options.MomentWC = read("MomentWC", "Mo", 0, 1);
  nonNumbers.report(env.port, place);

  if (options.Spectrum == 1) {
    const MsgAnswer answer =
        env.port.messageBox("Warning for special case:  Spectrum computations only Do you want to continue?",
                            "Warning for special case", MsgButtons::OKCancel, MsgIcon::None);
    // Cancelling returns before options.Physics is set, so it keeps its earlier value.
    if (answer == MsgAnswer::Cancel) return false;
  }

  // Only Haccuracy 1 selects the precise constants; any other value gives default-constructed
  // ones.
  options.Physics = haccuracy == 1 ? PhysicalConstants::Precise() : PhysicalConstants{};
  return true;
}

}  // namespace qel
