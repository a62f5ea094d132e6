#pragma once
// Texts as a spreadsheet's text functions count them: in characters, not
// the bytes of their UTF-8 (CharacterCount and ByteOfCharacter of
// numerics/utf8.h: a malformed byte counts as one character).
#include <cstddef>
#include <string>
#include <string_view>

#include "numerics/utf8.h"

namespace qel::calc {

// The characters from `first` (from 0), `count` of them at most.
std::string Characters(std::string_view utf8, std::size_t first, std::size_t count);
// Upper and lower case of the Latin, Greek and Cyrillic letters; other
// characters stay.
std::string UpperCase(std::string_view utf8);
std::string LowerCase(std::string_view utf8);
// Equal letter case aside.
bool EqualIgnoringCase(std::string_view a, std::string_view b);
// Compared letter case aside: negative, zero or positive.
int CompareIgnoringCase(std::string_view a, std::string_view b);
// The characters as that comparison sees them: two texts are equal letter
// case aside exactly where these are equal.
std::u32string FoldedCharacters(std::string_view utf8);

}  // namespace qel::calc
