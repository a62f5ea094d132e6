#pragma once
// Whole runs of a workbook in a folder of its own: the link over the
// workbook, the driver behind the link's interface with scripted ports, and
// the result files beside the workbook.
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/driver_adapter.h"
#include "engine/driver/driver_rig.h"
#include "support/driver_run.h"
#include "support/fresh_folder.h"
#include "workbook/link_fixture.h"
#include "workbook/workbook_link.h"

namespace qel::test {

// The link over the workbook in its folder and the scripted window: made
// before the engine, which reaches the person through them.
struct LinkedPorts {
  LinkedPorts(std::filesystem::path folderWithWorkbook, const std::string& workbook)
      : folder(std::move(folderWithWorkbook)), link{(folder / workbook).string()} {}

  std::filesystem::path folder;
  LinkFixture link;
  ScriptedWindow window;
};

// The link and the driver wired as the program wires them. The view the
// driver hands its data to is the rig's, made before this part (a base
// listed first).
class LinkedDriver : public LinkedPorts, public EngineRig {
 public:
  LinkedDriver(std::filesystem::path folderWithWorkbook, const std::string& workbook, ViewHandOver& view)
      : LinkedPorts(std::move(folderWithWorkbook), workbook), EngineRig(link.port, window, link.library, view) {
    link.shared.WorkDir = folder.string();
  }
  LinkedDriver(const LinkedDriver&) = delete;
  LinkedDriver& operator=(const LinkedDriver&) = delete;

  // One read of the workbook and one computation case of this plot.
  void Compute(double plot, const Text& directive = Text()) {
    window.choose(plot, directive);
    LinkContext cx{link.port, link.library, link.layer, link.host,  adapter,
                   link.shared, link.out, link.comm,   link.watch, read};
    CommExcel(cx);
  }

  view::DisplayChoice display;
  DriverAdapter adapter{engine, link.out, link.shared, display};
  // Every computation reads the workbook.
  const ReplotAsk read;
};

// The view of the driver tests, which records what it is handed.
struct RecordingViewPart {
  FakeView view;
};

// A demo workbook copied into a folder of its own, which goes with the
// runner.
class DemoRunner : public RecordingViewPart, public LinkedDriver {
 public:
  // The folder already holds the workbook named.
  DemoRunner(std::filesystem::path folderWithWorkbook, const std::string& workbook)
      : LinkedDriver(std::move(folderWithWorkbook), workbook, view) {}
  ~DemoRunner() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // The names of the folder's files that hold the part.
  std::vector<std::string> Files(const std::string& part) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      const std::string name = e.path().filename().string();
      if (name.find(part) != std::string::npos) names.push_back(name);
    }
    return names;
  }

  float F(Long p, Long i, Long j, int field) const { return run.model.cellTable(p, i, j, field); }
};

}  // namespace qel::test
