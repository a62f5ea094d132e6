// Formulas that need a spreadsheet model: those saved without a result are
// calculated, and a shared formula's text is written for each of its cells.
// Both are the calculation helper's work (calc_helper.h): this side sends it
// the cells and formulas and stores what it answers, or says why it could
// not.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calc_contract/calc_protocol.h"
#include "numerics/vb_text.h"
#include "workbook/calc_helper.h"
#include "workbook/helper_warning.h"
#include "workbook/workbook_parts.h"

namespace qel::wbfile {

namespace {

// The columns the model spans: those the cells use, and at least the first
// 1,024 that formulas commonly name; each costs every sheet a column store.
Long ModelColumns(const WorkbookModel& model) {
  Long columns = 1024;
  for (const SheetModel& sheet : model.sheets)
    for (const auto& [place, cell] : sheet.cells) columns = std::max(columns, place.second);
  return columns;
}

// A formula not calculated reads "#VALUE!".
void ReadsValueError(CellContent& cell) {
  cell.kind = CellKind::Error;
  cell.text = "#VALUE!";
}

// Every cell of the pending formulas reads "#VALUE!" (saved results stand).
void NotCalculated(WorkbookModel& model, const std::vector<PendingFormula>& pending) {
  for (const PendingFormula& p : pending) {
    auto it = model.sheets[p.sheet].cells.find({p.row, p.column});
    if (it != model.sheets[p.sheet].cells.end()) ReadsValueError(it->second);
  }
}

// What the helper is sent; followerCells receives the cell of each
// follower sent, in order.
CalcRequest RequestOf(WorkbookModel& model, const std::vector<PendingFormula>& pending,
                      const std::vector<SharedFormulas>& shared, std::vector<CellContent*>& followerCells) {
  CalcRequest q;
  q.columns = ModelColumns(model);
  q.sharedTextBudget = kMaxSharedFormulaText;
  std::uint64_t textBytes = 0;
  for (std::size_t s = 0; s < model.sheets.size(); ++s) {
    q.sheetNames.push_back(FromCp1252(model.sheets[s].name));
    for (const auto& [place, cell] : model.sheets[s].cells) {
      textBytes += cell.text.size() + cell.formula.size();
      CalcValueKind kind;
      switch (cell.kind) {
        case CellKind::Number:
          kind = CalcValueKind::Number;
          break;
        case CellKind::Boolean:
          kind = CalcValueKind::Boolean;
          break;
        case CellKind::Text:
          kind = CalcValueKind::Text;
          break;
        default:
          continue;
      }
      q.values.push_back({static_cast<std::uint32_t>(s), place.first, place.second, kind, cell.number,
                          kind == CalcValueKind::Text ? FromCp1252(cell.text) : std::string()});
    }
  }
  // The results' texts take what is left of the workbook's text bound, up
  // to their own.
  q.resultTextBudget =
      std::min<std::uint64_t>(kMaxResultTextBytes, kMaxTextBytes - std::min<std::uint64_t>(textBytes, kMaxTextBytes));
  for (const PendingFormula& p : pending) {
    const CellContent* cell = model.sheets[p.sheet].find(p.row, p.column);
    q.pending.push_back({static_cast<std::uint32_t>(p.sheet), p.row, p.column,
                         cell != nullptr && cell->formula.size() >= 2 ? FromCp1252(cell->formula.substr(1))
                                                                      : std::string()});
  }
  for (const SharedFormulas& s : shared) {
    std::map<std::string, std::uint32_t> masterIndex;
    for (const SharedFollower& f : s.followers) {
      const auto master = s.masters.find(f.si);
      if (master == s.masters.end()) continue;
      auto cell = model.sheets[s.sheet].cells.find({f.row, f.column});
      if (cell == model.sheets[s.sheet].cells.end()) continue;
      const auto [index, first] = masterIndex.try_emplace(f.si, static_cast<std::uint32_t>(q.masters.size()));
      if (first) {
        const SharedMaster& m = master->second;
        q.masters.push_back({static_cast<std::uint32_t>(s.sheet), m.row, m.column, m.formula});
      }
      q.followers.push_back({index->second, f.row, f.column});
      followerCells.push_back(&cell->second);
    }
  }
  return q;
}

std::string HelperFault(std::size_t pending, std::size_t followers, const std::string& helper,
                        const std::string& fault) {
  std::string what;
  if (pending > 0)
    what = "its " + std::to_string(pending) + " formulas saved without a result are not calculated and read #VALUE!";
  if (followers > 0)
    what += std::string(what.empty() ? "the" : ", and the") + " formula texts of " + std::to_string(followers) +
            " cells of shared formulas are not written out";
  return what + ": the calculation helper " + helper + (helper.empty() ? "" : " ") + fault;
}

}  // namespace

void CalculateFormulas(WorkbookModel& model, const PendingFormulas& pendingFormulas,
                       const std::vector<SharedFormulas>& shared, const CalcHelperSettings& settings,
                       const ReadStop* stop) {
  std::vector<PendingFormula> pending = pendingFormulas.list();
  if (pendingFormulas.beyondBound()) {
    // Their places were not kept: each is a formula cell still without a value.
    for (SheetModel& sheet : model.sheets)
      for (auto& [place, cell] : sheet.cells)
        if (cell.kind == CellKind::Empty && !cell.formula.empty()) ReadsValueError(cell);
    model.warnings.push_back("its " + std::to_string(pendingFormulas.count()) +
                             " formulas saved without a result are not calculated, more than the " +
                             std::to_string(PendingFormulas::kMaxCalculated) + " this program calculates");
    pending.clear();
  }
  if (model.sheets.size() > kMaxCalcSheets) {
    if (!pending.empty()) {
      NotCalculated(model, pending);
      model.warnings.push_back(
          "its formulas saved without a result are not calculated in a workbook of more than " +
          std::to_string(kMaxCalcSheets) + " sheets");
    }
    return;
  }
  std::vector<CellContent*> followerCells;
  CalcRequest request = RequestOf(model, pending, shared, followerCells);
  const std::size_t pendingSent = request.pending.size(), followersSent = request.followers.size();
  if (pendingSent == 0 && followersSent == 0) return;

  std::string helper;
  CalcOutcome outcome;
  const FoundCalcHelper found = settings.helper ? FoundCalcHelper{settings.helper, {}} : FindCalcHelper();
  if (!found.path) {
    outcome.fault = found.missing;
  } else {
    helper = found.path->string();
    outcome = RunCalcHelper(*found.path, std::move(request), settings, stop);
  }
  if (!outcome.response) {
    NotCalculated(model, pending);
    model.warnings.push_back(HelperFault(pendingSent, followersSent, helper, outcome.fault));
    return;
  }
  CalcResponse& a = *outcome.response;
  for (std::size_t k = 0; k < followerCells.size(); ++k)
    if (!a.followerFormulas[k].empty()) followerCells[k]->formula = "=" + ToCp1252(a.followerFormulas[k]);
  if (a.sharedLeftOut > 0)
    model.warnings.push_back("the formula texts of " + std::to_string(a.sharedLeftOut) +
                             " cells of shared formulas are not written out: their formulas are longer than " +
                             std::to_string(kMaxFormulaText) + " characters or all of them longer than " +
                             WholeMiB(kMaxSharedFormulaText));
  for (std::size_t k = 0; k < pending.size(); ++k) {
    const PendingFormula& p = pending[k];
    auto it = model.sheets[p.sheet].cells.find({p.row, p.column});
    if (it == model.sheets[p.sheet].cells.end()) continue;
    CellContent& cell = it->second;
    CalcResult& r = a.results[k];
    switch (r.kind) {
      case CalcResultKind::Number:
        cell.kind = CellKind::Number;
        cell.number = r.number;
        break;
      case CalcResultKind::Text:
        cell.kind = CellKind::Text;
        cell.text = ToCp1252(r.text);
        break;
      case CalcResultKind::Error:
        cell.kind = CellKind::Error;
        cell.text = ToCp1252(r.text);
        break;
      case CalcResultKind::NotCalculated:
        ReadsValueError(cell);
        break;
    }
    std::string().swap(r.text);  // the answer's copy goes as the cell takes its own
  }
  for (const std::string& warning : a.warnings) model.warnings.push_back(CheckedHelperWarning(warning));
}

}  // namespace qel::wbfile
