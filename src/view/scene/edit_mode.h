#pragma once
// The interaction modes of the view object (ClassGl::EditState): what a drag
// in the view does and the pointer it shows. The toolbar's keys set them.
#include "numerics/vb_types.h"

namespace qel::view::editmode {

inline constexpr Long kSelect = 1;  // a left drag carries a picked object
inline constexpr Long kZoom = 6;
inline constexpr Long kPan = 8;
inline constexpr Long kZoomOut = 13;
inline constexpr Long kZoomIn = 14;
inline constexpr Long kBackground = 15;
inline constexpr Long kStop = 16;
inline constexpr Long kFrozen = 17;

// The tool the view starts with: the GL set-up leaves it, and the toolbar's
// lasting tool starts as it, so that the right drag turns the scene until
// the person picks another tool.
inline constexpr Long kStartTool = kSelect;

}  // namespace qel::view::editmode
