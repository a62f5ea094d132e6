// Reading hostile workbooks through the link: a long chain of formulas saved
// without results (and one as long as the bound on them), one formula cell
// repeated millions of times (and a file of numbers at the bound of cells,
// the worst one admitted), deeply nested settings, one huge attribute, one
// huge cell text (.xlsx shared text, .ods cell, .csv field) and elements
// nested ten million deep. Then the formulas saved without results that
// cost the calculation (16,000 parentheses, 10,000 calls of WAIT, a sum over
// a whole sheet, 5,000 sums over 10,000 cells of formulas, thousands of
// formulas of 32,000 characters), a shared formula of 32,000 characters
// with 100,000 followers, millions of sheets, 100 sheets naming one part of
// 127 MiB, settings with 300,000 cursors and 1,600,000 cells beyond the
// sheet's last column, each a run of 32,767 blanks.
//
// Each file is written once into a temporary folder (the big parts streamed
// to disk, then packed by libzip). Each read runs in a child process, so
// that its peak memory is its own ("peak_MiB", with the child's start in
// "start_MiB") and a crash, a run beyond a minute or beyond 4 GiB is
// reported instead of ending the benchmark. The time is the read alone.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "silent_port.h"
#include "numerics/settings_store.h"
#include "workbook/automation.h"
#include "workbook/fixture_workbook.h"
#include "workbook/fixture_zip.h"
#include "workbook/workbook_layer.h"

namespace qel {
namespace {

// A child still reading after this long is stopped.
constexpr unsigned kChildSeconds = 60;
// Nor may it take more than this much address space.
constexpr rlim_t kChildBytes = rlim_t{4} << 30;

using PartWriter = std::function<void(std::ostream&)>;

// Writes `repeat` times the text, in pieces of some MiB.
void Repeat(std::ostream& out, const std::string& text, std::size_t repeat) {
  std::string piece;
  const std::size_t perPiece =
      std::min(repeat, std::max<std::size_t>(1, (std::size_t{4} << 20) / std::max<std::size_t>(1, text.size())));
  for (std::size_t k = 0; k < perPiece; ++k) piece += text;
  for (std::size_t done = 0; done < repeat; done += perPiece)
    out.write(piece.data(), static_cast<std::streamsize>(text.size() * std::min(perPiece, repeat - done)));
}

// A zip of the given small parts, one part written by `big` replacing the
// small part of that name; every part packed.
void WriteZip(const std::filesystem::path& file, std::vector<test::ZipEntry> parts, const std::string& bigName,
              const PartWriter& big) {
  const std::filesystem::path bigFile = file.string() + ".part";
  {
    std::ofstream out(bigFile, std::ios::binary);
    big(out);
  }
  int error = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (z == nullptr) throw std::runtime_error("cannot create " + file.string());
  for (const test::ZipEntry& e : parts) {
    zip_source_t* src = e.name == bigName ? zip_source_file(z, bigFile.c_str(), 0, -1)
                                          : zip_source_buffer(z, e.data.data(), e.data.size(), 0);
    const zip_int64_t index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_OVERWRITE);
    if (index < 0) throw std::runtime_error("cannot add " + e.name);
    zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
  }
  if (zip_close(z) != 0) throw std::runtime_error("cannot write " + file.string());
  std::filesystem::remove(bigFile);
}

const std::string kXlsxNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

void WriteXlsxSheet(const std::filesystem::path& file, const PartWriter& sheetData) {
  WriteZip(file, test::XlsxEntries(""), "xl/worksheets/sheet1.xml", [&](std::ostream& out) {
    out << "<worksheet " << kXlsxNs << "><sheetData>";
    sheetData(out);
    out << "</sheetData></worksheet>";
  });
}

// The start of the content part, as the fixtures write it, up to the body.
std::string OdsContentHead() {
  const std::string whole = test::OdsEntries("@")[1].data;
  return whole.substr(0, whole.find('@'));
}
const std::string kOdsContentTail = "</office:spreadsheet></office:body></office:document-content>";

void WriteOdsContent(const std::filesystem::path& file, const PartWriter& tables) {
  WriteZip(file, test::OdsEntries(""), "content.xml", [&](std::ostream& out) {
    out << OdsContentHead();
    tables(out);
    out << kOdsContentTail;
  });
}

constexpr std::size_t kMiB = std::size_t{1} << 20;

// ------------------------------------------------------------ the files

// A1=A2+1, A2=A3+1, ... saved without results, the last a number.
void ChainOfFormulas(const std::filesystem::path& file, std::size_t length) {
  WriteXlsxSheet(file, [&](std::ostream& out) {
    for (std::size_t r = 1; r <= length; ++r)
      out << "<row r=\"" << r << "\"><c r=\"A" << r << "\"><f>A" << r + 1 << "+1</f></c></row>";
    out << "<row r=\"" << length + 1 << "\"><c r=\"A" << length + 1 << "\"><v>1</v></c></row>";
  });
}

// A1 a number, then one formula cell on A1 repeated over 3,900 rows of
// 1,000 columns: far beyond the bound of cells, in a few hundred bytes.
void RepeatedFormula(const std::filesystem::path& file) {
  WriteOdsContent(file, [&](std::ostream& out) {
    out << "<table:table table:name=\"T\"><table:table-row><table:table-cell office:value-type=\"float\" "
           "office:value=\"1\"/></table:table-row><table:table-row table:number-rows-repeated=\"3900\">"
           "<table:table-cell table:formula=\"of:=[.A1]+1\" table:number-columns-repeated=\"1000\"/>"
           "</table:table-row></table:table>";
  });
}

// One number cell repeated over 1,024 rows of 1,024 columns: as many cells
// as are read, the worst file admitted.
void NumbersAtTheBound(const std::filesystem::path& file) {
  WriteOdsContent(file, [&](std::ostream& out) {
    out << "<table:table table:name=\"T\"><table:table-row table:number-rows-repeated=\"1024\">"
           "<table:table-cell office:value-type=\"float\" office:value=\"2\" "
           "table:number-columns-repeated=\"1024\"/></table:table-row></table:table>";
  });
}

// Config items nested one in the other, outside any view.
void NestedSettings(const std::filesystem::path& file, std::size_t depth) {
  auto parts = test::OdsEntries("<table:table table:name=\"T\"/>", "<x/>");
  WriteZip(file, parts, "settings.xml", [&](std::ostream& out) {
    out << "<office:document-settings xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\"><office:settings>"
           "<config:config-item-set config:name=\"ooo:configuration-settings\">";
    Repeat(out,
           "<config:config-item-map-entry config:name=\"e\"><config:config-item config:name=\"i\" "
           "config:type=\"int\">1</config:config-item>",
           depth);
    Repeat(out, "</config:config-item-map-entry>", depth);
    out << "</config:config-item-set></office:settings></office:document-settings>";
  });
}

// A cell with one attribute of that many bytes.
void HugeAttribute(const std::filesystem::path& file, std::size_t bytes) {
  WriteXlsxSheet(file, [&](std::ostream& out) {
    out << "<row r=\"1\"><c r=\"A1\" s=\"";
    Repeat(out, "a", bytes);
    out << "\"><v>1</v></c></row>";
  });
}

void HugeSharedText(const std::filesystem::path& file, std::size_t bytes) {
  auto parts = test::XlsxEntries("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>", "<si/>");
  WriteZip(file, parts, "xl/sharedStrings.xml", [&](std::ostream& out) {
    out << "<sst " << kXlsxNs << "><si><t>";
    Repeat(out, "a", bytes);
    out << "</t></si></sst>";
  });
}

void HugeOdsCell(const std::filesystem::path& file, std::size_t bytes) {
  WriteOdsContent(file, [&](std::ostream& out) {
    out << "<table:table table:name=\"T\"><table:table-row><table:table-cell office:value-type=\"string\"><text:p>";
    Repeat(out, "a", bytes);
    out << "</text:p></table:table-cell></table:table-row></table:table>";
  });
}

void HugeCsvField(const std::filesystem::path& file, std::size_t bytes) {
  std::ofstream out(file, std::ios::binary);
  out << "Qeldata,\"";
  Repeat(out, "a", bytes);
  out << "\",2\n3,4\n";
}

// Elements nested that deep inside a cell's inline text.
void DeepNesting(const std::filesystem::path& file, std::size_t depth) {
  WriteXlsxSheet(file, [&](std::ostream& out) {
    out << "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>";
    Repeat(out, "<x>", depth);
    Repeat(out, "</x>", depth);
    out << "</is></c></row>";
  });
}

// One formula of that many parentheses around a number, saved without a
// result.
void DeepParentheses(const std::filesystem::path& file, std::size_t levels) {
  WriteXlsxSheet(file, [&](std::ostream& out) {
    out << "<row r=\"1\"><c r=\"A1\"><f>";
    Repeat(out, "(", levels);
    out << "1";
    Repeat(out, ")", levels);
    out << "</f></c></row>";
  });
}

// One cell calling WAIT() repeated over 10 rows of 1,000 columns.
void RepeatedWait(const std::filesystem::path& file) {
  WriteOdsContent(file, [&](std::ostream& out) {
    out << "<table:table table:name=\"T\"><table:table-row table:number-rows-repeated=\"10\">"
           "<table:table-cell table:formula=\"of:=WAIT()\" table:number-columns-repeated=\"1000\"/>"
           "</table:table-row></table:table>";
  });
}

// One formula over the whole sheet of the formula model.
void WholeSheetSum(const std::filesystem::path& file) {
  WriteXlsxSheet(file, [&](std::ostream& out) {
    out << "<row r=\"1\"><c r=\"A1\"><f>SUM(B1:AMJ1048576)</f></c><c r=\"B1\"><v>1</v></c></row>";
  });
}

// 5,000 sums over B1:B10000, whose first 5,000 cells are formulas; all saved
// without results.
void SumsOverFormulas(const std::filesystem::path& file) {
  WriteXlsxSheet(file, [&](std::ostream& out) {
    for (int r = 1; r <= 5000; ++r)
      out << "<row r=\"" << r << "\"><c r=\"A" << r << "\"><f>SUM(B$1:B$10000)</f></c><c r=\"B" << r
          << "\"><f>1+" << r << "</f></c></row>";
  });
}

// `count` formulas 1+1+... of 32,001 characters saved without results.
void LongFormulas(const std::filesystem::path& file, std::size_t count) {
  WriteXlsxSheet(file, [&](std::ostream& out) {
    for (std::size_t r = 1; r <= count; ++r) {
      out << "<row r=\"" << r << "\"><c r=\"A" << r << "\"><f>";
      Repeat(out, "1+", 16000);
      out << "1</f></c></row>";
    }
  });
}

// A shared formula of 32,001 characters in A1 and 100,000 followers under
// it, their values saved.
void SharedFollowers(const std::filesystem::path& file) {
  WriteXlsxSheet(file, [&](std::ostream& out) {
    out << "<row r=\"1\"><c r=\"A1\"><f t=\"shared\" si=\"0\" ref=\"A1:A100001\">";
    Repeat(out, "B1+", 10667);
    out << "B1</f><v>1</v></c></row>";
    for (int r = 2; r <= 100001; ++r)
      out << "<row r=\"" << r << "\"><c r=\"A" << r << "\"><f t=\"shared\" si=\"0\"/><v>1</v></c></row>";
  });
}

void ManyTables(const std::filesystem::path& file, std::size_t count) {
  WriteOdsContent(file, [&](std::ostream& out) { Repeat(out, "<table:table/>", count); });
}

void ManySheets(const std::filesystem::path& file, std::size_t count) {
  auto parts = test::XlsxEntries("");
  WriteZip(file, parts, "xl/workbook.xml", [&](std::ostream& out) {
    out << "<workbook " << kXlsxNs << "><sheets>";
    Repeat(out, "<sheet/>", count);
    out << "</sheets></workbook>";
  });
}

// `sheets` sheets naming one worksheet part of 127 MiB of empty rows.
void SheetsOnOnePart(const std::filesystem::path& file, std::size_t sheets) {
  auto parts = test::XlsxEntries("");
  std::string list;
  for (std::size_t k = 1; k <= sheets; ++k)
    list += "<sheet name=\"S" + std::to_string(k) + "\" sheetId=\"" + std::to_string(k) + "\" r:id=\"rId1\"/>";
  parts[2].data = "<workbook " + kXlsxNs +
                  " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>" + list +
                  "</sheets></workbook>";
  WriteZip(file, parts, "xl/worksheets/sheet1.xml", [&](std::ostream& out) {
    out << "<worksheet " << kXlsxNs << "><sheetData>";
    Repeat(out, "<row/>", (std::size_t{127} << 20) / 6);
    out << "</sheetData></worksheet>";
  });
}

// A settings part with cursors for `count` tables the workbook lacks.
void SettingsCursors(const std::filesystem::path& file, std::size_t count) {
  auto parts = test::OdsEntries("<table:table table:name=\"T\"/>", "<x/>");
  WriteZip(file, parts, "settings.xml", [&](std::ostream& out) {
    out << "<office:document-settings xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\"><office:settings>"
           "<config:config-item-set config:name=\"ooo:view-settings\"><config:config-item-map-indexed "
           "config:name=\"Views\"><config:config-item-map-entry><config:config-item-map-named "
           "config:name=\"Tables\">";
    for (std::size_t k = 0; k < count; ++k)
      out << "<config:config-item-map-entry config:name=\"X" << k
          << "\"><config:config-item config:name=\"CursorPositionX\" config:type=\"int\">1</config:config-item>"
             "</config:config-item-map-entry>";
    out << "</config:config-item-map-named></config:config-item-map-entry></config:config-item-map-indexed>"
           "</config:config-item-set></office:settings></office:document-settings>";
  });
}

// `count` cells beyond the sheet's last column, each a run of 32,767 blanks.
void BlankRunsBeyondTheSheet(const std::filesystem::path& file, std::size_t count) {
  WriteOdsContent(file, [&](std::ostream& out) {
    out << "<table:table table:name=\"T\"><table:table-row><table:table-cell "
           "table:number-columns-repeated=\"16384\"/>";
    Repeat(out, "<table:table-cell><text:p><text:s text:c=\"32767\"/></text:p></table:table-cell>", count);
    out << "</table:table-row></table:table>";
  });
}

// ------------------------------------------------------------ the reads

test::TempFolder& Folder() {
  static test::TempFolder folder;
  return folder;
}

// The file of that name, written on first use.
std::filesystem::path Hostile(const std::string& name, const std::function<void(const std::filesystem::path&)>& write) {
  static std::map<std::string, std::filesystem::path> written;
  auto it = written.find(name);
  if (it == written.end()) {
    const std::filesystem::path file = Folder() / name;
    write(file);
    it = written.emplace(name, file).first;
  }
  return it->second;
}

struct ChildReport {
  double seconds = 0;
  long warnings = 0;
  long startKiB = 0;
};

long MaxRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Attaches the link to the file in a child process, as the program does.
ChildReport ReadInChild(const std::filesystem::path& file) {
  ChildReport report;
  bench::SilentPort port;
  MemorySettingsStore settings;
  report.startKiB = MaxRssKiB();
  WorkbookLayer layer(settings, port, [&] { return std::optional<std::string>(file.string()); });
  const auto start = std::chrono::steady_clock::now();
  try {
    layer.Attach();
  } catch (const VbError&) {  // the link cannot attach: the reason is in the log
  }
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  report.warnings = port.warnings;
  return report;
}

void ReadHostile(benchmark::State& state, const std::filesystem::path& file) {
  double peakMiB = 0, startMiB = 0;
  long warnings = 0;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      alarm(kChildSeconds);
      // A read that runs away ends on its allocation instead of taking the
      // machine's memory.
      const rlimit memory{kChildBytes, kChildBytes};
      setrlimit(RLIMIT_AS, &memory);
      const ChildReport r = ReadInChild(file);
      const ssize_t written = write(fds[1], &r, sizeof r);
      _exit(written == sizeof r ? 0 : 1);
    }
    close(fds[1]);
    ChildReport r;
    const ssize_t got = read(fds[0], &r, sizeof r);
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (WIFSIGNALED(status) || got != sizeof r) {
      const int sig = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      state.SkipWithError((sig == SIGALRM ? "still reading after " + std::to_string(kChildSeconds) + " s"
                                          : "the read ended with signal " + std::to_string(sig) + " (" +
                                                strsignal(sig) + ")")
                              .c_str());
      return;
    }
    state.SetIterationTime(r.seconds);
    peakMiB = std::max(peakMiB, usage.ru_maxrss / 1024.0);
    startMiB = r.startKiB / 1024.0;
    warnings = r.warnings;
  }
  state.counters["peak_MiB"] = peakMiB;
  state.counters["start_MiB"] = startMiB;
  state.counters["warnings"] = static_cast<double>(warnings);
}

void BM_ChainOfFormulas(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  ReadHostile(state, Hostile("chain" + std::to_string(n) + ".xlsx", [&](const auto& f) { ChainOfFormulas(f, n); }));
}
void BM_RepeatedFormula(benchmark::State& state) {
  ReadHostile(state, Hostile("repeated.ods", [](const auto& f) { RepeatedFormula(f); }));
}
void BM_NumbersAtTheBound(benchmark::State& state) {
  ReadHostile(state, Hostile("numbers.ods", [](const auto& f) { NumbersAtTheBound(f); }));
}
void BM_NestedSettings(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  ReadHostile(state, Hostile("settings" + std::to_string(n) + ".ods", [&](const auto& f) { NestedSettings(f, n); }));
}
void BM_HugeAttribute(benchmark::State& state) {
  const auto mib = static_cast<std::size_t>(state.range(0));
  ReadHostile(state,
              Hostile("attribute" + std::to_string(mib) + ".xlsx", [&](const auto& f) { HugeAttribute(f, mib * kMiB); }));
}
void BM_HugeSharedText(benchmark::State& state) {
  ReadHostile(state, Hostile("shared.xlsx", [](const auto& f) { HugeSharedText(f, 500 * kMiB); }));
}
void BM_HugeOdsCell(benchmark::State& state) {
  ReadHostile(state, Hostile("cell.ods", [](const auto& f) { HugeOdsCell(f, 500 * kMiB); }));
}
void BM_HugeCsvField(benchmark::State& state) {
  ReadHostile(state, Hostile("field.csv", [](const auto& f) { HugeCsvField(f, 500 * kMiB); }));
}
void BM_DeepNesting(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  ReadHostile(state, Hostile("nested" + std::to_string(n) + ".xlsx", [&](const auto& f) { DeepNesting(f, n); }));
}

void BM_DeepParentheses(benchmark::State& state) {
  ReadHostile(state, Hostile("parentheses.xlsx", [](const auto& f) { DeepParentheses(f, 16000); }));
}
void BM_RepeatedWait(benchmark::State& state) {
  ReadHostile(state, Hostile("wait.ods", [](const auto& f) { RepeatedWait(f); }));
}
void BM_WholeSheetSum(benchmark::State& state) {
  ReadHostile(state, Hostile("whole_sheet.xlsx", [](const auto& f) { WholeSheetSum(f); }));
}
void BM_SumsOverFormulas(benchmark::State& state) {
  ReadHostile(state, Hostile("sums.xlsx", [](const auto& f) { SumsOverFormulas(f); }));
}
void BM_LongFormulas(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  ReadHostile(state,
              Hostile("long_formulas" + std::to_string(n) + ".xlsx", [&](const auto& f) { LongFormulas(f, n); }));
}
void BM_SharedFollowers(benchmark::State& state) {
  ReadHostile(state, Hostile("shared_followers.xlsx", [](const auto& f) { SharedFollowers(f); }));
}
void BM_ManyTables(benchmark::State& state) {
  ReadHostile(state, Hostile("tables.ods", [](const auto& f) { ManyTables(f, 9'000'000); }));
}
void BM_ManySheets(benchmark::State& state) {
  ReadHostile(state, Hostile("sheets.xlsx", [](const auto& f) { ManySheets(f, 15'000'000); }));
}
void BM_SheetsOnOnePart(benchmark::State& state) {
  ReadHostile(state, Hostile("one_part.xlsx", [](const auto& f) { SheetsOnOnePart(f, 100); }));
}
void BM_SettingsCursors(benchmark::State& state) {
  ReadHostile(state, Hostile("cursors.ods", [](const auto& f) { SettingsCursors(f, 300'000); }));
}
void BM_BlankRunsBeyondTheSheet(benchmark::State& state) {
  ReadHostile(state, Hostile("blank_runs.ods", [](const auto& f) { BlankRunsBeyondTheSheet(f, 1'600'000); }));
}

BENCHMARK(BM_ChainOfFormulas)->Arg(10'000)->Arg(130'000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatedFormula)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumbersAtTheBound)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedSettings)->Arg(100'000)->Arg(300'000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HugeAttribute)->Arg(16)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HugeSharedText)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HugeOdsCell)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HugeCsvField)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepNesting)->Arg(10'000'000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepParentheses)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatedWait)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeSheetSum)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumsOverFormulas)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongFormulas)->Arg(3'000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedFollowers)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyTables)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManySheets)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetsOnOnePart)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsCursors)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlankRunsBeyondTheSheet)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qel

BENCHMARK_MAIN();
