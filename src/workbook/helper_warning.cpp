#include "workbook/helper_warning.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "numerics/vb_text.h"

namespace qel::wbfile {
namespace {

// The code point that starts at `at`, and its length; none for bytes that
// are no well-formed UTF-8 (an overlong form, a surrogate, beyond
// U+10FFFF, a missing or stray continuation byte), whose length is then the
// bytes to pass over as one.
struct CodePoint {
  std::optional<std::uint32_t> value;
  std::size_t length = 1;
};

CodePoint Decode(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  std::size_t length;
  std::uint32_t cp, least;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, least = 0x10000;
  } else {
    return {std::nullopt, 1};
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (at + k >= s.size() || (byte(at + k) & 0xC0) != 0x80) return {std::nullopt, k};
    cp = (cp << 6) | (byte(at + k) & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {std::nullopt, length};
  return {cp, length};
}

bool IsControl(std::uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

}  // namespace

std::string CheckedHelperWarning(std::string_view utf8) {
  // Well-formed UTF-8 without control characters first, then the engine's
  // conversion; each character is one byte in Windows-1252, so the cut
  // counts characters.
  std::string clean;
  clean.reserve(std::min(utf8.size(), kMaxHelperWarningCharacters * 4));
  std::size_t characters = 0;
  for (std::size_t i = 0; i < utf8.size() && characters <= kMaxHelperWarningCharacters;) {
    const CodePoint c = Decode(utf8, i);
    i += c.length;
    if (!c.value) {
      clean += '?';
    } else if (*c.value == '\t' || *c.value == '\n' || *c.value == '\r') {
      clean += ' ';
    } else if (IsControl(*c.value)) {
      continue;
    } else if (*c.value >= 0x10000) {
      clean += '?';  // beyond Windows-1252 as any other character outside it
    } else {
      AppendUtf8(clean, *c.value);
    }
    ++characters;
  }
  Text engine = ToCp1252(clean);
  if (engine.size() > kMaxHelperWarningCharacters) {
    engine.resize(kMaxHelperWarningCharacters);
    engine += '\x85';  // "…"
  }
  return FromCp1252(engine);
}

}  // namespace qel::wbfile
