#include "numerics/vb_text.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(VbText, TrimCaseAndPositions) {
  EXPECT_EQ(UTrim(" rect "), "RECT");
  EXPECT_EQ(UCase(ToCp1252("données ÿ")), ToCp1252("DONNÉES Ÿ"));
  EXPECT_EQ(Trim(Text("\xA0 a ")), "\xA0 a");  // only blanks are trimmed
  EXPECT_EQ(InStr("abcabc", "c"), 3u);
  EXPECT_EQ(InStr("abcabc", "c", 4), 6u);
  EXPECT_EQ(InStr("abc", "x"), 0u);
  EXPECT_EQ(InStrRev("abcabc", "b"), 5u);
  EXPECT_EQ(Mid("abcdef", 3, 2), "cd");
  EXPECT_EQ(Mid("abc", 5), "");
  EXPECT_EQ(Right("abc", 5), "abc");
  EXPECT_EQ(Replace("a,b,,c", ",", " "), "a b  c");
}

TEST(VbText, Cp1252RoundTrip) {
  const std::string utf8 = "Area (m²) €5 — é";
  Text bytes = ToCp1252(utf8);
  EXPECT_EQ(bytes, Text("Area (m\xB2) \x80" "5 \x97 \xE9"));
  EXPECT_EQ(FromCp1252(bytes), utf8);
  EXPECT_EQ(ToCp1252("日"), "?");
}

}  // namespace
}  // namespace qel
