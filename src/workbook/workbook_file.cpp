#include "workbook/workbook_file.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <ixion/cell.hpp>
#include <ixion/formula.hpp>
#include <ixion/formula_name_resolver.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/model_context.hpp>
#include <memory>
#include <orcus/orcus_csv.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/view.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "numerics/vb_text.h"
#include "workbook/ods_view_settings.h"

namespace qel {
namespace {

namespace ss = orcus::spreadsheet;

enum class FileFormat { Xlsx, Ods, Csv };

FileFormat FormatOf(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (ext == ".xlsx") return FileFormat::Xlsx;
  if (ext == ".ods") return FileFormat::Ods;
  if (ext == ".csv") return FileFormat::Csv;
  throw WorkbookFileError("not a workbook format this program reads (.xlsx, .ods, .csv): " + file.string());
}

// Excel writes characters that XML cannot hold as "_xHHHH_" (a carriage
// return is "_x000D_", a literal "_x" is "_x005F_x"); the reader keeps them.
std::string DecodeXlsxEscapes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && hex(s[i + 2]) && hex(s[i + 3]) && hex(s[i + 4]) &&
        hex(s[i + 5]) && s[i + 6] == '_') {
      const unsigned code = static_cast<unsigned>(std::stoul(std::string(s.substr(i + 2, 4)), nullptr, 16));
      if (code < 0x80) {
        out += static_cast<char>(code);
      } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
      }
      i += 6;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The engine text of a string the reader gives.
Text TextOf(std::string_view utf8, FileFormat format) {
  return ToCp1252(format == FileFormat::Xlsx ? DecodeXlsxEscapes(utf8) : std::string(utf8));
}

// A result the file saved with a formula, or false when it saved none: the
// reader marks a missing result (and a saved error value, which it cannot
// tell apart) as "no result", and a missing number as NaN.
bool TakeResult(const ixion::formula_result& res, FileFormat format, CellContent& cell) {
  switch (res.get_type()) {
    case ixion::formula_result::result_type::value:
      if (std::isnan(res.get_value())) return false;
      cell.kind = CellKind::Number;
      cell.number = res.get_value();
      return true;
    case ixion::formula_result::result_type::string:
      cell.kind = CellKind::Text;
      cell.text = TextOf(res.get_string(), format);
      return true;
    case ixion::formula_result::result_type::error:
      if (res.get_error() == ixion::formula_error_t::no_result_error) return false;
      cell.kind = CellKind::Error;
      cell.text = std::string(ixion::get_formula_error_name(res.get_error()));
      return true;
    case ixion::formula_result::result_type::matrix:
      break;
  }
  cell.kind = CellKind::Error;
  cell.text = "#VALUE!";
  return true;
}

bool CachedResult(const ixion::formula_cell& fc, FileFormat format, CellContent& cell) {
  try {
    return TakeResult(fc.get_result_cache(ixion::formula_result_wait_policy_t::throw_exception), format, cell);
  } catch (const std::exception&) {
    return false;
  }
}

struct PendingFormula {
  std::size_t sheet;
  ixion::abs_address_t address;
};

void CopySheetCells(const ixion::model_context& cxt, const ixion::formula_name_resolver& resolver, FileFormat format,
                    ixion::sheet_t s, SheetModel& sheet, std::vector<PendingFormula>& pending) {
  const ixion::abs_range_t range = cxt.get_data_range(s);
  if (!range.valid()) return;
  for (ixion::col_t c = range.first.column; c <= range.last.column; ++c) {
    for (ixion::row_t r = range.first.row; r <= range.last.row; ++r) {
      const ixion::abs_address_t a(s, r, c);
      CellContent cell;
      switch (cxt.get_celltype(a)) {
        case ixion::celltype_t::empty:
        case ixion::celltype_t::unknown:
          continue;
        case ixion::celltype_t::numeric:
          cell.kind = CellKind::Number;
          cell.number = cxt.get_numeric_value(a);
          break;
        case ixion::celltype_t::boolean:
          cell.kind = CellKind::Boolean;
          cell.number = cxt.get_boolean_value(a) ? 1 : 0;
          break;
        case ixion::celltype_t::string:
          cell.kind = CellKind::Text;
          cell.text = TextOf(cxt.get_string_value(a), format);
          break;
        case ixion::celltype_t::formula: {
          const ixion::formula_cell* fc = cxt.get_formula_cell(a);
          if (fc == nullptr) continue;
          try {
            cell.formula = "=" + ToCp1252(ixion::print_formula_tokens(cxt, a, resolver, fc->get_tokens()->get()));
          } catch (const std::exception&) {
            cell.formula = "=";  // a formula the reader cannot print still is one
          }
          if (!CachedResult(*fc, format, cell)) pending.push_back({static_cast<std::size_t>(s), a});
          break;
        }
      }
      sheet.cells[{static_cast<Long>(r) + 1, static_cast<Long>(c) + 1}] = std::move(cell);
    }
  }
}

// Calculates the formulas that came without a result, keeping the saved
// results of all the others as they are.
void CalculateMissingResults(ss::document& doc, FileFormat format, WorkbookModel& model,
                             const std::vector<PendingFormula>& pending) {
  if (pending.empty()) return;
  try {
    doc.recalc_formula_cells();
  } catch (const std::exception&) {
  }
  const ixion::model_context& cxt = doc.get_model_context();
  for (const PendingFormula& p : pending) {
    CellContent& cell =
        model.sheets[p.sheet].cells[{static_cast<Long>(p.address.row) + 1, static_cast<Long>(p.address.column) + 1}];
    const ixion::formula_cell* fc = cxt.get_formula_cell(p.address);
    if (fc == nullptr || !CachedResult(*fc, format, cell)) {
      cell.kind = CellKind::Error;
      cell.text = "#VALUE!";
    }
  }
}

void SetActiveCell(SheetModel& sheet, long row0, long column0) {
  if (row0 < 0 || column0 < 0 || row0 >= kSheetRows || column0 >= kSheetColumns) return;
  sheet.activeRow = static_cast<Long>(row0) + 1;
  sheet.activeColumn = static_cast<Long>(column0) + 1;
}

void TakeSavedView(FileFormat format, const std::filesystem::path& file, const ss::view& view, WorkbookModel& model) {
  if (format == FileFormat::Ods) {
    const OdsViewSettings settings = ReadOdsViewSettings(file);
    for (std::size_t i = 0; i < model.sheets.size(); ++i) {
      const std::string name = FromCp1252(model.sheets[i].name);
      if (name == settings.activeTable) model.activeSheet = i;
      auto it = settings.cursors.find(name);
      if (it != settings.cursors.end()) SetActiveCell(model.sheets[i], it->second.row, it->second.column);
    }
    return;
  }
  const ss::sheet_t active = view.get_active_sheet();
  if (active >= 0 && static_cast<std::size_t>(active) < model.sheets.size()) model.activeSheet = active;
  for (std::size_t i = 0; i < model.sheets.size(); ++i) {
    const ss::sheet_view* sv = view.get_sheet_view(static_cast<ss::sheet_t>(i));
    if (sv == nullptr) continue;
    ss::sheet_pane_t pane = sv->get_active_pane();
    if (pane == ss::sheet_pane_t::unspecified) pane = ss::sheet_pane_t::top_left;
    const ss::range_t& sel = sv->get_selection(pane);
    SetActiveCell(model.sheets[i], sel.first.row, sel.first.column);
  }
}

}  // namespace

WorkbookModel LoadWorkbookFile(const std::filesystem::path& file) {
  const FileFormat format = FormatOf(file);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw WorkbookFileError("no workbook file: " + file.string());

  auto doc = std::make_unique<ss::document>(ss::range_size_t{kSheetRows, kSheetColumns});
  ss::view view(*doc);
  ss::import_factory factory(*doc, view);
  factory.set_recalc_formula_cells(false);
  try {
    switch (format) {
      case FileFormat::Xlsx: {
        orcus::orcus_xlsx filter(&factory);
        filter.read_file(file.string());
        break;
      }
      case FileFormat::Ods: {
        orcus::orcus_ods filter(&factory);
        filter.read_file(file.string());
        break;
      }
      case FileFormat::Csv: {
        orcus::orcus_csv filter(&factory);
        filter.read_file(file.string());
        break;
      }
    }
  } catch (const std::exception& e) {
    throw WorkbookFileError("cannot read the workbook " + file.string() + ": " + e.what());
  }

  WorkbookModel model;
  model.file = file;
  const ixion::model_context& cxt = doc->get_model_context();
  auto resolver = ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, &cxt);
  std::vector<PendingFormula> pending;
  for (std::size_t s = 0; s < doc->get_sheet_count(); ++s) {
    SheetModel sheet;
    sheet.name = TextOf(doc->get_sheet_name(static_cast<ss::sheet_t>(s)), format);
    CopySheetCells(cxt, *resolver, format, static_cast<ixion::sheet_t>(s), sheet, pending);
    model.sheets.push_back(std::move(sheet));
  }
  if (model.sheets.empty()) model.sheets.emplace_back();
  // A text file has one sheet, named after the file as spreadsheet programs do.
  if (format == FileFormat::Csv) model.sheets[0].name = ToCp1252(file.stem().string());
  CalculateMissingResults(*doc, format, model, pending);
  TakeSavedView(format, file, view, model);
  return model;
}

}  // namespace qel
