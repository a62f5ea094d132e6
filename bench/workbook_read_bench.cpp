// Reading a computation case out of a workbook of 100 model lines and a
// database block of 1,000 rows of 21 columns: the file read and the whole
// read sequence up to the driver call. And the read of an .ods file whose
// table claims every row of the sheet, as saved tables end; and of 3,000
// long formulas saved with their results, whose every character the reader
// looks at, and their texts handed over in Windows-1252.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "numerics/user_port.h"
#include "workbook/automation.h"
#include "workbook/fixture_workbook.h"
#include "workbook/fixture_zip.h"
#include "workbook/link_state.h"
#include "workbook/workbook_file.h"
#include "workbook/workbook_layer.h"
#include "workbook/workbook_link.h"

namespace qel {
namespace {

struct QuietPort : UserPort {
  MsgAnswer messageBox(const Text&, const Text&, MsgButtons, MsgIcon) override { return MsgAnswer::OK; }
  void prependWarning(const Text&) override {}
  Text inputBox(const Text&, const Text&, const Text&) override { return Text(); }
  void setStatusText(const Text&) override {}
  void pumpEvents() override {}
  double now() override { return 0; }
  double timer() override { return 0; }
  LocaleSeparators localeSeparators() override { return {".", ""}; }
};

struct CountingDriver : ComputationDriver {
  void aSpaceApplication(VbArray<Text, 2>&, Variant&, VbArray<Text, 2>& DatabaseTable, Variant& DbRowCount,
                         VbArray<Text, 1>&, VbArray<Variant, 1>&, Text&) override {
    rows = static_cast<long>(DbRowCount.toDouble());
    benchmark::DoNotOptimize(DatabaseTable(1, 1));
  }
  void Replot(double, LinkTables&) override {}
  long rows = 0;
};

struct QuietHost : LinkHost {
  Text KeywordBoxText() override { return "Qeldata"; }
  void SetProgressVisible(bool) override {}
  void SetRedrawSpeed(int) override {}
  // The benchmark's workbook is always there: no wait for a range.
  void ShowSpecPrompt(const Text&) override {}
  void HideSpecPrompt() override {}
  void Combo1_GotFocusRoutine() override {}
  bool WaitForWindowEvents() override { return false; }
  Text DemoMark() override { return Text(); }
  std::filesystem::path BundledDemoWorkbook() override { return {}; }
};

// Model lines under B2, the database from N2: "Table      1" in N4,
// "Table      9" in N10, then rows to N1003 (1,000 block rows).
void WriteLargeCase(const std::filesystem::path& file) {
  test::FixtureSheet s("Case");
  s.text(2, 2, "Qeldata large case").text(2, 3, "Rotation 0 360 10 Silent 1").active(2, 2);
  for (int k = 1; k <= 100; ++k) {
    s.text(2 + k, 2, "Al").text(2 + k, 3, "rect 1 2 3 4 5 6 7 8").text(2 + k, 4, "- 5");
    for (int c = 5; c <= 12; ++c) s.number(2 + k, c, k + c * 0.5);
  }
  s.text(2, 14, "DatabaseQelOmbix large").text(4, 14, "Table      1").text(10, 14, "Table      9");
  for (int r = 5; r <= 1003; ++r)
    for (int c = 14; c <= 34; ++c)
      if (r != 10 || c != 14) s.number(r, c, r * 0.25 + c);
  test::WriteXlsx(file, {s});
}

void ReadWorkbook(benchmark::State& state, bool fileReadEachTime) {
  test::TempFolder dir;
  const auto file = dir / "large.xlsx";
  WriteLargeCase(file);
  QuietPort port;
  LibraryState library;
  MemorySettingsStore settings;
  QuietHost host;
  CountingDriver driver;
  LinkShared shared;
  LinkOutputs out;
  CommExcelState comm;
  WatchExcelState watch;
  const ReplotAsk read;
  for (auto _ : state) {
    WorkbookLayer layer(settings, port, [&] { return std::optional<std::string>(file.string()); });
    if (!fileReadEachTime) {
      state.PauseTiming();
      layer.Attach();
      state.ResumeTiming();
    }
    LinkContext cx{port, library, layer, host, driver, shared, out, comm, watch, read};
    CommExcel(cx);
  }
  if (driver.rows != 1000) state.SkipWithError("the database block was not read whole");
}

void BM_ReadWorkbookFile(benchmark::State& state) { ReadWorkbook(state, true); }
void BM_ReadOpenWorkbook(benchmark::State& state) { ReadWorkbook(state, false); }

// A few cells, then the rest of the sheet as one empty row repeated
// 1,048,570 times, each of the sheet's 16,384 columns in it.
void BM_ReadOdsOfRepeatedRows(benchmark::State& state) {
  test::TempFolder dir;
  const auto file = dir / "rows.ods";
  std::string rows;
  for (int r = 1; r <= 6; ++r)
    rows +=
        "<table:table-row><table:table-cell office:value-type=\"float\" "
        "office:value=\"" +
        std::to_string(r) +
        "\"/><table:table-cell "
        "table:number-columns-repeated=\"16383\"/></table:table-row>";
  rows +=
      "<table:table-row "
      "table:number-rows-repeated=\"1048570\"><table:table-cell "
      "table:number-columns-repeated=\"16384\"/></table:table-row>";
  test::WriteBytes(file, test::ZipBytes(test::OdsEntries("<table:table table:name=\"T\">" + rows + "</table:table>")));
  std::size_t cells = 0;
  for (auto _ : state) cells = LoadWorkbookFile(file).sheets[0].cells.size();
  if (cells != 6) state.SkipWithError("the six cells were not read");
}

// 3,000 formulas of 2,211 ASCII characters in A1:A3000, each saved with
// its result: nothing is left to calculate.
constexpr Long kLongFormulas = 3000;

std::string LongFormula() {
  std::string formula = "1";
  for (int k = 0; k < 170; ++k) formula += "+SUM(B1:B9)*2";
  return formula;
}

void WriteLongFormulas(const std::filesystem::path& file) {
  const std::string formula = LongFormula();
  std::string rows;
  for (Long r = 1; r <= kLongFormulas; ++r)
    rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><f>" + formula +
            "</f><v>1</v></c></row>";
  test::WriteBytes(file, test::ZipBytes(test::XlsxEntries("<sheetData>" + rows + "</sheetData>")));
}

bool LongFormulasRead(const WorkbookModel& m) {
  const CellContent* last = m.sheets.empty() ? nullptr : m.sheets[0].find(kLongFormulas, 1);
  return last != nullptr && last->formula == "=" + LongFormula();
}

void BM_ReadLongFormulas(benchmark::State& state) {
  test::TempFolder dir;
  const auto file = dir / "formulas.xlsx";
  WriteLongFormulas(file);
  bool read = false;
  for (auto _ : state) read = LongFormulasRead(LoadWorkbookFile(file));
  if (!read) state.SkipWithError("the formulas were not read");
}

// The formulas' texts as the engine takes them, in Windows-1252, through
// the automation objects.
void BM_LongFormulasInWindows1252(benchmark::State& state) {
  test::TempFolder dir;
  const auto file = dir / "formulas.xlsx";
  WriteLongFormulas(file);
  auto book = std::make_shared<OpenWorkbook>();
  book->model = LoadWorkbookFile(file);
  if (!LongFormulasRead(book->model)) state.SkipWithError("the formulas were not read");
  const ExcelApplication app(nullptr, book, '.');
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (Long r = 1; r <= kLongFormulas; ++r) {
      const Text t = app.Cells(r, 1).Formula();
      bytes += t.size();
      benchmark::DoNotOptimize(t.data());
    }
  }
  benchmark::DoNotOptimize(bytes);
}

BENCHMARK(BM_ReadWorkbookFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOpenWorkbook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOdsOfRepeatedRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLongFormulas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongFormulasInWindows1252)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qel

BENCHMARK_MAIN();
