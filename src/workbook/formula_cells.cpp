// Formulas that need a spreadsheet model: those saved without a result are
// calculated, and a shared formula's text is written for each of its cells.
// Only these run on the calculation library; every saved value is read by
// the readers themselves.
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <ixion/cell.hpp>
#include <ixion/formula.hpp>
#include <ixion/formula_name_resolver.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/model_context.hpp>

#include "numerics/vb_text.h"
#include "workbook/pending_formula_bounds.h"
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

// The calculation library sorts the formulas by recursing once per formula
// along a chain of them (some hundred bytes of stack a level): it runs on a
// thread of its own with room for the longest chain within the bound, on
// whichever thread the workbook is read.
constexpr std::size_t kCalculationStack = std::size_t{16} << 20;

template <class F>
void OnLargeStack(F&& f) {
  struct Call {
    F* f;
    std::exception_ptr failure;
  } call{&f, nullptr};
  pthread_attr_t attr;
  pthread_t thread;
  const bool attrMade = pthread_attr_init(&attr) == 0;
  const bool made = attrMade && pthread_attr_setstacksize(&attr, kCalculationStack) == 0 &&
                    pthread_create(
                        &thread, &attr,
                        [](void* p) -> void* {
                          auto* c = static_cast<Call*>(p);
                          try {
                            (*c->f)();
                          } catch (...) {
                            c->failure = std::current_exception();
                          }
                          return nullptr;
                        },
                        &call) == 0;
  if (attrMade) pthread_attr_destroy(&attr);
  if (!made) {  // no thread to be had: the bound keeps the depth within an ordinary stack
    f();
    return;
  }
  pthread_join(thread, nullptr);
  if (call.failure) std::rethrow_exception(call.failure);
}

}  // namespace

struct FormulaModel::Impl {
  ixion::model_context cxt;
  std::unique_ptr<ixion::formula_name_resolver> resolver;

  explicit Impl(const WorkbookModel& model) : cxt(ixion::rc_size_t{kSheetRows, ModelColumns(model)}) {
    for (std::size_t i = 0; i < model.sheets.size(); ++i) {
      std::string name = FromCp1252(model.sheets[i].name);
      // The model wants every sheet named, and each name once.
      if (name.empty()) name = "Sheet" + std::to_string(i + 1);
      try {
        cxt.append_sheet(name);
      } catch (const std::exception&) {
        cxt.append_sheet(name + " (" + std::to_string(i + 1) + ")");
      }
    }
    resolver = ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, &cxt);
  }

  ixion::abs_address_t at(std::size_t sheet, Long row, Long column) const {
    return ixion::abs_address_t(static_cast<ixion::sheet_t>(sheet), row - 1, column - 1);
  }
};

FormulaModel::FormulaModel(const WorkbookModel& model) : impl_(std::make_unique<Impl>(model)) {}
FormulaModel::~FormulaModel() = default;

std::size_t FormulaModel::writeShared(std::size_t index, const std::map<std::string, SharedMaster>& masters,
                                      const std::vector<SharedFollower>& followers, SheetModel& sheet,
                                      std::size_t& textLeft) {
  ixion::model_context& cxt = impl_->cxt;
  // Each master's formula read at its own cell, once; nullopt: it cannot
  // be read or is too long to write out.
  std::map<std::string, std::optional<ixion::formula_tokens_t>> read;
  std::size_t leftOut = 0;
  for (const SharedFollower& f : followers) {
    const auto master = masters.find(f.si);
    if (master == masters.end()) continue;
    const SharedMaster& m = master->second;
    auto [tokens, first] = read.try_emplace(f.si);
    if (first && m.formula.size() <= kMaxFormulaText) {
      try {
        tokens->second =
            ixion::parse_formula_string(cxt, impl_->at(index, m.row, m.column), *impl_->resolver, m.formula);
      } catch (const std::exception&) {
      }
    }
    if (m.formula.size() > kMaxFormulaText || m.formula.size() > textLeft) {
      ++leftOut;
      continue;
    }
    if (!tokens->second) continue;
    auto cell = sheet.cells.find({f.row, f.column});
    if (cell == sheet.cells.end()) continue;
    std::string moved;
    try {
      moved = ixion::print_formula_tokens(cxt, impl_->at(index, f.row, f.column), *impl_->resolver, *tokens->second);
    } catch (const std::exception&) {
      continue;
    }
    if (moved.size() > textLeft) {
      ++leftOut;
      continue;
    }
    textLeft -= moved.size();
    cell->second.formula = "=" + ToCp1252(moved);
  }
  return leftOut;
}

void CalculatePending(WorkbookModel& model, const PendingFormulas& pendingFormulas) {
  if (pendingFormulas.count() == 0) return;
  if (pendingFormulas.beyondBound()) {
    // Their places were not kept: each is a formula cell still without a value.
    for (SheetModel& sheet : model.sheets)
      for (auto& [place, cell] : sheet.cells)
        if (cell.kind == CellKind::Empty && !cell.formula.empty()) {
          cell.kind = CellKind::Error;
          cell.text = "#VALUE!";
        }
    model.warnings.push_back("its " + std::to_string(pendingFormulas.count()) +
                             " formulas saved without a result are not calculated, more than the " +
                             std::to_string(PendingFormulas::kMaxCalculated) + " this program calculates");
    return;
  }
  const std::vector<PendingFormula>& pending = pendingFormulas.list();
  if (!FormulaModel::Fits(model)) {
    for (const PendingFormula& p : pending) {
      auto it = model.sheets[p.sheet].cells.find({p.row, p.column});
      if (it == model.sheets[p.sheet].cells.end()) continue;
      it->second.kind = CellKind::Error;
      it->second.text = "#VALUE!";
    }
    model.warnings.push_back("its formulas saved without a result are not calculated in a workbook of more than " +
                             std::to_string(FormulaModel::kMaxSheets) + " sheets");
    return;
  }
  // The dependency sort recurses once per formula along a chain of them.
  OnLargeStack([&] {
    std::vector<bool> calculated(pending.size(), false);
    try {
      FormulaModel formulas(model);
      ixion::model_context& cxt = formulas.impl_->cxt;
      // Every other cell stands with its value, saved results included.
      for (std::size_t s = 0; s < model.sheets.size(); ++s) {
        for (const auto& [place, cell] : model.sheets[s].cells) {
          const ixion::abs_address_t a = formulas.impl_->at(s, place.first, place.second);
          switch (cell.kind) {
            case CellKind::Number:
              cxt.set_numeric_cell(a, cell.number);
              break;
            case CellKind::Boolean:
              cxt.set_boolean_cell(a, cell.number != 0);
              break;
            case CellKind::Text:
              cxt.set_string_cell(a, FromCp1252(cell.text));
              break;
            case CellKind::Empty:
            case CellKind::Error:
              break;
          }
        }
      }
      ixion::abs_range_set_t dirty;
      PendingFormulaBounds bounds(model.sheets.size(), cxt.get_sheet_size().column);
      for (std::size_t k = 0; k < pending.size(); ++k) {
        const PendingFormula& p = pending[k];
        const CellContent* cell = model.sheets[p.sheet].find(p.row, p.column);
        if (cell == nullptr || cell->formula.size() < 2) continue;
        const ixion::abs_address_t a = formulas.impl_->at(p.sheet, p.row, p.column);
        auto where = [&] {
          return "cell " + CellName(p.row, p.column) + " of sheet " + FromCp1252(model.sheets[p.sheet].name);
        };
        try {
          const std::string text = FromCp1252(cell->formula.substr(1));
          if (const std::optional<FormulaFault> fault = bounds.checkText(text.size())) {
            bounds.leftOut(*fault, where());
            continue;
          }
          ixion::formula_tokens_t tokens = ixion::parse_formula_string(cxt, a, *formulas.impl_->resolver, text);
          if (const std::optional<FormulaFault> fault = bounds.checkTokens(tokens, a)) {
            bounds.leftOut(*fault, where());
            continue;
          }
          cxt.set_formula_cell(a, std::move(tokens));
          ixion::register_formula_cell(cxt, a);
          dirty.insert(ixion::abs_range_t(a));
          calculated[k] = true;
        } catch (const std::exception&) {
        }
      }
      const std::vector<ixion::abs_range_t> order =
          ixion::query_and_sort_dirty_cells(cxt, ixion::abs_range_set_t(), &dirty);
      // One cell at a time, so that the texts a formula joins are known
      // before it runs; one beyond the bound is taken out of the model, and
      // the cells that refer to it find it empty.
      for (const ixion::abs_range_t& r : order) {
        const ixion::formula_cell* fc = r.first == r.last ? cxt.get_formula_cell(r.first) : nullptr;
        if (fc != nullptr) {
          if (const std::optional<FormulaFault> fault = bounds.checkJoinedText(cxt, fc->get_tokens()->get(), r.first)) {
            bounds.leftOut(*fault, "cell " + CellName(r.first.row + 1, r.first.column + 1) + " of sheet " +
                                       FromCp1252(model.sheets[static_cast<std::size_t>(r.first.sheet)].name));
            ixion::unregister_formula_cell(cxt, r.first);
            cxt.empty_cell(r.first);
            continue;
          }
        }
        ixion::calculate_sorted_cells(cxt, {r}, 0);
      }
      bounds.warn(model.warnings);
      for (std::size_t k = 0; k < pending.size(); ++k) {
        const PendingFormula& p = pending[k];
        auto it = model.sheets[p.sheet].cells.find({p.row, p.column});
        if (it == model.sheets[p.sheet].cells.end()) continue;
        CellContent& cell = it->second;
        cell.kind = CellKind::Error;
        cell.text = "#VALUE!";
        if (!calculated[k]) continue;
        const ixion::formula_cell* fc = cxt.get_formula_cell(formulas.impl_->at(p.sheet, p.row, p.column));
        if (fc == nullptr) continue;
        try {
          const ixion::formula_result& r = fc->get_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
          switch (r.get_type()) {
            case ixion::formula_result::result_type::value:
              if (std::isfinite(r.get_value())) {
                cell.kind = CellKind::Number;
                cell.number = r.get_value();
              } else {
                cell.text = "#NUM!";
              }
              break;
            case ixion::formula_result::result_type::string:
              cell.kind = CellKind::Text;
              cell.text = ToCp1252(r.get_string());
              break;
            case ixion::formula_result::result_type::error:
              cell.text = std::string(ixion::get_formula_error_name(r.get_error()));
              break;
            case ixion::formula_result::result_type::matrix:
              break;
          }
        } catch (const std::exception&) {
        }
      }
    } catch (const std::exception&) {
      for (const PendingFormula& p : pending) {
        auto it = model.sheets[p.sheet].cells.find({p.row, p.column});
        if (it != model.sheets[p.sheet].cells.end() && it->second.kind == CellKind::Empty) {
          it->second.kind = CellKind::Error;
          it->second.text = "#VALUE!";
        }
      }
    }
  });
}

}  // namespace qel::wbfile
