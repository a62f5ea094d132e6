/*
 * Implements the engine's text helpers over one-byte Windows-1252 strings: blank trimming,
 * byte-wise case mapping, 1-based searching and slicing, replacement, and conversion to and from
 * UTF-8. UCase and LCase send each byte through UpperByte or LowerByte, and UTrim chains RTrim,
 * LTrim and UCase. Both conversions share the kHigh table of the 0x80..0x9F characters. ToCp1252
 * finds the first non-ASCII byte with AsciiRunEnd and hands the rest to ConvertedFrom, which
 * decodes one character at a time with Utf8CharacterAt.
 */
#include "numerics/vb_text.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "numerics/utf8.h"

namespace qel {

const char* const kCrLf = "\r\n";

Text LTrim(const Text& s) {
  // Only the blank counts, so tabs and kNbsp stay; an empty or all-blank text gives the empty
  // text.
  std::size_t b = s.find_first_not_of(' ');
  return b == Text::npos ? Text() : s.substr(b);
}

Text RTrim(const Text& s) {
  std::size_t e = s.find_last_not_of(' ');
  // e is the index of the last non-blank, so e + 1 is the kept length: "ab  " gives e = 1 and
  // "ab".
  return e == Text::npos ? Text() : s.substr(0, e + 1);
}

Text Trim(const Text& s) { return LTrim(RTrim(s)); }

namespace {
unsigned char UpperByte(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  // The 0xE0..0xFE block moves down by 32 onto 0xC0..0xDE, which LowerByte mirrors; the excluded
  // byte keeps its value both ways.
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
  // A start of 0 reads as 1, and size + 1 is still allowed, so an empty find there returns size +
  // 1: "abcabc", "c", start 4 searches from index 3 and gives 6.
  if (start == 0) start = 1;
  if (start > s.size() + 1) return 0;
  if (find.empty()) return start;
  std::size_t p = s.find(find, start - 1);
  return p == Text::npos ? 0 : p + 1;
}

std::size_t InStrRev(const Text& s, const Text& find) {
  // An empty find gives the length; otherwise the last match, "abab" and "b" giving 4.
  if (find.empty()) return s.size();
  std::size_t p = s.rfind(find);
  return p == Text::npos ? 0 : p + 1;
}

Text Mid(const Text& s, std::size_t start, std::size_t count) {
  if (start == 0) start = 1;
  // substr throws past the end, so a start beyond the length returns "" first; a long count is
  // cut, Mid("abc", 2, 10) giving "bc".
  if (start > s.size()) return Text();
  return s.substr(start - 1, count);
}

Text Left(const Text& s, std::size_t count) { return s.substr(0, count); }

// Guards the subtraction, which would wrap in size_t when count exceeds the length.
Text Right(const Text& s, std::size_t count) { return count >= s.size() ? s : s.substr(s.size() - count); }

Text Replace(const Text& s, const Text& find, const Text& with) {
  // An empty find would match everywhere without advancing, so the text comes back unchanged.
  if (find.empty()) return s;
  Text r;
  std::size_t pos = 0;
  for (;;) {
    std::size_t p = s.find(find, pos);
    if (p == Text::npos) break;
    r.append(s, pos, p - pos);
    r += with;
    // The search resumes after the match, so matches never overlap and the inserted text is never
    // searched: Replace("aaa", "aa", "b") gives "ba".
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

std::string FromCp1252(const Text& s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    std::uint32_t cp = c;
    // A 0 entry, like every byte outside 0x80..0x9F, keeps the byte value as its code point.
    if (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] != 0) cp = kHigh[c - 0x80];
    AppendUtf8(out, cp);
  }
  return out;
}

namespace {

// The byte of a code point in Windows-1252; none where the code page has no
// such character.
std::optional<char> Cp1252Byte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t k = 0; k < kHigh.size(); ++k)
    if (kHigh[k] == cp) return static_cast<char>(0x80 + k);
  // Code points at kHigh's empty positions map back to the same byte, the reverse of FromCp1252.
  if (cp >= 0x80 && cp <= 0x9F && kHigh[cp - 0x80] == 0) return static_cast<char>(cp);
  return std::nullopt;
}

}  // namespace

bool Cp1252Holds(char32_t cp) { return Cp1252Byte(cp).has_value(); }

namespace {

// The text converted from its first byte beyond ASCII, `i`.
Text ConvertedFrom(const std::string& utf8, std::size_t i) {
  Text out;
  out.reserve(utf8.size());
  // Bytes before i are ASCII and copied as one block.
  out.append(utf8, 0, i);
  while (i < utf8.size()) {
    const Utf8Character c = Utf8CharacterAt(utf8, i);
    i += c.bytes;
    // Each character becomes exactly one byte, '?' when malformed or outside the code page; the
    // following ASCII run is then appended whole.
    out += c.wellFormed ? Cp1252Byte(c.code).value_or('?') : '?';
    const std::size_t end = AsciiRunEnd(utf8, i);
    out.append(utf8, i, end - i);
    i = end;
  }
  return out;
}

}  // namespace

// Most texts are ASCII, which the code page holds as it stands: such a text
// is taken whole, and in a converted one each run of ASCII is copied at once.
Text ToCp1252(const std::string& utf8) {
  const std::size_t i = AsciiRunEnd(utf8, 0);
  return i == utf8.size() ? utf8 : ConvertedFrom(utf8, i);
}

Text ToCp1252(std::string&& utf8) {
  const std::size_t i = AsciiRunEnd(utf8, 0);
  // Only an all-ASCII text is moved; otherwise utf8 is read as an lvalue and left intact.
  return i == utf8.size() ? std::move(utf8) : ConvertedFrom(utf8, i);
}

}  // namespace qel
