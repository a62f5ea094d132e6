#include "numerics/passed_over_errors.h"

#include <algorithm>
#include <array>

namespace qel {

bool IsPassedOverError(const VbError& e) {
  static constexpr std::array<int, 8> kPassedOver{53, 52, 5, 50290, 91, 448, 75, 1004};
  return std::find(kPassedOver.begin(), kPassedOver.end(), e.number()) != kPassedOver.end();
}

}  // namespace qel
