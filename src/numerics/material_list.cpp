/*
 * Splits material cells at their first separator, which NormalizeSeparators picks, and looks a
 * material up by trimmed, upper-cased name in a 1-based list; FindMaterial reports a miss through
 * ReportThenAbortPrompt.
 */
#include "numerics/material_list.h"

#include "numerics/cell_text_clean.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

void ParseCellList(const Text& text, Text& first, Text& rest) {
  Text list = text;  // first may alias text
  Text sep;
  NormalizeSeparators(list, sep);
  const std::size_t p = InStr(list, sep);
  if (p == 0) {
    first = Trim(list);
    rest.clear();
  } else {
    // InStr is 1-based and gives 0 when absent, and the separator is one character: for "Al|Cu", p
    // is 3, Left takes "Al" and Mid from 4 takes "Cu".
    first = Trim(Left(list, p - 1));
    rest = Trim(Mid(list, p + 1));
  }
}

int MaterialIndex(const VbArray<Text, 1>& names, int count, const Text& name) {
  const Text key = UTrim(name);
  for (int i = 1; i <= count; ++i)
    if (UTrim(names(i)) == key) return i;
  return -1;
}

void FindMaterial(UserPort& port, const VbArray<Text, 1>& names, int count, const Text& name, int& index) {
  index = MaterialIndex(names, count, name);
  if (index < 0) ReportThenAbortPrompt(port, kMaterialNotFound + name);
}

}  // namespace qel
