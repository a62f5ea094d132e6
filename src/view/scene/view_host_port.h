#pragma once
// What the view object needs of the main window, so that it runs and is
// tested without one.
#include "numerics/vb_types.h"

namespace qel::view {

class ViewHostPort {
 public:
  virtual ~ViewHostPort() = default;
  // The mark "REAL_ISO" (or "") that the orbit view reads, kept by the main
  // window's satellite box.
  virtual Text realIsoMark() const = 0;
  virtual void setRealIsoMark(const Text& mark) = 0;
};

}  // namespace qel::view
