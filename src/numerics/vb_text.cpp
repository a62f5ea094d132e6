#include "numerics/vb_text.h"

#include <array>
#include <cstdint>

namespace qel {

const char* const kCrLf = "\r\n";

Text LTrim(const Text& s) {
  std::size_t b = s.find_first_not_of(' ');
  return b == Text::npos ? Text() : s.substr(b);
}

Text RTrim(const Text& s) {
  std::size_t e = s.find_last_not_of(' ');
  return e == Text::npos ? Text() : s.substr(0, e + 1);
}

Text Trim(const Text& s) { return LTrim(RTrim(s)); }

namespace {
unsigned char UpperByte(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
  }
}
unsigned char LowerByte(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}
}  // namespace

Text UCase(const Text& s) {
  Text r(s);
  for (char& c : r) c = static_cast<char>(UpperByte(static_cast<unsigned char>(c)));
  return r;
}

Text LCase(const Text& s) {
  Text r(s);
  for (char& c : r) c = static_cast<char>(LowerByte(static_cast<unsigned char>(c)));
  return r;
}

Text UTrim(const Text& s) { return UCase(Trim(s)); }

std::size_t InStr(const Text& s, const Text& find, std::size_t start) {
  if (start == 0) start = 1;
  if (start > s.size() + 1) return 0;
  if (find.empty()) return start;
  std::size_t p = s.find(find, start - 1);
  return p == Text::npos ? 0 : p + 1;
}

std::size_t InStrRev(const Text& s, const Text& find) {
  if (find.empty()) return s.size();
  std::size_t p = s.rfind(find);
  return p == Text::npos ? 0 : p + 1;
}

Text Mid(const Text& s, std::size_t start, std::size_t count) {
  if (start == 0) start = 1;
  if (start > s.size()) return Text();
  return s.substr(start - 1, count);
}

Text Left(const Text& s, std::size_t count) { return s.substr(0, count); }

Text Right(const Text& s, std::size_t count) { return count >= s.size() ? s : s.substr(s.size() - count); }

Text Replace(const Text& s, const Text& find, const Text& with) {
  if (find.empty()) return s;
  Text r;
  std::size_t pos = 0;
  for (;;) {
    std::size_t p = s.find(find, pos);
    if (p == Text::npos) break;
    r.append(s, pos, p - pos);
    r += with;
    pos = p + find.size();
  }
  r.append(s, pos, Text::npos);
  return r;
}

Text Space(std::size_t n) { return Text(n, ' '); }

namespace {
// Characters of bytes 0x80..0x9F; 0 where the code page has none.
constexpr std::array<std::uint16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string FromCp1252(const Text& s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    std::uint32_t cp = c;
    if (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] != 0) cp = kHigh[c - 0x80];
    AppendUtf8(out, cp);
  }
  return out;
}

Text ToCp1252(const std::string& utf8) {
  Text out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    std::uint32_t cp;
    std::size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      out += '?';
      ++i;
      continue;
    }
    if (i + len > utf8.size()) {
      out += '?';
      break;
    }
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += len;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
      continue;
    }
    char mapped = '?';
    for (std::size_t k = 0; k < kHigh.size(); ++k)
      if (kHigh[k] == cp) mapped = static_cast<char>(0x80 + k);
    if (cp >= 0x80 && cp <= 0x9F && kHigh[cp - 0x80] == 0) mapped = static_cast<char>(cp);
    out += mapped;
  }
  return out;
}

}  // namespace qel
