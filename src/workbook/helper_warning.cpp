#include "workbook/helper_warning.h"

#include <algorithm>
#include <cstdint>

#include "numerics/utf8.h"
#include "numerics/vb_text.h"

namespace qel::wbfile {
namespace {

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

}  // namespace

std::string CheckedHelperWarning(std::string_view utf8) {
  // Well-formed UTF-8 without control characters first, then the engine's
  // conversion; each character is one byte in Windows-1252, so the cut
  // counts characters.
  std::string clean;
  clean.reserve(std::min(utf8.size(), kMaxHelperWarningCharacters * 4));
  std::size_t characters = 0;
  for (std::size_t i = 0; i < utf8.size() && characters <= kMaxHelperWarningCharacters;) {
    const Utf8Character c = Utf8CharacterAt(utf8, i);
    i += c.bytes;
    if (!c.wellFormed) {
      clean += '?';
    } else if (c.code == '\t' || c.code == '\n' || c.code == '\r') {
      clean += ' ';
    } else if (IsControl(c.code)) {
      continue;
    } else {
      AppendUtf8(clean, c.code);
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
