// Engine text (Windows-1252 bytes) to and from Qt's strings.
#include "view/qt_edge/windows_1252.h"

#include <gtest/gtest.h>

namespace qel::qt_edge {
namespace {

TEST(TextEdge, Windows1252RoundTrip) {
  const struct {
    Text cp1252;
    const char* utf8;
  } cases[] = {{"plain", "plain"},
               {"\xE9\xE8\xE0", "éèà"},
               {"\x80 \x92 \x96", "€ ’ –"},
               {"m\xB2", "m²"},
               {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(ToQt(c.cp1252), QString::fromUtf8(c.utf8));
    EXPECT_EQ(FromQt(QString::fromUtf8(c.utf8)), c.cp1252);
  }
  // A character the code page lacks becomes "?".
  EXPECT_EQ(FromQt(QString::fromUtf8("α")), "?");
}

}  // namespace
}  // namespace qel::qt_edge
