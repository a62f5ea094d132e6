#pragma once
// The plot chooser's eight remembered plots as radio buttons, as the
// status-bar re-plot sees them: each has a caption ("13 Density (m-3)" or
// empty), is shown or hidden, enabled or not, carries a tip, and one of
// them may be the selected radio button. The chooser implements this; the
// re-plot reads and marks the slots through it, and tests use a fake.
#include "numerics/vb_types.h"

namespace qel::ui {

inline constexpr int kPlotMemories = 8;

class PlotMemorySlots {
 public:
  virtual ~PlotMemorySlots() = default;
  virtual Text caption(int i) const = 0;
  virtual bool shown(int i) const = 0;
  virtual void setShown(int i, bool shown) = 0;
  virtual bool enabled(int i) const = 0;
  virtual void setEnabled(int i, bool enabled) = 0;
  virtual void setTip(int i, const Text& tip) = 0;
  virtual void setWidthTwips(int i, double width) = 0;
  // Makes slot i the selected radio button (a program write: no click
  // handler runs).
  virtual void select(int i) = 0;
};

}  // namespace qel::ui
