/*
 * Splits a command line into trimmed words and records the start-up state they decide.
 */
#include "app/command_line.h"

#include "numerics/vb_text.h"

namespace qel {

namespace {

std::vector<Text> SplitAt(const Text& s, char separator) {
  std::vector<Text> parts;
  Text::size_type from = 0;
  for (;;) {
    const Text::size_type at = s.find(separator, from);
    parts.push_back(s.substr(from, at == Text::npos ? Text::npos : at - from));
    if (at == Text::npos) return parts;
    from = at + 1;
  }
}

}  // namespace

std::vector<Text> SplitCommandArgs(const Text& commandLine, Long& lastIndex) {
  std::vector<Text> words;
  const Text s = Trim(commandLine);
  if (s.empty()) {
    lastIndex = 0;
    return words;
  }
  std::vector<Text> parts = SplitAt(s, ',');
  // Blanks are tried only when no comma split the text: "a b" gives one comma part but two blank
  // parts, so the blank parts win.
  if (parts.size() == 1) {
    std::vector<Text> blanks = SplitAt(s, ' ');
    if (blanks.size() > parts.size()) parts = std::move(blanks);
  }
  for (const Text& part : parts) {
    Text word = Trim(part);
    if (!word.empty()) words.push_back(std::move(word));
  }
  // ", ," is not empty, yet all three of its parts trim to nothing, so no word is kept and
  // lastIndex is -1.
  lastIndex = static_cast<Long>(words.size()) - 1;
  return words;
}

void ReadCommandLine(const Text& programCommandLine, AppStartRec& AppStart, Text& FirstArg) {
  FirstArg.clear();
  AppStart.CommandLine = programCommandLine;
  Long last = 0;
  const std::vector<Text> words = SplitCommandArgs(AppStart.CommandLine, last);
  if (!words.empty()) FirstArg = words[0];
  // The mode rests on length alone: "report.ods" (10) gives 1, "a.ods" (5) gives 0.
  AppStart.FileArgFlag = FirstArg.size() >= 8 ? 1 : 0;
}

}  // namespace qel
