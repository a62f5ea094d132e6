#include "numerics/settings_ini.h"

#include <cstdint>
#include <optional>

#include "numerics/utf8.h"

namespace qel {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A code point an escape gave: one that UTF-8 cannot hold (a UTF-16 half,
// beyond U+10FFFF) reads as U+FFFD, as Qt's reading makes it.
void AppendCodePoint(std::string& out, std::uint32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  AppendUtf8(out, static_cast<char32_t>(cp));
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

constexpr char kHex[] = "0123456789ABCDEF";

// Letters, digits, '_', '-' and '.' as they are; '/' as '\' between two
// characters (Qt's form of a key under a key) and as %2F at either end,
// where a '\' would take the '=' or ']' after it along; any other
// character as %XX (up to U+00FF) or %UXXXX (each UTF-16 unit). A byte
// that begins no well-formed character is written as it is: the reading
// keeps such bytes, so the key reads back the same.
void AppendEscapedKey(std::string& out, std::string_view key) {
  const auto unit = [&out](std::uint32_t u) {
    out += "%U";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[u >> shift & 0xF];
  };
  for (std::size_t i = 0; i < key.size();) {
    const Utf8Character c = Utf8CharacterAt(key, i);
    const bool atAnEnd = i == 0 || i + c.bytes == key.size();
    i += c.bytes;
    const std::uint32_t cp = c.code;
    const bool plain = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9') ||
                       cp == '_' || cp == '-' || cp == '.';
    if (!c.wellFormed) {
      out += static_cast<char>(cp);
    } else if (cp == '/' && !atAnEnd) {
      out += '\\';
    } else if (plain) {
      out += static_cast<char>(cp);
    } else if (cp <= 0xFF) {
      out += '%';
      out += kHex[cp >> 4];
      out += kHex[cp & 0xF];
    } else if (cp <= 0xFFFF) {
      unit(cp);
    } else {
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
}

std::string UnescapedKey(std::string_view s) {
  std::string out;
  std::uint32_t high = 0;  // a UTF-16 high half waiting for its low one
  const auto put = [&](std::uint32_t u) {
    if (high != 0 && u >= 0xDC00 && u <= 0xDFFF) {
      AppendCodePoint(out, 0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
      high = 0;
      return;
    }
    if (high != 0) AppendCodePoint(out, 0xFFFD);
    high = 0;
    if (u >= 0xD800 && u <= 0xDBFF) {
      high = u;
      return;
    }
    AppendCodePoint(out, u);
  };
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '\\') {
      put('/');
      ++i;
      continue;
    }
    const std::size_t first = i + 1 < s.size() && s[i + 1] == 'U' ? i + 2 : i + 1;
    const std::size_t digits = first == i + 2 ? 4 : 2;
    std::uint32_t u = 0;
    bool escaped = s[i] == '%' && first + digits <= s.size();
    for (std::size_t k = 0; escaped && k < digits; ++k) {
      const int h = HexValue(s[first + k]);
      escaped = h >= 0;
      u = u << 4 | static_cast<std::uint32_t>(h < 0 ? 0 : h);
    }
    if (escaped) {
      put(u);
      i = first + digits;
      continue;
    }
    if (high != 0) AppendCodePoint(out, 0xFFFD);
    high = 0;
    out += s[i++];
  }
  if (high != 0) AppendCodePoint(out, 0xFFFD);
  return out;
}

// A value's text: quoted runs, backslash escapes, blanks around it dropped
// unless quoted, items separated by unquoted commas joined by commas. A
// value saved as "@@..." began with one '@'; "@Invalid()" stands for no
// value.
std::optional<std::string> UnescapedValue(std::string_view s) {
  std::string out;
  std::size_t i = 0;
  bool inQuotes = false, itemQuoted = false, list = false;
  std::size_t keep = 0;  // blanks before this are the item's own
  const auto skipBlanks = [&] {
    while (i < s.size() && IsBlank(s[i])) ++i;
    keep = out.size();
  };
  const auto chop = [&] {
    if (itemQuoted) return;
    while (out.size() > keep && IsBlank(out.back())) out.pop_back();
  };
  skipBlanks();
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\\') {
      if (++i >= s.size()) break;
      const char e = s[i++];
      // Each escape letter followed by what it stands for.
      const char* const simple = "a\ab\bf\fn\nr\rt\tv\v\"\"?\?''\\\\";
      std::size_t k = 0;
      while (simple[k] != '\0' && simple[k] != e) k += 2;
      if (simple[k] != '\0') {
        out += simple[k + 1];
      } else if (e == 'x' || (e >= '0' && e <= '7')) {
        const int base = e == 'x' ? 16 : 8;
        std::uint32_t v = e == 'x' ? 0 : static_cast<std::uint32_t>(e - '0');
        bool any = e != 'x';
        for (int d; i < s.size() && (d = HexValue(s[i])) >= 0 && d < base; ++i) {
          v = v * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
          if (v > 0x10FFFF) v = 0x110000;
          any = true;
        }
        if (any) AppendCodePoint(out, v);
      } else if (IsLineEnd(e)) {
        if (i < s.size() && IsLineEnd(s[i]) && s[i] != e) ++i;
      }
      keep = out.size();
      continue;
    }
    if (c == '"') {
      ++i;
      itemQuoted = true;
      inQuotes = !inQuotes;
      if (!inQuotes) skipBlanks();
      continue;
    }
    if (c == ',' && !inQuotes) {
      chop();
      out += ',';
      list = true;
      itemQuoted = false;
      ++i;
      skipBlanks();
      continue;
    }
    out += c;
    ++i;
  }
  chop();
  if (!list && out == "@Invalid()") return std::nullopt;
  if (!list && out.rfind("@@", 0) == 0) out.erase(0, 1);
  return out;
}

// Control characters escaped (a hex digit right after a numeric escape
// escaped too, so that it is not read as part of it), quotes and
// backslashes escaped, the whole quoted when it holds ';', ',' or '=' or
// begins or ends with a blank; a leading '@' doubled.
void AppendEscapedValue(std::string& out, std::string_view value) {
  const std::size_t start = out.size();
  bool needsQuotes = false, escapeNextIfDigit = false;
  const auto hex = [&out](unsigned char ch) {
    out += "\\x";
    if (ch >= 16) out += "0123456789abcdef"[ch >> 4];
    out += "0123456789abcdef"[ch & 0xF];
  };
  if (!value.empty() && value.front() == '@') out += '@';
  for (const char c : value) {
    const auto ch = static_cast<unsigned char>(c);
    if (c == ';' || c == ',' || c == '=') needsQuotes = true;
    if (escapeNextIfDigit && HexValue(c) >= 0) {
      hex(ch);
      continue;
    }
    escapeNextIfDigit = false;
    switch (c) {
      case '\0':
        out += "\\0";
        escapeNextIfDigit = true;
        break;
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\v': out += "\\v"; break;
      case '"':
      case '\\':
        out += '\\';
        out += c;
        break;
      default:
        if (ch <= 0x1F) {
          hex(ch);
          escapeNextIfDigit = true;
        } else {
          out += c;
        }
    }
  }
  if (needsQuotes || (out.size() > start && (out[start] == ' ' || out.back() == ' '))) {
    out.insert(start, 1, '"');
    out += '"';
  }
}

// The part of a key before its first '/' is its section; keys without one
// belong to "General", and so do those whose first '/' leaves an empty
// section or an empty key: written whole there, they read back whole.
std::pair<std::string_view, std::string_view> SplitKey(std::string_view key) {
  const std::size_t slash = key.find('/');
  if (slash == kNone || slash == 0 || slash + 1 == key.size()) return {std::string_view(), key};
  return {key.substr(0, slash), key.substr(slash + 1)};
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if ((a[k] | 0x20) != (b[k] | 0x20)) return false;
  return true;
}

}  // namespace

const std::string* IniValues::find(const std::string& key) const {
  const auto it = at_.find(key);
  return it == at_.end() ? nullptr : &entries_[it->second].second;
}

void IniValues::set(const std::string& key, std::string value) {
  const auto [it, added] = at_.try_emplace(key, entries_.size());
  if (added) {
    entries_.emplace_back(key, std::move(value));
  } else {
    entries_[it->second].second = std::move(value);
  }
}

IniValues ParseIni(std::string_view text) {
  IniValues values;
  std::string section;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    while (i < n && (IsBlank(text[i]) || IsLineEnd(text[i]))) ++i;
    if (i >= n) break;
    // The line runs to its end or to a ';' outside quotes (a comment to
    // the end); a backslash takes the byte after it along, a line end too.
    const std::size_t start = i;
    std::size_t equals = kNone;
    bool quoted = false;
    while (i < n && !IsLineEnd(text[i]) && (quoted || text[i] != ';')) {
      if (text[i] == '\\') {
        if (++i < n && IsLineEnd(text[i]) && i + 1 < n && IsLineEnd(text[i + 1]) && text[i + 1] != text[i]) ++i;
      } else if (text[i] == '"') {
        quoted = !quoted;
      } else if (text[i] == '=' && !quoted && equals == kNone) {
        equals = i;
      }
      if (i < n) ++i;
    }
    const std::string_view line = text.substr(start, i - start);
    while (i < n && !IsLineEnd(text[i])) ++i;
    if (line.empty()) continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      const std::string_view name = Trimmed(line.substr(1, close == kNone ? kNone : close - 1));
      if (EqualsNoCase(name, "general")) {
        section.clear();
      } else if (EqualsNoCase(name, "%general")) {
        section = "General";
      } else {
        section = UnescapedKey(name);
      }
      continue;
    }
    if (equals == kNone) continue;
    const std::string key = UnescapedKey(Trimmed(text.substr(start, equals - start)));
    if (key.empty()) continue;
    std::optional<std::string> value = UnescapedValue(text.substr(equals + 1, start + line.size() - equals - 1));
    if (!value) continue;
    values.set(section.empty() ? key : section + "/" + key, std::move(*value));
  }
  return values;
}

std::string IniText(const IniValues& values) {
  std::vector<std::string_view> sections;
  std::map<std::string_view, std::vector<std::size_t>> keysOf;
  const auto& entries = values.entries();
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const std::string_view section = SplitKey(entries[k].first).first;
    auto& keys = keysOf[section];
    if (keys.empty()) sections.push_back(section);
    keys.push_back(k);
  }
  std::string text;
  for (const std::string_view section : sections) {
    if (!text.empty()) text += '\n';
    if (section.empty()) {
      text += "[General]";
    } else if (section == "General") {
      text += "[%General]";
    } else if (EqualsNoCase(section, "general")) {
      // Any other case of the name reads as the top: its first letter
      // escaped, it reads as itself.
      text += '[';
      text += section.front() == 'g' ? "%67" : "%47";
      AppendEscapedKey(text, section.substr(1));
      text += ']';
    } else {
      text += '[';
      AppendEscapedKey(text, section);
      text += ']';
    }
    text += '\n';
    for (const std::size_t k : keysOf[section]) {
      AppendEscapedKey(text, SplitKey(entries[k].first).second);
      text += '=';
      AppendEscapedValue(text, entries[k].second);
      text += '\n';
    }
  }
  return text;
}

}  // namespace qel
