/*
 * Keeps eight remembered plot texts in slots and reports every slot change to an optional view.
 * Captions are saved under numbered keys in the chooser's settings section. Each mutator writes
 * its slot and then calls changed, so a view attached with setView sees each later change and is
 * sent every slot when it is attached. Memorise, RefreshMemories and the clear and default
 * handlers hold the rules. They match slots by the caption's leading plot number and use the
 * chooser's ListItemOf to turn a plot number into its present list text.
 */
#include "ui/plot_memory.h"

#include <string>

#include "engine/core/plot_kind.h"
#include "numerics/cell_tokens.h"
#include "numerics/locale_parse.h"
#include "numerics/vb_array.h"
#include "numerics/vb_error.h"

namespace qel::ui {

namespace {

// Slot 3 reads and saves under "PlotsUsed3", and its default under "PlotsUsedDefault3".
Text MemoryKey(int i) { return "PlotsUsed" + std::to_string(i); }
Text DefaultKey(int i) { return "PlotsUsedDefault" + std::to_string(i); }

}  // namespace

// "13 Density (m-3)" gives 13, while an empty caption gives 0.
double PlotNumberOf(const Text& text) {
  try {
    return LeadingNumberSkippingBlanks(text);
  } catch (const VbError&) {
    // A typed number beyond the Double range names no plot.
    return 0;
  }
}

PlotMemory::PlotMemory(SettingsStore& settings, Env env) : settings_(settings), env_(env) {}

void PlotMemory::setView(PlotMemoryView* view) {
  view_ = view;
  for (int i = 0; i < kPlotMemories; ++i) changed(i);
}

void PlotMemory::Reset() {
  slots_.fill(PlotMemorySlot{});
  for (int i = 0; i < kPlotMemories; ++i) changed(i);
}

void PlotMemory::changed(int i) {
  if (view_ != nullptr) view_->showSlot(i, slot(i));
}

void PlotMemory::SetCaption(int i, const Text& caption) { at(i).caption = caption; changed(i); }
void PlotMemory::setShown(int i, bool shown) { at(i).shown = shown; changed(i); }
void PlotMemory::setEnabled(int i, bool enabled) { at(i).enabled = enabled; changed(i); }
void PlotMemory::setTip(int i, const Text& tip) { at(i).tip = tip; changed(i); }
void PlotMemory::setWidthTwips(int i, double width) { at(i).widthTwips = width; changed(i); }

void PlotMemory::select(int i) {
  if (view_ != nullptr) view_->select(i);
}

Text PlotMemory::Setting(const Text& key) const { return settings_.GetSetting(kChooserSection, key, Text()); }

void PlotMemory::Save(const Text& key, const Text& value) { settings_.SaveSetting(kChooserSection, key, value); }

void PlotMemory::SaveMemory(int i) { Save(MemoryKey(i), caption(i)); }

void PlotMemory::ShowByCaption(int i) {
  setShown(i, !caption(i).empty());
  setWidthTwips(i, kMemoryWidth);
}

// Slots are scanned from 0 and the first that decides ends the call. An identical text changes
// nothing, and a slot with the same plot number but other text takes S in place. An empty slot
// reached first takes S.
void PlotMemory::Memorise(const Text& S) {
  const double V = PlotNumberOf(S);
  for (int i = 0; i < kPlotMemories; ++i) {
    const Text c = caption(i);
    if (c == S && PlotNumberOf(c) == V) return;
    if (c != S && PlotNumberOf(c) == V) {
      SetCaption(i, S);
      SaveMemory(i);
      return;
    }
    if (c.empty()) {
      SetCaption(i, S);
      // Showing slots 0 to i keeps the shown memories a run from the first slot.
      for (int k = 0; k <= i; ++k) setShown(k, true);
      SaveMemory(i);
      return;
    }
  }
  // Every slot holds another plot: the oldest goes, the newest is slot 7.
  for (int i = 0; i < kPlotMemories - 1; ++i) {
    // Slot i takes the saved text of slot i+1, read before i+1 is overwritten on the next pass, so
    // slot 0's plot drops out.
    SetCaption(i, Setting(MemoryKey(i + 1)));
    SaveMemory(i);
  }
  SetCaption(kPlotMemories - 1, S);
  SaveMemory(kPlotMemories - 1);
}

void PlotMemory::RefreshMemories(const ListItemOf& itemOf) {
  // Every caption is read and shown before any is matched against the list.
  for (int i = 0; i < kPlotMemories; ++i) SetCaption(i, Setting(MemoryKey(i)));
  for (int i = 0; i < kPlotMemories; ++i) ShowByCaption(i);
  for (int i = 0; i < kPlotMemories; ++i) {
    const double v = PlotNumberOf(caption(i));
    if (plotkind::NamesAPlot(v)) {
      // A plot missing from the list leaves an empty caption, saved, while the slot stays shown.
      SetCaption(i, itemOf(v).value_or(Text()));
      SaveMemory(i);
    }
  }
}

void PlotMemory::Command1_Click() {
  for (int i = 0; i < kPlotMemories; ++i) {
    SetCaption(i, Text());
    SaveMemory(i);
    setShown(i, false);
  }
}

void PlotMemory::Command1_MouseDown(int button) {
  if (button == 2) {
    for (int i = 0; i < kPlotMemories; ++i) {
      SetCaption(i, Text());
      Save(DefaultKey(i), Text());
      setShown(i, false);
    }
  }
  Command1_Click();
}

void PlotMemory::Command3_Click(const ListItemOf& itemOf) {
  Text factory = kFactoryPlots;
  VbArray<double, 1> D(Bounds{1, kPlotMemories});
  double count = kPlotMemories;
  // D(1) to D(8) receive the factory numbers, so slot 0's factory plot is 8 and slot 7's is 22.
  SplitSingles(env_, factory, D, count);
  for (int i = 0; i < kPlotMemories; ++i) {
    SetCaption(i, Setting(DefaultKey(i)));
    if (caption(i).empty()) {
      SetCaption(i, itemOf(D(i + 1)).value_or(Text()));
      Save(DefaultKey(i), caption(i));
    }
  }
  // Every slot is saved as a memory, empty ones included.
  for (int i = 0; i < kPlotMemories; ++i) {
    ShowByCaption(i);
    SaveMemory(i);
  }
}

}  // namespace qel::ui
