// The settings file's text read and written: sections, escapes, quotes,
// lists and comments as the file has always held them, and every value
// written read back whole. No Qt.
#include "numerics/settings_ini.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qel {
namespace {

using std::string_literals::operator""s;

TEST(SettingsIni, ReadsTheFilesForms) {
  const struct {
    const char* what;
    std::string text;
    const char* key;
    std::optional<std::string> value;  // none: no value under the key
  } cases[] = {
      {"plain", "[Use]\nKey=value\n", "Use/Key", "value"},
      {"CR LF, blanks around", "[Use]\r\n  Key  =  spaced out  \r\n", "Use/Key", "spaced out"},
      {"no line end at the end", "[Use]\nKey=last", "Use/Key", "last"},
      {"empty", "[Use]\nKey=\n", "Use/Key", ""},
      {"quoted", "[Use]\nKey=\"a, b; c = d\"\n", "Use/Key", "a, b; c = d"},
      {"quoted blanks kept", "[Use]\nKey=\" x \"\n", "Use/Key", " x "},
      {"items joined", "[Use]\nKey=a, b ,c\n", "Use/Key", "a,b,c"},
      {"comment after", "[Use]\n; a note\nKey=v ; a note\n", "Use/Key", "v"},
      {"escapes", "[Use]\nKey=t\\tn\\nq\\\"b\\\\\n", "Use/Key", "t\tn\nq\"b\\"},
      {"hex escapes", "[Use]\nKey=\\x1\\x32\\xe9\n", "Use/Key", "\x01" "2\xC3\xA9"},
      {"continued line", "[Use]\nKey=a\\\nb\n", "Use/Key", "ab"},
      {"UTF-8", "[Use]\nKey=caf\xC3\xA9\n", "Use/Key", "caf\xC3\xA9"},
      {"a doubled @", "[Use]\nKey=@@at\n", "Use/Key", "@at"},
      {"no value", "[Use]\nKey=@Invalid()\n", "Use/Key", std::nullopt},
      {"escaped key", "[Use]\nSet01%2C00=1\n", "Use/Set01,00", "1"},
      {"key of 16 bits", "[Use]\nK%U00E9%U20AC=1\n", "Use/K\xC3\xA9\xE2\x82\xAC", "1"},
      {"key under a key", "[Toolbar]\nLayout\\User=top\n", "Toolbar/Layout/User", "top"},
      {"General", "[General]\nKey=top\n", "Key", "top"},
      {"a section named General", "[%General]\nKey=v\n", "General/Key", "v"},
      {"the last of two", "[Use]\nKey=first\nKey=second\n", "Use/Key", "second"},
      {"a line without =", "[Use]\nKey\nOther=1\n", "Use/Key", std::nullopt},
      {"no key", "[Use]\n=v\n", "Use/", std::nullopt},
      {"a NUL", "[Use]\nKey=a\\0b\n", "Use/Key", "a\0b"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const IniValues values = ParseIni(c.text);
    const std::string* found = values.find(c.key);
    if (!c.value) {
      EXPECT_EQ(found, nullptr) << *found;
      continue;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, *c.value);
  }
}

TEST(SettingsIni, WritesSectionsInOrderAndEscapesWhatTheReadingUndoes) {
  IniValues values;
  values.set("Use/Key", "value");
  values.set("UseQel/List", "a,b");
  values.set("Use/Set01,00", " lead");
  values.set("Use/Key", "again");
  EXPECT_EQ(IniText(values), "[Use]\nKey=again\nSet01%2C00=\" lead\"\n\n[UseQel]\nList=\"a,b\"\n");

  const std::vector<std::string> written = {
      "",        "plain",         " lead",  "trail ",          "a, b; c = d", "@at",      "@@two",
      "q\"b\\",  "t\tn\nr\rv\v",  "\x01" "2f", "a\0" "1"s,  "caf\xC3\xA9",  "=", "x,",
      "1,5",     "@Invalid()",    ";",      "\x7F\xE2\x82\xAC",
  };
  IniValues all;
  for (std::size_t k = 0; k < written.size(); ++k) all.set("Use/Key" + std::to_string(k), written[k]);
  all.set("Use/K\xC3\xA9y/Sub", "key");
  all.set("General/Key", "named General");
  all.set("Top", "no section");
  const IniValues read = ParseIni(IniText(all));
  ASSERT_EQ(read.entries().size(), all.entries().size());
  for (const auto& [key, value] : all.entries()) {
    SCOPED_TRACE(key);
    const std::string* back = read.find(key);
    ASSERT_NE(back, nullptr) << IniText(all);
    EXPECT_EQ(*back, value);
  }
}

}  // namespace
}  // namespace qel
