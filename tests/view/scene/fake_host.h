#pragma once
// A main window for the view object that keeps the REAL_ISO mark it is given.
#include "numerics/vb_types.h"
#include "view/scene/view_host_port.h"

namespace qel::view::test {

class FakeHost : public ViewHostPort {
 public:
  Text realIsoMark() const override { return mark; }
  void setRealIsoMark(const Text& m) override { mark = m; }
  Text mark;
};

}  // namespace qel::view::test
