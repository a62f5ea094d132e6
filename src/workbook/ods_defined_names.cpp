#include "workbook/ods_defined_names.h"

#include <string_view>

#include "numerics/vb_text.h"
#include "workbook/cell_parsing.h"
#include "workbook/odf_formula.h"
#include "workbook/sheet_model.h"
#include "workbook/xml_handler.h"

namespace qel::wbfile {
namespace {

constexpr std::string_view kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";

// A cell address as the file writes it ("$Sheet1.$A$1", "$'My sheet'.B2"):
// its table's name and its cell, or none.
struct CellAddress {
  std::string table;
  Long row = 1, column = 1;
};
std::optional<CellAddress> ParseCellAddress(std::string_view a) {
  if (!a.empty() && a.front() == '$') a.remove_prefix(1);
  std::size_t dot = std::string_view::npos;
  bool quoted = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == '\'') quoted = !quoted;
    if (!quoted && a[i] == '.') dot = i;
  }
  if (dot == std::string_view::npos) return std::nullopt;
  std::string table(a.substr(0, dot));
  if (table.size() >= 2 && table.front() == '\'' && table.back() == '\'') {
    std::string unquoted;
    for (std::size_t i = 1; i + 1 < table.size(); ++i) {
      unquoted += table[i];
      if (table[i] == '\'' && table[i + 1] == '\'') ++i;
    }
    table = std::move(unquoted);
  }
  CellAddress c;
  c.table = std::move(table);
  if (!ParseCellName(a.substr(dot + 1), c.row, c.column)) return std::nullopt;
  return c;
}

// The conversion takes what stands before the first "=" for the formula's
// namespace ("of:="): an expression written without one gets its "=".
std::string Prefixed(std::string_view expression) {
  return expression.find('=') == std::string_view::npos ? "=" + std::string(expression) : std::string(expression);
}

}  // namespace

void OdsDefinedNames::add(const XmlName& element, const XmlAttributes& atts, std::optional<std::size_t> sheet) {
  const char* name = atts.get(kTable, "name");
  const char* base = atts.get(kTable, "base-cell-address");
  const bool range = element.local == "named-range";
  const char* definition = atts.get(kTable, range ? "cell-range-address" : "expression");
  if (definition == nullptr) return;
  const std::string_view d(definition);
  // Longer than any formula, whatever its conversion: left out as one.
  const std::string formula = d.size() > DefinedNameBudget::kCollected
                                  ? std::string(d.substr(0, DefinedNameBudget::kCollected))
                                  : OdfFormulaToA1(range ? "=[" + std::string(d) + "]" : Prefixed(d));
  std::optional<DefinedName> kept = budget_.admit(name != nullptr ? name : "", formula);
  if (!kept) return;
  kept->sheet = sheet;
  Seen s{std::move(*kept), {}};
  // Without a base cell the references count from A1 of the first table.
  if (base != nullptr) {
    const std::optional<CellAddress> at = ParseCellAddress(base);
    if (!at) return;
    s.baseTable = at->table;
    s.name.baseRow = at->row;
    s.name.baseColumn = at->column;
  }
  seen_.push_back(std::move(s));
}

void OdsDefinedNames::finish(WorkbookModel& model) {
  for (Seen& s : seen_) {
    if (!s.baseTable.empty()) {
      std::size_t k = 0;
      while (k < model.sheets.size() && model.sheets[k].name != s.baseTable) ++k;
      if (k == model.sheets.size()) continue;
      s.name.baseSheet = k;
    }
    model.names.push_back(std::move(s.name));
  }
  seen_.clear();
  budget_.warnLeftOut(model);
}

}  // namespace qel::wbfile
