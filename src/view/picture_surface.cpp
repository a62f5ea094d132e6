#include "view/picture_surface.h"

#include <array>

namespace qel::view {

Long PictureSurface::rgbOf(Long colour) {
  if (colour >= 0) return colour & 0xFFFFFF;
  // The default light scheme: what the system colours stand for on a
  // desktop that sets none of its own.
  static constexpr std::array<Long, 31> kScheme = {
      RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
      RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
      RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
      RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(0, 120, 215),
      RGB(240, 240, 240)};
  const unsigned index = static_cast<unsigned>(colour) & 0xFFFFFFu;
  return index < kScheme.size() ? kScheme[index] : 0;
}

}  // namespace qel::view
