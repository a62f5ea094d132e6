// The command line's words and the launch mode its first word decides.
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace qel {
namespace {

// Commas split the line when it has any, so "a b,c" keeps "a b" whole; otherwise blanks split it.
// The last index is one less than the word count, yet a blank line gives 0 while commas alone give
// -1.
TEST(SplitCommandArgs, WordsAndLastIndex) {
  const struct {
    const char* line;
    std::vector<Text> words;
    Long last;
  } cases[] = {
      {"", {}, 0},
      {"   ", {}, 0},
      {" , ,, ", {}, -1},
      {"abc,defghijkl", {"abc", "defghijkl"}, 1},
      {",defghijkl", {"defghijkl"}, 0},
      {"ab defghijkl", {"ab", "defghijkl"}, 1},
      {"a b,c", {"a b", "c"}, 1},
      {"  one   two  ", {"one", "two"}, 1},
      {"single", {"single"}, 0},
      {" x , y ", {"x", "y"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Starting at 99 shows that every case writes the last index.
    Long last = 99;
    EXPECT_EQ(SplitCommandArgs(c.line, last), c.words);
    EXPECT_EQ(last, c.last);
  }
}

// FileArgFlag turns 1 only when the first word has eight or more characters: "abcdefgh" gives 1,
// "abcdefg" gives 0.
TEST(ReadCommandLine, FirstWordOfEightCharactersOrMoreSetsLaunchMode) {
  const struct {
    const char* line;
    const char* first;
    Integer flag;
  } cases[] = {
      {"", "", 0},
      {" , , ", "", 0},
      {"abcdefgh", "abcdefgh", 1},
      {"abcdefg", "abcdefg", 0},
      {"abc,defghijkl", "abc", 0},
      {",defghijkl", "defghijkl", 1},
      {"ab defghijkl", "ab", 0},
      {"ab cd,efg", "ab cd", 0},
      {"/home/user/show.txt other", "/home/user/show.txt", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    AppStartRec start;
    // A non-empty start shows that an empty line still clears the first word.
    Text first = "left over";
    ReadCommandLine(c.line, start, first);
    EXPECT_EQ(start.CommandLine, c.line);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(start.FileArgFlag, c.flag);
  }
}

}  // namespace
}  // namespace qel
