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
#include <tuple>

#include "calc/defined_names.h"
#include "calc/error_functions.h"
#include "calc/pending_formula_bounds.h"
#include "calc/saved_errors.h"
#include "calc_contract/calc_bounds.h"
#include "calc_contract/cell_name.h"

namespace qel::calc {

using namespace wbfile;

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
  explicit Model(const CalcRequest& q) : q_(q), cxt_(ixion::rc_size_t{kSheetRows, q.columns}) {
    for (std::size_t i = 0; i < q.sheetNames.size(); ++i) {
      // The model wants every sheet named, and each name once.
      const std::string name = q.sheetNames[i].empty() ? "Sheet" + std::to_string(i + 1) : q.sheetNames[i];
      try {
        cxt_.append_sheet(name);
      } catch (const std::exception&) {
        cxt_.append_sheet(name + " (" + std::to_string(i + 1) + ")");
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
          tokens->second = ixion::parse_formula_string(cxt_, at(m.sheet, m.row, m.column), *resolver_, m.formula);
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
        moved = ixion::print_formula_tokens(cxt_, at(m.sheet, f.row, f.column), *resolver_, *tokens->second);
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
    DefinedNames names(q_, cxt_, *resolver_);
    for (const CalcFormulaCell& p : q_.pending) {
      const Place place{p.sheet, p.row, p.column};
      const auto moved = written_.find(place);
      const std::string& text = moved != written_.end() ? moved->second : p.formula;
      if (text.empty()) continue;
      if (std::optional<std::string> out = names.writeOut(text, at(p.sheet, p.row, p.column)))
        written_[place] = std::move(*out);
    }
    names.warn(a.warnings);
  }

  // The rectangles the references of the formulas within their bounds
  // reach: the same formulas the calculation admits, checked the same way.
  CalcReach reach() {
    CalcReach r;
    PendingFormulaBounds bounds(q_.sheetNames.size(), cxt_.get_sheet_size().column);
    for (const CalcFormulaCell& p : q_.pending) {
      const auto moved = written_.find({p.sheet, p.row, p.column});
      const std::string& text = moved != written_.end() ? moved->second : p.formula;
      if (text.empty() || bounds.checkText(text.size())) continue;
      const ixion::abs_address_t cell = at(p.sheet, p.row, p.column);
      try {
        const ixion::formula_tokens_t tokens = ixion::parse_formula_string(cxt_, cell, *resolver_, text);
        if (bounds.checkTokens(tokens, cell)) continue;
        for (const auto& token : tokens) addReach(*token, cell, r.rectangles);
      } catch (const std::exception&) {
      }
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
          cxt_.set_string_cell(p, c.text);
          break;
        case CalcValueKind::Error:
          if (const std::optional<ixion::formula_error_t> error = SavedError(c.text)) HoldError(cxt_, p, *error);
          break;
      }
    }
  }

  void calculatePending(CalcResponse& a) {
    a.results.assign(q_.pending.size(), CalcResult{});
    if (q_.pending.empty()) return;
    OnLargeStack([&] {
      try {
        calculate(a);
      } catch (const std::exception&) {
        // The library failed on one of them: none is trusted.
        a.results.assign(q_.pending.size(), CalcResult{});
      }
    });
  }

 private:
  using Place = std::tuple<std::uint32_t, std::int32_t, std::int32_t>;

  // The cells a reference reaches from `at`, within the model's sheets,
  // rows and columns, as PendingFormulaBounds::reach counts them.
  void addReach(const ixion::formula_token& token, const ixion::abs_address_t& from,
                std::vector<CalcRectangle>& into) const {
    const auto sheets = static_cast<std::int64_t>(q_.sheetNames.size());
    const std::int64_t columns = cxt_.get_sheet_size().column;
    ixion::abs_range_t a;
    bool allRows = false, allColumns = false;
    if (token.get_opcode() == ixion::fop_single_ref) {
      a = ixion::abs_range_t(token.get_single_ref().to_abs(from));
    } else if (token.get_opcode() == ixion::fop_range_ref) {
      const ixion::range_t r = token.get_range_ref();
      a = r.to_abs(from);
      allRows = r.all_rows();
      allColumns = r.all_columns();
    } else {
      return;  // a table's reach is beyond the bound: never admitted
    }
    auto span = [](std::int64_t first, std::int64_t last, std::int64_t whole) {
      return std::pair{std::clamp<std::int64_t>(std::min(first, last), 0, whole - 1),
                       std::clamp<std::int64_t>(std::max(first, last), 0, whole - 1)};
    };
    const auto [s0, s1] = span(a.first.sheet, a.last.sheet, sheets);
    const auto [r0, r1] = allRows ? std::pair<std::int64_t, std::int64_t>{0, kSheetRows - 1}
                                  : span(a.first.row, a.last.row, kSheetRows);
    const auto [c0, c1] = allColumns ? std::pair<std::int64_t, std::int64_t>{0, columns - 1}
                                     : span(a.first.column, a.last.column, columns);
    into.push_back({static_cast<std::uint32_t>(s0), static_cast<std::uint32_t>(s1), static_cast<std::int32_t>(r0 + 1),
                    static_cast<std::int32_t>(r1 + 1), static_cast<std::int32_t>(c0 + 1),
                    static_cast<std::int32_t>(c1 + 1)});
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

  void calculate(CalcResponse& a) {
    // Every other cell stands with its value (take), saved results included.
    ixion::abs_range_set_t dirty;
    PendingFormulaBounds bounds(q_.sheetNames.size(), cxt_.get_sheet_size().column);
    std::vector<bool> calculated(q_.pending.size(), false);
    std::map<Place, std::size_t> pendingAt;
    for (std::size_t k = 0; k < q_.pending.size(); ++k) {
      const CalcFormulaCell& p = q_.pending[k];
      pendingAt[{p.sheet, p.row, p.column}] = k;
      // A follower of a shared formula takes its master's formula, moved.
      const auto moved = written_.find({p.sheet, p.row, p.column});
      const std::string& text = moved != written_.end() ? moved->second : p.formula;
      if (text.empty()) continue;
      const ixion::abs_address_t cell = at(p.sheet, p.row, p.column);
      try {
        if (const std::optional<FormulaFault> fault = bounds.checkText(text.size())) {
          bounds.leftOut(*fault, where(p.sheet, p.row, p.column));
          continue;
        }
        ixion::formula_tokens_t tokens = ixion::parse_formula_string(cxt_, cell, *resolver_, text);
        if (const std::optional<FormulaFault> fault = bounds.checkTokens(tokens, cell)) {
          bounds.leftOut(*fault, where(p.sheet, p.row, p.column));
          continue;
        }
        cxt_.set_formula_cell(cell, std::move(tokens));
        ixion::register_formula_cell(cxt_, cell);
        dirty.insert(ixion::abs_range_t(cell));
        calculated[k] = true;
      } catch (const std::exception&) {
      }
    }
    // The pending formula at that cell, if any, reads #VALUE!.
    auto notCalculated = [&](const ixion::abs_address_t& cell) {
      const auto k = pendingAt.find({static_cast<std::uint32_t>(cell.sheet), cell.row + 1, cell.column + 1});
      if (k != pendingAt.end()) calculated[k->second] = false;
    };
    const std::vector<ixion::abs_range_t> order =
        ixion::query_and_sort_dirty_cells(cxt_, ixion::abs_range_set_t(), &dirty);
    // One cell at a time, so that the texts a formula joins are known
    // before it runs; one beyond the bound is taken out of the model, and
    // the cells that refer to it find it empty. Each result text is counted
    // as it is made: beyond the budget no other cell is calculated.
    std::uint64_t resultText = 0;
    std::size_t beyondBudget = 0;
    std::string firstBeyond;
    std::size_t unevaluated = 0;
    std::string firstUnevaluated;
    std::uint64_t lostLooked = 0;
    for (const ixion::abs_range_t& r : order) {
      const ixion::formula_cell* fc = r.first == r.last ? cxt_.get_formula_cell(r.first) : nullptr;
      const std::string here = where(static_cast<std::size_t>(r.first.sheet), r.first.row + 1, r.first.column + 1);
      if (beyondBudget > 0) {
        ++beyondBudget;
        continue;
      }
      if (fc != nullptr) {
        if (const std::optional<FormulaFault> fault = bounds.checkJoinedText(cxt_, fc->get_tokens()->get(), r.first)) {
          bounds.leftOut(*fault, here);
          ixion::unregister_formula_cell(cxt_, r.first);
          cxt_.empty_cell(r.first);
          continue;
        }
      }
      // A formula the library cannot evaluate (a function it names but does
      // not implement) throws out of the calculation: it alone reads
      // #VALUE!, and the cells that refer to it find it empty.
      try {
        if (fc != nullptr) ReduceErrorCalls(cxt_, r.first, *resolver_, lostLooked);
        ixion::calculate_sorted_cells(cxt_, {r}, 0);
      } catch (const std::exception&) {
        if (unevaluated++ == 0) firstUnevaluated = here;
        notCalculated(r.first);
        ixion::unregister_formula_cell(cxt_, r.first);
        cxt_.empty_cell(r.first);
        continue;
      }
      if (fc == nullptr) continue;
      RestoreLostError(cxt_, r.first, lostLooked);
      std::uint64_t bytes = 0;
      try {
        const ixion::formula_result& result =
            fc->get_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
        if (result.get_type() != ixion::formula_result::result_type::string) continue;
        bytes = result.get_string().size();
      } catch (const std::exception&) {
        continue;
      }
      if (bytes > q_.resultTextBudget - resultText) {
        beyondBudget = 1;
        firstBeyond = here;
        notCalculated(r.first);
        continue;
      }
      resultText += bytes;
    }
    bounds.warn(a.warnings);
    if (unevaluated > 0) {
      a.warnings.push_back("its " + std::to_string(unevaluated) +
                           " formulas saved without a result that the calculation cannot evaluate (the first " +
                           firstUnevaluated + ") are not calculated and read #VALUE!");
    }
    if (beyondBudget > 0) {
      a.warnings.push_back("its " + std::to_string(beyondBudget) +
                           " formulas saved without a result whose result texts go beyond the " +
                           WholeMiB(q_.resultTextBudget) + " left for them (the first " + firstBeyond +
                           ") are not calculated and read #VALUE!");
    }
    // A cell after the first one beyond the budget was never calculated:
    // its result, asked for without a wait, reads #VALUE!.
    for (std::size_t k = 0; k < q_.pending.size(); ++k) {
      if (!calculated[k]) continue;
      const CalcFormulaCell& p = q_.pending[k];
      a.results[k] = ResultOf(cxt_.get_formula_cell(at(p.sheet, p.row, p.column)));
    }
  }

  static CalcResult ResultOf(const ixion::formula_cell* fc) {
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
          c.text = r.get_string();
          break;
        case ixion::formula_result::result_type::error:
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
  ixion::model_context cxt_;
  std::unique_ptr<ixion::formula_name_resolver> resolver_;
  // The texts calculated in place of the formulas sent: the followers'
  // formulas moved to them, the names written out.
  std::map<Place, std::string> written_;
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
