#pragma once
// A workbook link over a fixture workbook: the scripted port, a memory
// settings store, a driver and a main window that record what they get.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fixture_workbook.h"
#include "support/scripted_port.h"
#include "workbook/link_state.h"
#include "workbook/workbook_layer.h"

namespace qel::test {

// The scripted port, with a hook that runs when a box is shown (the person
// doing something before answering).
struct HookedPort : ScriptedPort {
  MsgAnswer messageBox(const Text& prompt, const Text& title, MsgButtons buttons, MsgIcon icon) override {
    if (beforeAnswer) beforeAnswer(prompt);
    return ScriptedPort::messageBox(prompt, title, buttons, icon);
  }
  std::function<void(const Text& prompt)> beforeAnswer;
};

// Records the seven arguments of every call.
struct RecordingDriver : ComputationDriver {
  void aSpaceApplication(VbArray<Text, 2>& ModelTable, Variant& ModelLineCount, VbArray<Text, 2>& DatabaseTable,
                         Variant& DbRowCount, VbArray<Text, 1>& DatabaseLines, VbArray<Variant, 1>& OptionValues,
                         Text& OptionLineText) override {
    ++calls;
    last =
        LinkTables{ModelTable, ModelLineCount, DatabaseTable, DbRowCount, DatabaseLines, OptionValues, OptionLineText};
    if (during) during();
  }
  // A re-plot counts as a call on the last read's tables.
  void Replot(double plot, LinkTables& lastRead) override {
    ++calls;
    replotted = plot;
    last = lastRead;
    if (during) during();
  }
  int calls = 0;
  double replotted = 0;
  LinkTables last;
  std::function<void()> during;  // what happens while the computation runs
};

struct RecordingHost : LinkHost {
  Text KeywordBoxText() override { return keywordBox; }
  void SetProgressVisible(bool visible) override {
    progressVisible = visible;
    progressChanges.push_back(visible);
  }
  void SetRedrawSpeed(int value) override { redrawSpeed = value; }
  void ShowSpecPrompt(const Text& prompt) override {
    specPrompt = prompt;
    promptShown = true;
    ++promptShows;
  }
  void HideSpecPrompt() override { promptShown = false; }
  void Combo1_GotFocusRoutine() override { ++specFocus; }
  // The person acts between the window's events; a wait nobody scripted
  // fails the test and ends as if the window had closed.
  bool WaitForWindowEvents() override {
    ++eventWaits;
    if (!person) {
      ADD_FAILURE() << "the link waits for the window and nobody acts";
      return false;
    }
    return person(eventWaits);
  }
  Text DemoMark() override { return demoMark; }
  std::filesystem::path BundledDemoWorkbook() override { return bundledDemo; }
  std::filesystem::path TakeChosenWorkbook() override { return std::exchange(chosenWorkbook, {}); }

  Text keywordBox = "  Qeldata  ";
  Text specPrompt;
  bool promptShown = false;
  int promptShows = 0;
  int specFocus = 0;
  int eventWaits = 0;
  // What the person does at the n-th wait; false: the window was closed.
  std::function<bool(int n)> person;
  Text demoMark;
  std::filesystem::path bundledDemo;
  std::filesystem::path chosenWorkbook;  // "Open workbook…" answered with this file
  bool progressVisible = false;
  std::vector<bool> progressChanges;
  int redrawSpeed = 0;
};

class LinkFixture {
 public:
  explicit LinkFixture(std::optional<std::string> workbook = std::nullopt) : workbookFile(std::move(workbook)) {
    port.separators = {".", ","};
    shared.WorkDir = "/home/user/work";
  }

  HookedPort port;
  LibraryState library;
  MemorySettingsStore settings;
  std::optional<std::string> workbookFile;
  int attachLookups = 0;  // how often the layer looked for the workbook file
  WorkbookLayer layer{settings, port, [this] {
                        ++attachLookups;
                        return workbookFile;
                      }};
  RecordingHost host;
  RecordingDriver driver;
  LinkShared shared;
  LinkOutputs out;
  CommExcelState comm;
  WatchExcelState watch;
  ReplotAsk replot;
  LinkContext cx{port, library, layer, host, driver, shared, out, comm, watch, replot};
};

// The usual case sheet: "Mission A" over the keyword cell B2, its option
// line in C2, then the model lines (B material, C primitive text, D "- 5",
// E to L numbers) from row 3; the database from column N (21 columns, N to
// AH): its keyword in N2, "Table      1" in N4, "Table      9" in N6, rows
// down to N9 with N8 empty, then N10 and N11 empty. The active cell is the
// keyword cell.
inline FixtureSheet CaseSheet(int modelLines, const std::string& optionLine = "Rotation 0 180 5 Haccuracy 1",
                              const std::string& name = "Case") {
  FixtureSheet s(name);
  s.text(1, 2, "Mission A").text(2, 2, "Qeldata Solar array").text(2, 3, optionLine).text(2, 4, "rev").number(2, 5, 3);
  for (int k = 1; k <= modelLines; ++k) {
    const int r = 2 + k;
    s.text(r, 2, "Al").text(r, 3, "rect " + std::to_string(k) + " 2").text(r, 4, "- 5");
    for (int c = 5; c <= 12; ++c) s.number(r, c, k * 100 + c);
  }
  s.text(1, 14, "Beta").text(2, 14, "DatabaseQelOmbix Test base").number(2, 16, 2024);
  s.text(4, 14, "Table      1").text(4, 15, "x");
  s.text(5, 14,
         "\xC2\xA0"
         "12.5 ")
      .number(5, 15, 12.5);
  s.text(6, 14, "Table      9").text(6, 15, "y");
  s.text(7, 14, "a").text(9, 14, "b").text(9, 34, "last").text(9, 35, "beyond the block");
  s.active(2, 2);
  return s;
}

}  // namespace qel::test
