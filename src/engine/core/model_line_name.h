#pragma once
// How a message names a model line: its number and its primitive's name, so
// that the person finds it in the sheet ("line 4 (BusPlusX)").
#include <cstddef>
#include <limits>
#include <string>

#include "numerics/general_format.h"
#include "numerics/vb_text.h"
#include "numerics/vb_types.h"

namespace qel {

// "line 4 (BusPlusX)", or "line 4" when the name is empty; a name is cut to
// 40 characters.
inline Text ModelLineName(Long line, const Text& primName) {
  const Text name = Trim(primName);
  if (name.empty()) return "line " + std::to_string(line);
  return "line " + std::to_string(line) + " (" + (name.size() > 40 ? name.substr(0, 40) + "..." : name) + ")";
}

// A line's text in quotes, as the person wrote it (cut after 100 characters).
inline Text QuotedModelLine(const Text& trimmed) {
  constexpr std::size_t kShown = 100;
  return "\"" + (trimmed.size() > kShown ? trimmed.substr(0, kShown) + "..." : trimmed) + "\"";
}

// The title of the box that names a model line that is not built.
inline constexpr const char* kLineNotBuiltTitle = "Model line not built";

// How such a box states the range a cell holds: "a cell holds at most " and
// the largest Single.
inline Text CellRangeText() {
  return "a cell holds at most " + GeneralNumberText(std::numeric_limits<float>::max(), /*single=*/true);
}

}  // namespace qel
