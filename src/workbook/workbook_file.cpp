/*
 * Loads a workbook from a path or from bytes into a WorkbookModel, and the lowercased extension
 * picks the reader. The .xlsx and .ods packages go through ReadZipped, which fills the model with
 * the format's reader and then calculates the formulas that reader left pending. A .csv file is
 * fed to a CsvReader in 1 MiB pieces under kMaxPartBytes, while .csv bytes go to ReadCsv whole.
 * BadWorkbook and StopRequested from any reader become WorkbookFileError and ReadStopped naming
 * the file. Finish runs only after a read that did not throw, and it tidies the model and prefixes
 * its warnings.
 */
#include "workbook/workbook_file.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "numerics/vb_text.h"
#include "workbook/bad_workbook.h"
#include "workbook/csv_reader.h"
#include "workbook/formula_cells.h"
#include "workbook/merged_texts.h"
#include "workbook/ods_reader.h"
#include "workbook/pending_formulas.h"
#include "workbook/read_stop.h"
#include "workbook/readable_file.h"
#include "workbook/shared_formulas.h"
#include "workbook/sheet_model.h"
#include "workbook/xlsx_reader.h"
#include "workbook/zip_package.h"

namespace qel {
namespace {

// Every message carries the file's path, so callers can show it as it is.
WorkbookFileError Unreadable(const std::filesystem::path& file, const std::string& reason) {
  return WorkbookFileError("cannot read the workbook " + file.string() + ": " + reason);
}

// Only the extension decides, without regard to case: "Book.XLSX" lowers to ".xlsx" and reads as
// Xlsx. A name with no extension throws here, before anything is opened.
WorkbookKind FormatOf(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (ext == ".xlsx") return WorkbookKind::Xlsx;
  if (ext == ".ods") return WorkbookKind::Ods;
  if (ext == ".csv") return WorkbookKind::Csv;
  throw Unreadable(file, "not a workbook format this program reads (.xlsx, .ods, .csv)");
}

// The zipped formats, from the archive opened.
void ReadZipped(wbfile::ZipPackage zip, WorkbookKind format, WorkbookModel& model, const WorkbookReadControl& control) {
  // The archive looks at the same stop, so reading its entries can end the read too.
  zip.stopOn(control.stop);
  model.kind = format;
  // Filled by either reader with the formulas saved without a result; shared is filled only on the
  // .xlsx path, and the .ods path leaves it empty.
  wbfile::PendingFormulas pending;
  std::vector<wbfile::SharedFormulas> shared;
  if (format == WorkbookKind::Xlsx)
    wbfile::ReadXlsx(zip, model, pending, shared, control.stop);
  else
    wbfile::ReadOds(zip, model, pending, control.stop);
  // Runs once, after the whole package is read, over everything pending.
  wbfile::CalculateFormulas(model, pending, shared, control.calc, control.stop);
}

void Finish(const std::filesystem::path& file, WorkbookKind format, WorkbookModel& model) {
  model.file = file;
  model.kind = format;
  // A model with no sheet gets one empty sheet, so sheets[0] below and the active sheet index
  // always have one to point at.
  if (model.sheets.empty()) model.sheets.emplace_back();
  if (model.activeSheet >= model.sheets.size()) model.activeSheet = 0;
  // A text file has one sheet, named after the file as spreadsheet programs do.
  if (format == WorkbookKind::Csv) model.sheets[0].name = file.stem().string();
  wbfile::WarnLostInSheetNames(model);
  wbfile::WarnMergedTexts(model);
  // Also covers the warnings the two calls above just added: each warning gets the path once,
  // here.
  for (std::string& w : model.warnings) w = "the workbook " + file.string() + ": " + w;
}

// Called only for the zipped formats, so anything but Xlsx means .ods.
const char* KindOf(WorkbookKind format) { return format == WorkbookKind::Xlsx ? ".xlsx" : ".ods"; }

}  // namespace

WorkbookModel LoadWorkbookFile(const std::filesystem::path& file, const WorkbookReadControl& control) {
  // Outside the try: an unknown extension throws its WorkbookFileError directly.
  const WorkbookKind format = FormatOf(file);
  WorkbookModel model;
  try {
    if (format == WorkbookKind::Csv) {
      wbfile::ReadableFile in(file);
      // Read in pieces: a file is never held whole. A file that grows while
      // it is read (or claims no size, as the system's own files do) is
      // held to the same bound.
      auto tooBig = [] { return wbfile::BadWorkbook("it is bigger than this program reads"); };
      // The size the file claims is checked first; the running total at the loop covers a file
      // that grows or claims 0.
      if (in.size() > wbfile::kMaxPartBytes) throw tooBig();
      wbfile::CsvReader reader(model, control.stop);
      std::vector<char> piece(1 << 20);
      std::uint64_t total = 0;
      // The loop ends when read returns 0 bytes.
      while (const std::size_t got = in.read(piece.data(), piece.size())) {
        // Looked at between pieces, so a stop waits at most for one 1 MiB piece.
        wbfile::CheckStop(control.stop);
        total += got;
        if (total > wbfile::kMaxPartBytes) throw tooBig();
        reader.feed(std::string_view(piece.data(), got));
      }
      reader.finish();
    } else {
      ReadZipped(wbfile::ZipPackage::FromFile(file, KindOf(format)), format, model, control);
    }
  } catch (const wbfile::BadWorkbook& e) {
    throw Unreadable(file, e.what());
  } catch (const wbfile::StopRequested&) {
    throw ReadStopped(file);
  }
  Finish(file, format, model);
  return model;
}

WorkbookModel LoadWorkbookBytes(const void* data, std::size_t size, const std::filesystem::path& name,
                                const WorkbookReadControl& control) {
  // The name only chooses the format and labels messages; nothing is read from that path.
  const WorkbookKind format = FormatOf(name);
  WorkbookModel model;
  try {
    if (format == WorkbookKind::Csv)
      wbfile::ReadCsv(std::string_view(static_cast<const char*>(data), size), model);
    else
      ReadZipped(wbfile::ZipPackage::FromBytes(data, size, KindOf(format)), format, model, control);
  } catch (const wbfile::BadWorkbook& e) {
    throw Unreadable(name, e.what());
  } catch (const wbfile::StopRequested&) {
    throw ReadStopped(name);
  }
  Finish(name, format, model);
  return model;
}

}  // namespace qel
