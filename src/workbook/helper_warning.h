#pragma once
// A warning the calculation helper sends, made fit for the warning log. The
// helper is another program: a broken or replaced one may send any bytes,
// and none of them may reach the person unchecked.
#include <cstddef>
#include <string>
#include <string_view>

#include "calc_contract/calc_bounds.h"

namespace qel::wbfile {

// The longest helper warning kept, in characters: room for a cell's name
// on a sheet of the longest name, and the sentence around it.
inline constexpr std::size_t kMaxHelperWarningCharacters = 4 * calc_contract::kMaxSheetName;

// The warning in UTF-8, holding only what engine text holds (as a result
// text is converted): a byte that is no UTF-8 reads "?", as a character
// outside Windows-1252 does; control characters (NUL, escape, the C1
// controls) are dropped, and a tab or line break reads as a space; beyond
// kMaxHelperWarningCharacters it is cut, ending in "…".
std::string CheckedHelperWarning(std::string_view utf8);

}  // namespace qel::wbfile
