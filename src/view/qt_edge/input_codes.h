#pragma once
// Qt's keys, modifiers and buttons in the numbering the view's and the
// window's handlers know: virtual-key codes, Shift 1 + Ctrl 2 + Alt 4,
// left 1 + right 2 + middle 4.
#include <Qt>

#include "numerics/vb_types.h"

namespace qel::qt_edge {

// 0 for a key no handler knows.
inline Integer VirtualKeyOf(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: break;
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
    return static_cast<Integer>(key);
  return 0;
}

inline Integer ShiftStateOf(Qt::KeyboardModifiers m) {
  return static_cast<Integer>((m & Qt::ShiftModifier ? 1 : 0) + (m & Qt::ControlModifier ? 2 : 0) +
                              (m & Qt::AltModifier ? 4 : 0));
}

inline Integer ButtonsOf(Qt::MouseButtons b) {
  return static_cast<Integer>((b & Qt::LeftButton ? 1 : 0) + (b & Qt::RightButton ? 2 : 0) +
                              (b & Qt::MiddleButton ? 4 : 0));
}

}  // namespace qel::qt_edge
