#pragma once
// The model's materials as the driver lists them for the chooser: element 0
// their count as text, then the names.
#include <initializer_list>

#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel::ui::test {

inline VbArray<Text, 1> Materials(std::initializer_list<Text> list) {
  VbArray<Text, 1> m(Bounds{0, static_cast<Long>(list.size()) - 1});
  Long i = 0;
  for (const Text& t : list) m(i++) = t;
  return m;
}

}  // namespace qel::ui::test
