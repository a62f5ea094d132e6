// Writes every Single of the cell table after plot 95 (sputtering,
// redeposition and cleaning) on the demo workbooks and on the full-run
// benchmark's model (bench/full_run_rig.h), as raw floats, so that
// two builds' values can be set side by side (tests/app/compare_cell_dumps.py
// gives the largest movement in units in the last place).
//   cell_values_dump <folder for the dumps>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/demo_runner.h"
#include "full_run_rig.h"
#include "engine/core/cell_fields.h"

namespace qel::test {
namespace {

void Dump(const CellTable& t, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary);
  for (Long p = t.lbound(1); p <= t.ubound(1); ++p)
    for (Long i = t.lbound(2); i <= t.ubound(2); ++i)
      for (Long j = t.lbound(3); j <= t.ubound(3); ++j) {
        if (!t.contains(p, i, j, t.lbound(4))) continue;
        for (Long f = t.lbound(4); f <= t.ubound(4); ++f) {
          const float v = t.contains(p, i, j, f) ? t(p, i, j, f) : 0.0f;
          out.write(reinterpret_cast<const char*>(&v), sizeof v);
        }
      }
}

int Run(const std::filesystem::path& target) {
  std::filesystem::create_directories(target);
  for (const char* source : {QEL_DEMO_WORKBOOK, QEL_DEMO_FULL_WORKBOOK}) {
    const std::string name = std::filesystem::path(source).filename().string();
    DemoRunner runner(FolderWithCopyOf(source, "qel_cell_values_dump"), name);
    // The demos' option lines do not say that the plot takes recto sides only.
    runner.link.port.answer(MsgAnswer::OK);
    runner.Compute(95);
    Dump(runner.run.model.cellTable, target / (name + ".plot95.f32"));
    std::printf("%s: %s\n", name.c_str(), (target / (name + ".plot95.f32")).c_str());
  }
  bench::NoView view;
  bench::FullRun rig(view, "qel_cell_values_dump_bench");
  rig.window.plot = 95;
  rig.once();
  Dump(rig.run.model.cellTable, target / "full_run_bench.plot95.f32");
  std::printf("full-run benchmark model: %s\n", (target / "full_run_bench.plot95.f32").c_str());
  return 0;
}

}  // namespace
}  // namespace qel::test

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: cell_values_dump <folder>\n");
    return 2;
  }
  return qel::test::Run(argv[1]);
}
