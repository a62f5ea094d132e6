#include "calc/formula_calculation.h"

#include <pthread.h>

#include <cmath>
#include <exception>
#include <ixion/cell.hpp>
#include <ixion/formula.hpp>
#include <ixion/formula_name_resolver.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/model_context.hpp>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

#include "calc/defined_names.h"
#include "calc/error_functions.h"
#include "calc/formula_reach.h"
#include "calc/library_errors.h"
#include "calc/model_text.h"
#include "calc/named_columns.h"
#include "calc/number_texts.h"
#include "calc/operator_order.h"
#include "calc/pending_formula_bounds.h"
#include "calc/reason_table.h"
#include "calc/reference_aggregates.h"
#include "calc/reference_operators.h"
#include "calc/saved_errors.h"
#include "calc/text_arithmetic.h"
#include "calc/text_comparisons.h"
#include "calc_contract/calc_bounds.h"
#include "calc_contract/cell_name.h"

namespace qel::calc {

using calc_contract::CalcFollowerCell;
using calc_contract::CalcFormulaCell;
using calc_contract::CalcReach;
using calc_contract::CalcRectangle;
using calc_contract::CalcRequest;
using calc_contract::CalcResponse;
using calc_contract::CalcResult;
using calc_contract::CalcResultKind;
using calc_contract::CalcValueCell;
using calc_contract::CalcValueKind;
using calc_contract::CellName;
using calc_contract::WholeMiB;
using calc_contract::kCalcNoReason;
using calc_contract::kMaxCalcRectangles;
using calc_contract::kMaxFormulaNesting;
using calc_contract::kMaxFormulaText;
using calc_contract::kSheetRows;

namespace {

// The calculation library sorts the formulas by recursing once per formula
// along a chain of them (some hundred bytes of stack a level): it runs on a
// thread of its own with room for the longest chain within the bound.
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

class Calculation::Model {
 public:
  explicit Model(const CalcRequest& q)
      : q_(q), cells_{q.sheetNames.size(), q.columns}, cxt_(ixion::rc_size_t{kSheetRows, ModelColumns(q)}) {
    for (std::size_t i = 0; i < q.sheetNames.size(); ++i) {
      // The model wants every sheet named, and each name once.
      const std::string name =
          q.sheetNames[i].empty() ? "Sheet" + std::to_string(i + 1) : ModelText(q.sheetNames[i]);
      try {
        cxt_.append_sheet(name);
      } catch (const std::exception&) {
        cxt_.append_sheet(name + " (" + std::to_string(i + 1) + ")");
      }
    }
    // A sheet of the model's own beyond the workbook's: the values of the
    // calls worked out here (reference_aggregates.h), one cell each.
    for (int k = 0;; ++k) {
      try {
        cxt_.append_sheet("calculated values" + (k == 0 ? std::string() : " " + std::to_string(k)));
        break;
      } catch (const std::exception&) {
      }
    }
    resolver_ = ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, &cxt_);
  }

  ixion::abs_address_t at(std::size_t sheet, std::int32_t row, std::int32_t column) const {
    return ixion::abs_address_t(static_cast<ixion::sheet_t>(sheet), row - 1, column - 1);
  }
  std::string where(std::size_t sheet, std::int32_t row, std::int32_t column) const {
    return "cell " + CellName(row, column) + " of sheet " + q_.sheetNames[sheet];
  }

  // The followers' formulas, each master read once.
  void writeShared(CalcResponse& a) {
    a.followerFormulas.assign(q_.followers.size(), std::string());
    std::map<std::uint32_t, std::optional<ixion::formula_tokens_t>> read;
    std::uint64_t textLeft = q_.sharedTextBudget;
    for (std::size_t k = 0; k < q_.followers.size(); ++k) {
      const CalcFollowerCell& f = q_.followers[k];
      const CalcFormulaCell& m = q_.masters[f.master];
      auto [tokens, first] = read.try_emplace(f.master);
      if (first && m.formula.size() <= kMaxFormulaText) {
        try {
          tokens->second =
              ixion::parse_formula_string(cxt_, at(m.sheet, m.row, m.column), *resolver_, ModelText(m.formula));
        } catch (const std::exception&) {
        }
      }
      if (m.formula.size() > kMaxFormulaText || m.formula.size() > textLeft) {
        ++a.sharedLeftOut;
        continue;
      }
      if (!tokens->second) continue;
      std::string moved;
      try {
        moved = WorkbookText(
            ixion::print_formula_tokens(cxt_, at(m.sheet, f.row, f.column), *resolver_, *tokens->second));
      } catch (const std::exception&) {
        continue;
      }
      if (moved.size() > textLeft) {
        ++a.sharedLeftOut;
        continue;
      }
      textLeft -= moved.size();
      written_[{m.sheet, f.row, f.column}] = moved;
      a.followerFormulas[k] = std::move(moved);
    }
  }

  // The defined names written out in the pending formulas that use them,
  // before anything reads their texts: a formula that uses a name it
  // cannot take reads an empty text, which is not calculated.
  void writeNames(CalcResponse& a) {
    a.results.assign(q_.pending.size(), CalcResult{});
    DefinedNames names(q_, cxt_, *resolver_);
    for (std::size_t k = 0; k < q_.pending.size(); ++k) {
      const CalcFormulaCell& p = q_.pending[k];
      const Place place{p.sheet, p.row, p.column};
      const std::string& text = textOf(p);
      if (text.empty()) continue;
      if (std::optional<std::string> out = names.writeOut(text, at(p.sheet, p.row, p.column))) {
        if (out->empty()) leftOutAt(a, k, names.why());
        written_[place] = std::move(*out);
      }
    }
    names.warn(a.warnings);
  }

  // The rectangles the references of the admitted formulas reach.
  CalcReach reach() {
    CalcReach r;
    PendingFormulaBounds bounds(q_.sheetNames.size(), q_.columns);
    for (const CalcFormulaCell& p : q_.pending) {
      if (textOf(p).empty()) continue;
      const ixion::abs_address_t cell = at(p.sheet, p.row, p.column);
      std::string why;
      const std::optional<ixion::formula_tokens_t> tokens = admit(p, bounds, why);
      if (!tokens) continue;
      for (const auto& token : *tokens)
        if (const std::optional<CalcRectangle> reached = ReachOf(*token, cell, cells_))
          r.rectangles.push_back(*reached);
    }
    Merge(r.rectangles);
    if (r.rectangles.size() > kMaxCalcRectangles) {
      r.rectangles.clear();
      r.everyCell = true;
    }
    return r;
  }

  void take(const std::vector<CalcValueCell>& piece) {
    for (const CalcValueCell& c : piece) {
      const ixion::abs_address_t p = at(c.sheet, c.row, c.column);
      switch (c.kind) {
        case CalcValueKind::Number:
          cxt_.set_numeric_cell(p, c.number);
          break;
        case CalcValueKind::Boolean:
          cxt_.set_boolean_cell(p, c.number != 0);
          break;
        case CalcValueKind::Text:
          cxt_.set_string_cell(p, ModelText(c.text));
          break;
        case CalcValueKind::Error:
          if (const std::optional<ixion::formula_error_t> error = SavedError(c.text)) HoldError(cxt_, p, *error);
          break;
      }
    }
  }

  void calculatePending(CalcResponse& a) {
    if (q_.pending.empty()) return;
    OnLargeStack([&] {
      try {
        calculate(a);
      } catch (const std::exception& e) {
        // Beyond the faults of single formulas, which calculate() names:
        // none is trusted, and the warning says so.
        const std::string failed = "the calculation failed (" + std::string(e.what()) + ")";
        a.results.assign(q_.pending.size(), CalcResult{});
        for (std::size_t k = 0; k < q_.pending.size(); ++k) leftOutAt(a, k, failed);
        a.warnings.push_back("its " + std::to_string(q_.pending.size()) +
                             " formulas saved without a result are not calculated and read #VALUE!: " + failed);
      }
    });
    // Each formula not calculated says why, and so does each error made here.
    for (std::size_t k = 0; k < q_.pending.size(); ++k) {
      CalcResult& r = a.results[k];
      if (r.kind == CalcResultKind::NotCalculated && r.reason == kCalcNoReason)
        leftOutAt(a, k, "the calculation cannot read it");
      if (r.kind == CalcResultKind::Error)
        r.reason = ReasonTable(a.reasons).index("it reads " + r.text + ", the error of " + ErrorCause(r.text));
    }
  }

 private:
  using Place = std::tuple<std::uint32_t, std::int32_t, std::int32_t>;  // sheet, column, row

  // The pending formula k is not calculated, for that reason.
  static void leftOutAt(CalcResponse& a, std::size_t k, std::string why) {
    a.results[k] = CalcResult{};
    a.results[k].reason = ReasonTable(a.reasons).index(std::move(why));
  }

  const std::string& textOf(const CalcFormulaCell& p) const {
    // A follower of a shared formula takes its master's formula, moved.
    const auto moved = written_.find({p.sheet, p.row, p.column});
    return moved != written_.end() ? moved->second : p.formula;
  }

  // Whether a pending formula is calculated, the same for the reach and the
  // calculation: its text within the bounds and read by the library, its
  // tokens within the bounds and of forms the library calculates. One
  // refused is said to `bounds`, and why goes to `why`.
  std::optional<ixion::formula_tokens_t> admit(const CalcFormulaCell& p, PendingFormulaBounds& bounds, std::string& why) {
    const std::string& text = textOf(p);
    const std::string here = where(p.sheet, p.row, p.column);
    if (const std::optional<FormulaFault> fault = bounds.checkText(text.size())) {
      why = bounds.leftOut(*fault, here);
      return std::nullopt;
    }
    const ixion::abs_address_t cell = at(p.sheet, p.row, p.column);
    if (UsesPercent(text)) {
      why = bounds.leftOut(FormulaFault::Unreadable, here);
      return std::nullopt;
    }
    ixion::formula_tokens_t tokens;
    try {
      tokens = ixion::parse_formula_string(cxt_, cell, *resolver_, ModelText(text));
    } catch (const std::exception&) {
      why = bounds.leftOut(RefersAcrossSheets(text) ? FormulaFault::AcrossSheets : FormulaFault::Unreadable, here);
      return std::nullopt;
    }
    // Refused before its reach is counted: a formula left out asks for no
    // cells.
    if (IsWholeRange(tokens, cell)) {
      why = bounds.leftOut(FormulaFault::WholeRange, here);
      return std::nullopt;
    }
    if (TakesRangeAsOneValue(tokens, cell)) {
      why = bounds.leftOut(FormulaFault::RangeAsValue, here);
      return std::nullopt;
    }
    if (const std::optional<FormulaFault> fault = bounds.checkTokens(tokens, cell)) {
      why = bounds.leftOut(*fault, here);
      return std::nullopt;
    }
    if (JoinsReferences(tokens)) {
      why = bounds.leftOut(FormulaFault::JoinsReferences, here);
      return std::nullopt;
    }
    if (!OrderOperatorsAsASpreadsheet(tokens, [this] { return parentheses(); }, kMaxFormulaNesting)) {
      why = bounds.leftOut(FormulaFault::TooDeep, here);
      return std::nullopt;
    }
    // The model's own sheet of values is none of the workbook's: a
    // reference to it by its name refers to no sheet the workbook has.
    const auto valuesSheet = static_cast<ixion::sheet_t>(q_.sheetNames.size());
    for (const auto& token : tokens) {
      ixion::abs_range_t a;
      if (token->get_opcode() == ixion::fop_single_ref)
        a = ixion::abs_range_t(token->get_single_ref().to_abs(cell));
      else if (token->get_opcode() == ixion::fop_range_ref)
        a = token->get_range_ref().to_abs(cell);
      else
        continue;
      if (a.first.sheet == valuesSheet || a.last.sheet == valuesSheet) {
        why = bounds.leftOut(FormulaFault::Unreadable, here);
        return std::nullopt;
      }
    }
    return tokens;
  }

  std::pair<std::unique_ptr<ixion::formula_token>, std::unique_ptr<ixion::formula_token>> parentheses() {
    ixion::formula_tokens_t t = ixion::parse_formula_string(cxt_, ixion::abs_address_t(0, 0, 0), *resolver_, "(1)");
    return {std::move(t.front()), std::move(t.back())};
  }

  // The same rectangle once, and those of the same sheets and columns
  // whose rows meet as one (a sum of a column's cells one by one).
  static void Merge(std::vector<CalcRectangle>& rs) {
    auto key = [](const CalcRectangle& c) {
      return std::tuple(c.firstSheet, c.lastSheet, c.firstColumn, c.lastColumn, c.firstRow, c.lastRow);
    };
    std::sort(rs.begin(), rs.end(), [&](const CalcRectangle& x, const CalcRectangle& y) { return key(x) < key(y); });
    std::size_t kept = 0;
    for (const CalcRectangle& c : rs) {
      if (kept > 0) {
        CalcRectangle& last = rs[kept - 1];
        if (last.firstSheet == c.firstSheet && last.lastSheet == c.lastSheet && last.firstColumn == c.firstColumn &&
            last.lastColumn == c.lastColumn && c.firstRow <= last.lastRow + 1) {
          last.lastRow = std::max(last.lastRow, c.lastRow);
          continue;
        }
      }
      rs[kept++] = c;
    }
    rs.resize(kept);
  }

  // Whether a reference of the tokens, read from `from`, reaches one of
  // the cells of `places` (sheet, column, row).
  bool reachesAny(const ixion::formula_tokens_t& tokens, const ixion::abs_address_t& from,
                  const std::set<Place>& places) const {
    if (places.empty()) return false;
    for (const auto& token : tokens) {
      const std::optional<CalcRectangle> r = ReachOf(*token, from, cells_);
      if (!r) continue;
      for (std::uint32_t s = r->firstSheet; s <= r->lastSheet; ++s)
        for (std::int32_t c = r->firstColumn; c <= r->lastColumn; ++c) {
          const auto it = places.lower_bound({s, c, r->firstRow});
          if (it != places.end() && std::get<0>(*it) == s && std::get<1>(*it) == c && std::get<2>(*it) <= r->lastRow)
            return true;
        }
    }
    return false;
  }

  // The error values in the cells the tokens reach, those worked out here
  // included. The library reads a formula cell that holds any error value
  // as #REF!.
  std::set<ixion::formula_error_t> errorsReached(const ixion::formula_tokens_t& tokens,
                                                 const ixion::abs_address_t& from) const {
    std::set<ixion::formula_error_t> met;
    const CellBounds withValues{cells_.sheets + 1, cells_.columns};
    for (const auto& token : tokens) {
      const std::optional<CalcRectangle> r = ReachOf(*token, from, withValues);
      if (!r) continue;
      for (std::uint32_t s = r->firstSheet; s <= r->lastSheet; ++s)
        for (std::int32_t c = r->firstColumn; c <= r->lastColumn; ++c)
          for (std::int32_t row = r->firstRow; row <= r->lastRow; ++row) {
            const ixion::abs_address_t a(static_cast<ixion::sheet_t>(s), row - 1, c - 1);
            if (cxt_.get_celltype(a) != ixion::celltype_t::formula) continue;
            try {
              const ixion::formula_result v =
                  cxt_.get_formula_cell(a)->get_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
              if (v.get_type() == ixion::formula_result::result_type::error) met.insert(v.get_error());
            } catch (const std::exception&) {
            }
          }
    }
    return met;
  }

  // A token that reads a value worked out here, from a cell of the model's
  // own sheet.
  std::unique_ptr<ixion::formula_token> valueToken(const AggregateValue& v) {
    const auto sheet = static_cast<ixion::sheet_t>(q_.sheetNames.size());
    const ixion::abs_address_t cell(sheet, static_cast<ixion::row_t>(valuesPlaced_++), 0);
    if (v.error)
      cxt_.set_formula_cell(cell, ixion::formula_tokens_store::create(), ixion::formula_result(*v.error));
    else
      cxt_.set_numeric_cell(cell, v.number);
    ixion::formula_tokens_t read = ixion::parse_formula_string(
        cxt_, cell, *resolver_, "'" + cxt_.get_sheet_name(sheet) + "'!$A$" + std::to_string(cell.row + 1));
    return std::move(read.front());
  }

  struct Refusal {
    FormulaFault fault;
    std::string detail;
  };

  // Before the library runs a formula, in the calculation's order (the
  // cells it refers to calculated): the calls worked out here replaced by
  // their values, and what the library would misread refused.
  std::optional<Refusal> ready(ixion::formula_tokens_t& tokens, const ixion::abs_address_t& cell) {
    if (CallsAggregate(tokens)) {
      std::optional<std::string> misread;
      try {
        misread = ReduceAggregateCalls(tokens, cxt_, cell, cells_,
                                       [this](const AggregateValue& v) { return valueToken(v); });
      } catch (const std::exception& e) {
        misread = FunctionNamed(e.what());
      }
      if (misread) return Refusal{FormulaFault::Unevaluated, *misread};
    } else if (std::any_of(tokens.begin(), tokens.end(), [](const auto& t) {
                 return t->get_opcode() == ixion::fop_range_ref &&
                        (t->get_range_ref().all_rows() || t->get_range_ref().all_columns());
               })) {
      // The library reads a whole row or column only within the calls
      // worked out here.
      return Refusal{FormulaFault::Unevaluated, "a whole row or column"};
    }
    if (!WritesNumbersAsASpreadsheet(tokens, cxt_, cell))
      return Refusal{FormulaFault::Unevaluated, "a number written as text"};
    if (!ComparesTextsAsASpreadsheet(tokens, cxt_, cell))
      return Refusal{FormulaFault::Unevaluated, "texts compared regardless of case"};
    if (const std::optional<std::string> misread = TextReadAsNumber(tokens, cxt_, cell))
      return Refusal{FormulaFault::Unevaluated, *misread};
    return std::nullopt;
  }

  // After the library ran a formula: it reads a formula cell holding an
  // error value as #REF! or an error of its own, where a spreadsheet passes
  // on the error it read. Of several kinds, which one the library met is
  // not known. Its own #REF! read from no such cell marks a circle of
  // references (no reference it reads names no cell), as does a cell
  // within one not calculated yet.
  std::optional<Refusal> passOnErrorRead(ixion::formula_cell& fc, const ixion::abs_address_t& cell) {
    const std::optional<ixion::formula_error_t> e = ErrorOf(&fc);
    if (!e || (*e != ixion::formula_error_t::ref_result_not_available && !InternalError(*e))) return std::nullopt;
    std::set<ixion::formula_error_t> met = errorsReached(fc.get_tokens()->get(), cell);
    const bool circleMet = met.erase(ixion::formula_error_t::ref_result_not_available) > 0;
    const bool notYet = met.erase(ixion::formula_error_t::no_result_error) > 0;
    if (circleMet || notYet || (met.empty() && *e == ixion::formula_error_t::ref_result_not_available))
      return Refusal{FormulaFault::InCircle, ""};
    if (met.size() > 1) return Refusal{FormulaFault::Unevaluated, "errors of several kinds"};
    if (met.size() == 1) fc.set_result_cache(ixion::formula_result(*met.begin()));
    return std::nullopt;
  }

  void calculate(CalcResponse& a) {
    // Every other cell stands with its value (take), saved results included.
    ixion::abs_range_set_t dirty;
    PendingFormulaBounds bounds(q_.sheetNames.size(), q_.columns);
    std::vector<bool> calculated(q_.pending.size(), false);
    std::map<Place, std::size_t> pendingAt;
    // The pending formulas not calculated: those that refer to them are not.
    std::set<Place> failed;
    for (std::size_t k = 0; k < q_.pending.size(); ++k) {
      const CalcFormulaCell& p = q_.pending[k];
      const Place place{p.sheet, p.column, p.row};
      pendingAt[place] = k;
      if (textOf(p).empty()) continue;
      std::string why;
      std::optional<ixion::formula_tokens_t> tokens = admit(p, bounds, why);
      if (!tokens) {
        leftOutAt(a, k, why);
        failed.insert(place);
        continue;
      }
      const ixion::abs_address_t cell = at(p.sheet, p.row, p.column);
      try {
        cxt_.set_formula_cell(cell, std::move(*tokens));
        ixion::register_formula_cell(cxt_, cell);
        dirty.insert(ixion::abs_range_t(cell));
        calculated[k] = true;
      } catch (const std::exception& e) {
        leftOutAt(a, k, bounds.leftOut(FormulaFault::Unevaluated, where(p.sheet, p.row, p.column),
                                       FunctionNamed(e.what())));
        failed.insert(place);
        drop(cell);
      }
    }
    std::vector<ixion::abs_range_t> order;
    try {
      order = ixion::query_and_sort_dirty_cells(cxt_, ixion::abs_range_set_t(), &dirty);
    } catch (const std::exception&) {
      // No order to calculate them in: none is.
      for (std::size_t k = 0; k < q_.pending.size(); ++k)
        if (calculated[k]) {
          const CalcFormulaCell& p = q_.pending[k];
          leftOutAt(a, k, bounds.leftOut(FormulaFault::Unevaluated, where(p.sheet, p.row, p.column), "their order"));
          calculated[k] = false;
        }
      bounds.warn(a.warnings);
      return;
    }
    // One cell at a time, in the order of their references, so that the
    // texts a formula joins and the values of those it refers to are known
    // before it runs. One not calculated is taken out of the model, and
    // those that refer to it are not calculated either. Each result text
    // is counted as it is made: beyond the budget no other cell is
    // calculated.
    std::uint64_t resultText = 0;
    std::size_t beyondBudget = 0;
    std::string firstBeyond;
    const std::string beyondBudgetWhy =
        "the result texts of the formulas go beyond the " + WholeMiB(q_.resultTextBudget) + " left for them";
    std::uint64_t lostLooked = 0;  // for the calls worked out here (error_functions.h)
    std::map<std::string, std::pair<std::size_t, std::string>> errors;  // per error value: formulas, the first cell
    for (const ixion::abs_range_t& r : order) {
      ixion::formula_cell* fc = r.first == r.last ? cxt_.get_formula_cell(r.first) : nullptr;
      if (fc == nullptr) continue;
      const Place place{static_cast<std::uint32_t>(r.first.sheet), r.first.column + 1, r.first.row + 1};
      const auto pending = pendingAt.find(place);
      if (pending == pendingAt.end()) continue;
      const std::size_t k = pending->second;
      const std::string here = where(std::get<0>(place), std::get<2>(place), std::get<1>(place));
      auto leaveOut = [&](FormulaFault fault, const std::string& detail) {
        leftOutAt(a, k, bounds.leftOut(fault, here, detail));
        calculated[k] = false;
        failed.insert(place);
        drop(r.first);
      };
      if (beyondBudget > 0) {
        ++beyondBudget;
        calculated[k] = false;
        leftOutAt(a, k, beyondBudgetWhy);
        continue;
      }
      ixion::formula_tokens_t& tokens = fc->get_tokens()->get();
      if (reachesAny(tokens, r.first, failed)) {
        leaveOut(FormulaFault::OnUncalculated, "");
        continue;
      }
      if (const std::optional<FormulaFault> fault = bounds.checkJoinedText(cxt_, tokens, r.first)) {
        leaveOut(*fault, "");
        continue;
      }
      if (const std::optional<Refusal> refused = ready(tokens, r.first)) {
        leaveOut(refused->fault, refused->detail);
        continue;
      }
      try {
        ReduceErrorCalls(cxt_, r.first, *resolver_, lostLooked);
        ixion::calculate_sorted_cells(cxt_, {r}, 0);
      } catch (const std::exception& e) {
        leaveOut(FormulaFault::Unevaluated, FunctionNamed(e.what()));
        continue;
      }
      if (const std::optional<Refusal> refused = passOnErrorRead(*fc, r.first)) {
        leaveOut(refused->fault, refused->detail);
        continue;
      }
      std::uint64_t bytes = 0;
      const CalcResult result = ResultOf(fc, &bytes);
      if (result.kind == CalcResultKind::NotCalculated) {
        leaveOut(FormulaFault::Unevaluated, "");
        continue;
      }
      if (result.kind == CalcResultKind::Error) {
        auto& [count, first] = errors[result.text];
        if (count++ == 0) first = here;
      }
      if (result.kind != CalcResultKind::Text) continue;
      if (bytes > q_.resultTextBudget - resultText) {
        beyondBudget = 1;
        firstBeyond = here;
        calculated[k] = false;
        leftOutAt(a, k, beyondBudgetWhy);
        continue;
      }
      resultText += bytes;
    }
    for (std::size_t k = 0; k < q_.pending.size(); ++k) {
      if (!calculated[k]) continue;
      const CalcFormulaCell& p = q_.pending[k];
      a.results[k] = ResultOf(cxt_.get_formula_cell(at(p.sheet, p.row, p.column)));
      // Admitted, yet given no result by the library's order: said too.
      if (a.results[k].kind == CalcResultKind::NotCalculated)
        leftOutAt(a, k, bounds.leftOut(FormulaFault::Unevaluated, where(p.sheet, p.row, p.column)));
    }
    bounds.warn(a.warnings);
    if (beyondBudget > 0) {
      a.warnings.push_back("its " + std::to_string(beyondBudget) +
                           " formulas saved without a result whose result texts go beyond the " +
                           WholeMiB(q_.resultTextBudget) + " left for them (the first " + firstBeyond +
                           ") are not calculated and read #VALUE!");
    }
    for (const auto& [error, met] : errors) {
      const auto& [count, first] = met;
      if (count == 1)
        a.warnings.push_back("its formula saved without a result reads " + error + ", the error of " +
                             ErrorCause(error) + " (" + first + ")");
      else
        a.warnings.push_back("its " + std::to_string(count) + " formulas saved without a result read " + error +
                             ", the error of " + ErrorCause(error) + " (the first " + first + ")");
    }
  }

  // A formula cell taken out of the model: those calculated after it find
  // it empty (and are not calculated when they refer to it).
  void drop(const ixion::abs_address_t& cell) {
    try {
      ixion::unregister_formula_cell(cxt_, cell);
    } catch (const std::exception&) {
    }
    try {
      cxt_.empty_cell(cell);
    } catch (const std::exception&) {
    }
  }

  // The error value a calculated formula gives, if it gives one.
  static std::optional<ixion::formula_error_t> ErrorOf(const ixion::formula_cell* fc) {
    try {
      const ixion::formula_result r = fc->get_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
      if (r.get_type() == ixion::formula_result::result_type::error) return r.get_error();
    } catch (const std::exception&) {
    }
    return std::nullopt;
  }

  // A calculated formula's result; not calculated when the library made
  // none, or an error of its own that no spreadsheet gives.
  // With `textBytes`, a text result's length in UTF-8 goes there, and the
  // text is not made.
  static CalcResult ResultOf(const ixion::formula_cell* fc, std::uint64_t* textBytes = nullptr) {
    CalcResult c;
    if (fc == nullptr) return c;
    try {
      const ixion::formula_result& r = fc->get_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
      switch (r.get_type()) {
        case ixion::formula_result::result_type::value:
          if (std::isfinite(r.get_value())) {
            c.kind = CalcResultKind::Number;
            c.number = r.get_value();
          } else {
            c.kind = CalcResultKind::Error;
            c.text = "#NUM!";
          }
          break;
        case ixion::formula_result::result_type::string:
          c.kind = CalcResultKind::Text;
          if (textBytes != nullptr)
            *textBytes = WorkbookTextBytes(r.get_string());
          else
            c.text = WorkbookText(r.get_string());
          break;
        case ixion::formula_result::result_type::error:
          if (InternalError(r.get_error())) break;
          c.kind = CalcResultKind::Error;
          c.text = ErrorName(r.get_error());
          break;
        case ixion::formula_result::result_type::matrix:
          break;
      }
    } catch (const std::exception&) {
    }
    return c;
  }

  const CalcRequest& q_;
  CellBounds cells_;  // where the workbook's cells stand
  ixion::model_context cxt_;
  std::unique_ptr<ixion::formula_name_resolver> resolver_;
  // The texts calculated in place of the formulas sent (sheet, row,
  // column): the followers' formulas moved to them, the names written out.
  std::map<Place, std::string> written_;
  std::size_t valuesPlaced_ = 0;  // cells of the model's own sheet in use
};

Calculation::Calculation(const CalcRequest& request) : model_(std::make_unique<Model>(request)) {
  model_->writeShared(answer_);
  model_->writeNames(answer_);
}

Calculation::~Calculation() = default;

CalcReach Calculation::reach() { return model_->reach(); }

void Calculation::take(const std::vector<CalcValueCell>& piece) { model_->take(piece); }

CalcResponse Calculation::finish() {
  model_->calculatePending(answer_);
  return std::move(answer_);
}

CalcResponse Calculate(const CalcRequest& request, const std::vector<CalcValueCell>& cells) {
  Calculation c(request);
  c.take(cells);
  return c.finish();
}

}  // namespace qel::calc
