#pragma once
// The program's command line: its words and the launch mode the first word
// decides.
#include <vector>

#include "numerics/vb_types.h"

namespace qel {

// What the start-up keeps of its command line.
struct AppStartRec {
  Integer FileArgFlag = 0;  // 1: launch mode (a first word of 8 characters or more)
  Text CommandLine;         // the command line as read at start
};

// The words of a command line: split at commas, or at blanks when the text
// holds no comma that separates two parts; each word trimmed, empty ones
// dropped. lastIndex receives the index of the last word (-1 when none was
// kept, 0 for an empty text).
std::vector<Text> SplitCommandArgs(const Text& commandLine, Long& lastIndex);

// Fills AppStart and FirstArg from the program's command line.
void ReadCommandLine(const Text& programCommandLine, AppStartRec& AppStart, Text& FirstArg);

}  // namespace qel
