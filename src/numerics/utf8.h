#pragma once
// UTF-8, read and written in one way for the whole program: the workbook's
// texts, the calculation's text functions and the engine's conversion to
// Windows-1252 all take a text's characters from here, so that a malformed
// byte is one character wherever it is counted.
#include <cstddef>
#include <string>
#include <string_view>

namespace qel {

// One character of a UTF-8 text: its code point and its bytes. A byte that
// begins no well-formed sequence (a stray continuation, an overlong form, a
// surrogate, beyond U+10FFFF, a sequence cut short) is a character of its
// own, one byte, its code the byte's value, and not well formed.
struct Utf8Character {
  char32_t code;
  std::size_t bytes;
  bool wellFormed;
};
// The character that starts at byte `at` (< utf8.size()).
Utf8Character Utf8CharacterAt(std::string_view utf8, std::size_t at);

// Where the run of ASCII bytes from byte `at` ends (each byte a well-formed
// character of its own, as Utf8CharacterAt takes it): the text's size when
// the run reaches its end. Most texts are ASCII: a reading that wants only
// the other characters passes each run at once.
std::size_t AsciiRunEnd(std::string_view utf8, std::size_t at);

// Appends code point cp (at most U+10FFFF) in UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// The characters of a text, as Utf8CharacterAt takes them.
std::size_t CharacterCount(std::string_view utf8);
// The byte where the character `index` (from 0) begins; the text's size
// past its last.
std::size_t ByteOfCharacter(std::string_view utf8, std::size_t index);

}  // namespace qel
