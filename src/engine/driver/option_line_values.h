#pragma once
// The option line's values as the workbook link hands them over (element 0
// the marker, 1 to 3 the moment reference translation), taken by name once
// per run.
#include <array>
#include <cstddef>

#include "numerics/variant.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel {

struct OptionLineValues {
  // The marker at 1 or more: the result files list the moments.
  bool moments = false;
  // The moment reference translation, each item of the kind the line gave
  // it (text, Single or Double), so that the files write it as it came.
  std::array<Variant, 3> momentTranslation{};
};

// Elements the link's array lacks stay empty.
inline OptionLineValues TakeOptionLineValues(const VbArray<Variant, 1>& values) {
  OptionLineValues v;
  if (values.contains(0)) v.moments = values(0).toDouble() >= 1;
  for (Long k = 1; k <= 3; ++k)
    if (values.contains(k)) v.momentTranslation[static_cast<std::size_t>(k - 1)] = values(k);
  return v;
}

}  // namespace qel
