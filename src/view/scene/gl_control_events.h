#pragma once
// The events the GL control raises, delivered to whoever hosts it (the
// program's view host, which hands them to the view object). Every event
// has an empty default, so a host answers only those it needs.
#include <vector>

#include "numerics/vb_types.h"

namespace qel::view {

class GlControlEvents {
 public:
  virtual ~GlControlEvents() = default;
  virtual void Click() {}
  virtual void DblClick() {}
  virtual void KeyDown(Integer& /*keyCode*/, Integer /*shift*/) {}
  virtual void KeyPress(Integer /*keyAscii*/) {}
  // Button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt.
  virtual void MouseDown(Integer /*button*/, Integer /*shift*/, Single /*x*/, Single /*y*/) {}
  virtual void MouseMove(Integer /*button*/, Integer /*shift*/, Single /*x*/, Single /*y*/) {}
  virtual void MouseUp(Integer /*button*/, Integer /*shift*/, Single /*x*/, Single /*y*/) {}
  // Asked at a right press: whether the host leaves the right drag to the
  // control, which then orients the scene with it.
  virtual bool LeavesRightDrag() { return false; }
  // Before the frame's camera is applied, at the control's first frame and
  // at a frame the control was asked to raise it for: the host may place
  // the camera.
  virtual void Camera() {}
  // Width and height in framebuffer pixels; the result goes back to the
  // control.
  virtual bool Reshape(Long /*width*/, Long /*height*/) { return true; }
  virtual void Init() {}
  // The context is ready; raised once before the first frame.
  virtual void InitGL() {}
  // The 3-D frame, with the camera applied and the buffers cleared.
  virtual void Draw() {}
  // The 2-D overlay, after the frame.
  virtual void DrawGDI() {}
  // The paint is over: what must not open while painting (a message box)
  // may open now.
  virtual void AfterFrame() {}
  // The selection buffer of a pick render: per hit its name count, its
  // depths and its names.
  virtual void Pick(const std::vector<Long>& /*selectionBuffer*/) {}
};

}  // namespace qel::view
