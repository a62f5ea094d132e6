#include "calc/reference_aggregates.h"

#include <algorithm>
#include <exception>
#include <ixion/cell.hpp>
#include <ixion/formula_function_opcode.hpp>
#include <ixion/formula_result.hpp>
#include <limits>
#include <map>
#include <vector>

namespace qel::calc {

namespace {

using ixion::formula_function_t;

enum class Aggregate { Sum, Count, CountA, Max, Min, Average };

std::optional<Aggregate> AggregateOf(const ixion::formula_token& token) {
  if (token.get_opcode() != ixion::fop_function) return std::nullopt;
  switch (static_cast<formula_function_t>(token.get_uint32())) {
    case formula_function_t::func_sum:
      return Aggregate::Sum;
    case formula_function_t::func_count:
      return Aggregate::Count;
    case formula_function_t::func_counta:
      return Aggregate::CountA;
    case formula_function_t::func_max:
      return Aggregate::Max;
    case formula_function_t::func_min:
      return Aggregate::Min;
    case formula_function_t::func_average:
      return Aggregate::Average;
    default:
      return std::nullopt;
  }
}

bool IsReference(ixion::fopcode_t op) { return op == ixion::fop_single_ref || op == ixion::fop_range_ref; }

// A value as a spreadsheet's aggregate sees it.
struct Seen {
  enum Kind { Empty, Number, Other, Error } kind = Empty;
  double number = 0;
  ixion::formula_error_t error = ixion::formula_error_t::no_error;
};

Seen ValueAt(const ixion::model_context& cxt, const ixion::abs_address_t& a) {
  switch (cxt.get_celltype(a)) {
    case ixion::celltype_t::numeric:
      return {Seen::Number, cxt.get_numeric_value(a)};
    case ixion::celltype_t::string:
    case ixion::celltype_t::boolean:
      return {Seen::Other};
    case ixion::celltype_t::formula: {
      const ixion::formula_cell* fc = cxt.get_formula_cell(a);
      try {
        const ixion::formula_result r = fc->get_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
        switch (r.get_type()) {
          case ixion::formula_result::result_type::value:
            return {Seen::Number, r.get_value()};
          case ixion::formula_result::result_type::string:
            return {Seen::Other};
          case ixion::formula_result::result_type::error:
            return {Seen::Error, 0, r.get_error()};
          case ixion::formula_result::result_type::matrix:
            return {Seen::Error, 0, ixion::formula_error_t::invalid_value_type};
        }
      } catch (const std::exception&) {
      }
      // Not calculated yet: within a circle of references.
      return {Seen::Error, 0, ixion::formula_error_t::no_result_error};
    }
    default:
      return {};
  }
}

AggregateValue Number(double x) {
  AggregateValue v;
  v.number = x;
  return v;
}
AggregateValue Error(ixion::formula_error_t e) {
  AggregateValue v;
  v.error = e;
  return v;
}

class Fold {
 public:
  explicit Fold(Aggregate a) : a_(a) {}

  // A value read from a cell: texts and truth values are passed over, and
  // only COUNTA counts them.
  void cell(const Seen& v) {
    if (v.kind == Seen::Empty) return;
    if (a_ == Aggregate::CountA) {
      ++count_;
      return;
    }
    if (v.kind == Seen::Error) {
      if (a_ != Aggregate::Count && error_ == ixion::formula_error_t::no_error) error_ = v.error;
      return;
    }
    if (v.kind == Seen::Number) number(v.number);
  }
  void number(double x) {
    ++count_;
    sum_ += x;
    low_ = std::min(low_, x);
    high_ = std::max(high_, x);
  }

  AggregateValue value() const {
    if (error_ != ixion::formula_error_t::no_error) return Error(error_);
    switch (a_) {
      case Aggregate::Sum:
        return Number(sum_);
      case Aggregate::Count:
      case Aggregate::CountA:
        return Number(static_cast<double>(count_));
      case Aggregate::Max:
        return Number(count_ == 0 ? 0 : high_);
      case Aggregate::Min:
        return Number(count_ == 0 ? 0 : low_);
      case Aggregate::Average:
        if (count_ == 0) return Error(ixion::formula_error_t::division_by_zero);
        return Number(sum_ / static_cast<double>(count_));
    }
    return Number(0);
  }

 private:
  Aggregate a_;
  std::uint64_t count_ = 0;
  double sum_ = 0;
  double low_ = std::numeric_limits<double>::infinity();
  double high_ = -std::numeric_limits<double>::infinity();
  ixion::formula_error_t error_ = ixion::formula_error_t::no_error;  // the first met
};

// The values of the calls worked out so far, by the token that reads each.
using Worked = std::map<const ixion::formula_token*, AggregateValue>;

AggregateValue Evaluate(Aggregate a, const std::vector<const ixion::formula_token*>& arguments,
                        const ixion::model_context& cxt, const ixion::abs_address_t& at, const CellBounds& cells,
                        const Worked& worked) {
  Fold fold(a);
  for (const ixion::formula_token* argument : arguments) {
    // A call within the call gives its value as an argument does.
    if (const auto w = worked.find(argument); w != worked.end()) {
      if (w->second.error)
        fold.cell({Seen::Error, 0, *w->second.error});
      else
        fold.number(w->second.number);
      continue;
    }
    if (argument->get_opcode() == ixion::fop_value) {
      fold.number(argument->get_value());
      continue;
    }
    const std::optional<calc_contract::CalcRectangle> r = ReachOf(*argument, at, cells);
    if (!r) continue;  // beyond the workbook's cells: empty
    for (std::uint32_t s = r->firstSheet; s <= r->lastSheet; ++s)
      for (std::int32_t c = r->firstColumn; c <= r->lastColumn; ++c)
        for (std::int32_t row = r->firstRow; row <= r->lastRow; ++row)
          fold.cell(ValueAt(cxt, ixion::abs_address_t(static_cast<ixion::sheet_t>(s), row - 1, c - 1)));
  }
  return fold.value();
}

// An open parenthesis met, and what is known of its arguments so far.
struct Frame {
  static constexpr std::size_t kNoCall = static_cast<std::size_t>(-1);
  std::size_t call = kNoCall;  // where its function's token stands in the output
  std::optional<Aggregate> aggregate;
  bool plain = true;      // every argument one reference or number
  bool refers = false;    // an argument holds a reference itself
  std::size_t inArgument = 0;  // the elements of the argument read so far

  void element(bool isPlain) {
    ++inArgument;
    if (!isPlain) plain = false;
  }
  void argumentEnds() {
    if (inArgument != 1) plain = false;
    inArgument = 0;
  }
};

bool WholeRowsOrColumns(const ixion::formula_token& token) {
  if (token.get_opcode() != ixion::fop_range_ref) return false;
  const ixion::range_t r = token.get_range_ref();
  return r.all_rows() || r.all_columns();
}

}  // namespace

bool CallsAggregate(const ixion::formula_tokens_t& tokens) {
  return std::any_of(tokens.begin(), tokens.end(), [](const auto& t) { return AggregateOf(*t).has_value(); });
}

std::optional<std::string> ReduceAggregateCalls(ixion::formula_tokens_t& tokens, const ixion::model_context& cxt,
                                                const ixion::abs_address_t& at, const CellBounds& cells,
                                                const ValueToken& valueToken) {
  ixion::formula_tokens_t out;
  out.reserve(tokens.size());
  std::vector<Frame> frames;
  std::optional<std::string> misread;
  Worked worked;
  for (auto& token : tokens) {
    const ixion::fopcode_t op = token->get_opcode();
    switch (op) {
      case ixion::fop_open: {
        Frame f;
        if (!out.empty() && out.back()->get_opcode() == ixion::fop_function) {
          f.call = out.size() - 1;
          f.aggregate = AggregateOf(*out.back());
        }
        frames.push_back(f);
        out.push_back(std::move(token));
        break;
      }
      case ixion::fop_sep:
        if (!frames.empty()) frames.back().argumentEnds();
        out.push_back(std::move(token));
        break;
      case ixion::fop_close: {
        out.push_back(std::move(token));
        if (frames.empty()) break;
        Frame f = frames.back();
        frames.pop_back();
        f.argumentEnds();
        bool reduced = false;
        if (f.aggregate && f.plain) {
          std::vector<const ixion::formula_token*> arguments;
          for (std::size_t k = f.call + 2; k + 1 < out.size(); ++k)
            if (out[k]->get_opcode() != ixion::fop_sep) arguments.push_back(out[k].get());
          const AggregateValue v = Evaluate(*f.aggregate, arguments, cxt, at, cells, worked);
          out.resize(f.call);
          out.push_back(valueToken(v));
          worked[out.back().get()] = v;
          reduced = true;
        } else if (f.aggregate && f.refers && !misread) {
          misread = std::string(ixion::get_formula_function_name(
              static_cast<formula_function_t>(out[f.call]->get_uint32())));
        }
        if (!frames.empty()) frames.back().element(reduced);
        break;
      }
      case ixion::fop_function:
        // Counted as one element of its argument when its parenthesis closes.
        out.push_back(std::move(token));
        break;
      default:
        if (!frames.empty()) {
          frames.back().element(IsReference(op) || op == ixion::fop_value);
          if (IsReference(op)) frames.back().refers = true;
        }
        out.push_back(std::move(token));
        break;
    }
  }
  tokens = std::move(out);
  if (!misread && std::any_of(tokens.begin(), tokens.end(), [](const auto& t) { return WholeRowsOrColumns(*t); }))
    misread = "a whole row or column";
  return misread;
}

}  // namespace qel::calc
