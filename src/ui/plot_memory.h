#pragma once
// The plot chooser's eight remembered plots, as data: each slot holds the
// list text of its plot ("13 Density (m-3)") or nothing, and is shown or
// hidden, enabled or not (a plot the last run has no data for), with a tip
// and a width in twips. The settings keep the texts ("PlotsUsed0" to
// "PlotsUsed7") and a default set ("PlotsUsedDefault0" ..). The chooser
// shows the slots as radio buttons and the status-bar re-plot steps through
// them; both work on this object, which holds the rules.
#include <array>
#include <functional>
#include <optional>

#include "numerics/library_state.h"
#include "numerics/settings_store.h"
#include "numerics/vb_types.h"

namespace qel::ui {

inline constexpr int kPlotMemories = 8;
inline constexpr const char* kChooserSection = "UseQel";
// The factory memories that "Default options" takes when no default is kept.
inline constexpr const char* kFactoryPlots = "8 9 10 13 15 70 19 22 ";
// The width every slot is given when it is shown by its text.
inline constexpr double kMemoryWidth = 2500;

// The plot number a caption or list text stands for: its leading number
// (blanks, tabs and line feeds skipped), 0 when it has none or it is out of
// range.
double PlotNumberOf(const Text& text);

struct PlotMemorySlot {
  Text caption;
  bool shown = true;
  bool enabled = true;
  Text tip;
  double widthTwips = 3000;  // as the chooser's design places the buttons
};

// What shows the slots: told of every change of a slot, and of a selection.
class PlotMemoryView {
 public:
  virtual ~PlotMemoryView() = default;
  virtual void showSlot(int i, const PlotMemorySlot& slot) = 0;
  // Slot i becomes the selected radio button (a program write: no click
  // handler runs).
  virtual void select(int i) = 0;
};

// The chooser's list: the item text of a plot number, none when the list has
// no item for it.
using ListItemOf = std::function<std::optional<Text>(double plot)>;

class PlotMemory {
 public:
  PlotMemory(SettingsStore& settings, Env env);

  // The view told of every change from now on (none: nullptr); it is shown
  // every slot at once.
  void setView(PlotMemoryView* view);
  // The slots as a fresh load of the chooser finds them.
  void Reset();

  const PlotMemorySlot& slot(int i) const { return slots_.at(static_cast<std::size_t>(i)); }
  const Text& caption(int i) const { return slot(i).caption; }
  bool shown(int i) const { return slot(i).shown; }
  bool enabled(int i) const { return slot(i).enabled; }
  void SetCaption(int i, const Text& caption);
  void setShown(int i, bool shown);
  void setEnabled(int i, bool enabled);
  void setTip(int i, const Text& tip);
  void setWidthTwips(int i, double width);
  void select(int i);

  // A text chosen in the list: it replaces the text of a slot that holds its
  // plot, else takes the first free slot, else the oldest memory goes and it
  // becomes slot 7.
  void Memorise(const Text& S);
  // The memories read from the settings, each shown by its text; then each
  // takes its plot's present item text (the materials may have changed), and
  // one whose plot left the list is emptied and stays shown until the next
  // refresh.
  void RefreshMemories(const ListItemOf& itemOf);
  // "Clear options": every memory emptied, saved and hidden.
  void Command1_Click();
  // A press on "Clear options": with the right button (2) the defaults are
  // forgotten first; then, with any button, the clear.
  void Command1_MouseDown(int button);
  // "Default options": the kept defaults, or for a slot without one the
  // factory plot's item (kept as its default from then on), all shown and
  // saved as the memories.
  void Command3_Click(const ListItemOf& itemOf);
  // Slot i shown when it holds a text, at the memories' width.
  void ShowByCaption(int i);

 private:
  PlotMemorySlot& at(int i) { return slots_.at(static_cast<std::size_t>(i)); }
  void changed(int i);
  void SaveMemory(int i);
  Text Setting(const Text& key) const;
  void Save(const Text& key, const Text& value);

  SettingsStore& settings_;
  Env env_;
  PlotMemoryView* view_ = nullptr;
  std::array<PlotMemorySlot, kPlotMemories> slots_{};
};

}  // namespace qel::ui
