#pragma once
// Text helpers over Windows-1252 engine text, with the 1-based positions the
// engine's procedures are written in (a position of 0 means "not found").
#include <cstddef>
#include <cstdint>

#include "numerics/vb_types.h"

namespace qel {

constexpr char kNbsp = '\xA0';  // the non-breaking space, character 160
extern const char* const kCrLf;

Text Trim(const Text& s);   // blanks (" ") only, both ends
Text LTrim(const Text& s);
Text RTrim(const Text& s);
Text UCase(const Text& s);  // Windows-1252 letters, accented ones included
Text LCase(const Text& s);
// Upper case of the trimmed text: the form of every keyword comparison.
Text UTrim(const Text& s);

// 1-based search from position start; 0 when not found (or when find is empty, start).
std::size_t InStr(const Text& s, const Text& find, std::size_t start = 1);
std::size_t InStrRev(const Text& s, const Text& find);
// 1-based substring; count beyond the end is cut, a start beyond the end gives "".
Text Mid(const Text& s, std::size_t start, std::size_t count = Text::npos);
Text Left(const Text& s, std::size_t count);
Text Right(const Text& s, std::size_t count);
Text Replace(const Text& s, const Text& find, const Text& with);
Text Space(std::size_t n);

// Windows-1252 <-> UTF-8, for the edges (files shown to the person, GUI, tests).
// Bytes with no character in the code page (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to
// the C1 controls of the same value; a character outside the code page becomes "?".
// A malformed byte (numerics/utf8.h) is one "?". A text given to be
// dropped is taken over when the code page holds it as it stands (ASCII).
Text ToCp1252(const std::string& utf8);
Text ToCp1252(std::string&& utf8);
// Whether Windows-1252 holds the character (else it reads "?").
bool Cp1252Holds(char32_t cp);
std::string FromCp1252(const Text& cp1252);

}  // namespace qel
