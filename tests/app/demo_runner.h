#pragma once
// Whole runs of a demo workbook copied into a folder of its own: the link
// over the copy, the driver behind the link's interface with scripted
// ports, and the result files beside the copy. The folder goes with the
// runner.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/driver_adapter.h"
#include "engine/driver/driver_rig.h"
#include "workbook/link_fixture.h"
#include "workbook/workbook_link.h"

namespace qel::test {

class DemoRunner {
 public:
  // The folder already holds the workbook named.
  DemoRunner(std::filesystem::path folderWithWorkbook, const std::string& workbook)
      : folder(std::move(folderWithWorkbook)), link{(folder / workbook).string()} {
    link.shared.WorkDir = folder.string();
  }
  ~DemoRunner() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  DemoRunner(const DemoRunner&) = delete;
  DemoRunner& operator=(const DemoRunner&) = delete;

  // One read of the workbook and one computation case of this plot.
  void Compute(double plot, const Text& directive = Text()) {
    window.choose(plot, directive);
    LinkContext cx{link.port, link.library, link.layer, link.host,   adapter,  link.shared,
                   link.out,  link.comm,    link.watch, process.opt, link.view};
    CommExcel(cx);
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

  std::filesystem::path folder;
  LinkFixture link;
  ScriptedWindow window;
  MemorySettingsStore settings;
  GeometryState geometry;
  DatabaseState database;
  ShadowMemory shadow;
  RunState run;
  DriverProcessState process;
  DriverExtras extras;
  RunInputs inputs;
  FakeView view;
  ResultFileSystem files;
  DriverServices services{link.port, window,  link.library, settings, geometry, database, shadow,
                          run,       process, extras,       inputs,   view,     files};
  DriverAdapter adapter{services, link.out, link.shared};
};

}  // namespace qel::test
