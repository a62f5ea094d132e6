#include "calc/pending_formula_bounds.h"

#include <algorithm>
#include <exception>
#include <ixion/cell.hpp>
#include <ixion/formula_function_opcode.hpp>
#include <ixion/formula_opcode.hpp>
#include <ixion/formula_result.hpp>

#include "calc/function_bounds.h"
#include "calc_contract/calc_bounds.h"

namespace qel::calc {

using calc_contract::CalcRectangle;
using calc_contract::WholeMiB;
using calc_contract::kMaxCellText;
using calc_contract::kMaxFormulaNesting;
using calc_contract::kMaxFormulaText;
using calc_contract::kMaxJoinedText;
using calc_contract::kMaxPendingFormulaText;
using calc_contract::kMaxReachedCells;

namespace {

using ixion::formula_function_t;

}  // namespace

std::optional<FormulaFault> PendingFormulaBounds::checkText(std::size_t bytes) {
  if (bytes > kMaxFormulaText) return FormulaFault::TooLong;
  if (bytes > kMaxPendingFormulaText - text_) return FormulaFault::TextBeyondTotal;
  text_ += bytes;
  return std::nullopt;
}

std::uint64_t PendingFormulaBounds::reach(const ixion::formula_token& token, const ixion::abs_address_t& at) const {
  const std::optional<CalcRectangle> r = ReachOf(token, at, cells_);
  return r ? CellsOf(*r) : 0;
}

std::optional<FormulaFault> PendingFormulaBounds::checkTokens(const ixion::formula_tokens_t& tokens,
                                                              const ixion::abs_address_t& at) {
  std::size_t depth = 0;
  std::uint64_t reached = 0;
  for (const auto& token : tokens) {
    switch (token->get_opcode()) {
      case ixion::fop_open:
        if (++depth > kMaxFormulaNesting) return FormulaFault::TooDeep;
        break;
      case ixion::fop_close:
        if (depth > 0) --depth;
        break;
      case ixion::fop_function: {
        const auto f = static_cast<formula_function_t>(token->get_uint32());
        if (Refused(f)) {
          function_ = std::string(ixion::get_formula_function_name(f));
          return FormulaFault::OutsideFunction;
        }
        break;
      }
      default:
        // Within the bound a sum of these cannot wrap: each is at most a
        // sheet's cells times the sheets, and a formula's tokens are few.
        reached = std::min<std::uint64_t>(reached + reach(*token, at), kMaxReachedCells + 1);
        break;
    }
  }
  if (reached > kMaxReachedCells - reached_) return FormulaFault::ReachBeyondTotal;
  reached_ += reached;
  return std::nullopt;
}

namespace {

// The length of the text a cell's value may bring into a joined text.
std::uint64_t TextOfValue(const ixion::model_context& cxt, const ixion::abs_address_t& a) {
  constexpr std::uint64_t kNumber = 32;  // a number or truth value written out
  switch (cxt.get_celltype(a)) {
    case ixion::celltype_t::string:
      return cxt.get_string_value(a).size();
    case ixion::celltype_t::formula: {
      const ixion::formula_cell* fc = cxt.get_formula_cell(a);
      try {
        const ixion::formula_result r = fc->get_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
        return r.get_type() == ixion::formula_result::result_type::string ? r.get_string().size() : kNumber;
      } catch (const std::exception&) {
        return kMaxCellText;  // not calculated yet (a circle of references)
      }
    }
    default:
      return kNumber;
  }
}

bool Joins(const ixion::formula_tokens_t& tokens) {
  for (const auto& token : tokens) {
    if (token->get_opcode() == ixion::fop_concat) return true;
    if (token->get_opcode() != ixion::fop_function) continue;
    if (BoundOf(static_cast<formula_function_t>(token->get_uint32())) == FunctionBound::Join) return true;
  }
  return false;
}

}  // namespace

std::optional<FormulaFault> PendingFormulaBounds::checkJoinedText(const ixion::model_context& cxt,
                                                                  const ixion::formula_tokens_t& tokens,
                                                                  const ixion::abs_address_t& at) {
  if (!Joins(tokens)) return std::nullopt;  // its text comes whole from a cell or a constant, if any
  std::uint64_t pieces = 0, text = 0;
  for (const auto& token : tokens) {
    switch (token->get_opcode()) {
      case ixion::fop_string:
        ++pieces;
        if (const std::string* constant = cxt.get_string(token->get_uint32())) text += constant->size();
        break;
      case ixion::fop_single_ref:
        ++pieces;
        text += TextOfValue(cxt, token->get_single_ref().to_abs(at));
        break;
      case ixion::fop_value:
        ++pieces;
        text += 32;
        break;
      case ixion::fop_range_ref:
      case ixion::fop_table_ref:
      case ixion::fop_named_expression:
        // One value drawn from it at most: the library joins no ranges.
        ++pieces;
        text += kMaxCellText;
        break;
      default:
        break;
    }
  }
  const std::uint64_t cost = pieces * text;
  if (cost > kMaxJoinedText - joined_) return FormulaFault::JoinedBeyondTotal;
  joined_ += cost;
  return std::nullopt;
}

namespace {

// Why one formula is not calculated, as said of its cell.
std::string ReasonOf(FormulaFault fault) {
  switch (fault) {
    case FormulaFault::TooLong:
      return "it is longer than " + std::to_string(kMaxFormulaText) + " characters";
    case FormulaFault::TextBeyondTotal:
      return "it is beyond the first " + WholeMiB(kMaxPendingFormulaText) + " of the formulas' texts";
    case FormulaFault::TooDeep:
      return "it is nested more than " + std::to_string(kMaxFormulaNesting) + " levels deep";
    case FormulaFault::OutsideFunction:
      return "it calls a function that waits, reaches outside the workbook or makes a result of any size";
    case FormulaFault::JoinedBeyondTotal:
      return "it joins more text than the " + std::to_string(kMaxJoinedText) + " its calculation takes";
    case FormulaFault::ReachBeyondTotal:
      return "it is beyond the " + std::to_string(kMaxReachedCells) +
             " cells the formulas' references may reach together";
    case FormulaFault::Unreadable:
      return "the calculation cannot read it";
    case FormulaFault::AcrossSheets:
      return "it refers to the same cells of several sheets (a 3-D reference), which the calculation cannot read";
    case FormulaFault::JoinsReferences:
      return "it takes the intersection or union of references, which the calculation cannot evaluate";
    case FormulaFault::WholeRange:
      return "its whole value is a range of several cells, which the calculation cannot evaluate";
    case FormulaFault::RangeAsValue:
      return "it takes a range of several cells where one value is wanted, which the calculation cannot evaluate";
    case FormulaFault::Unevaluated:
      return "the calculation cannot evaluate it";
    case FormulaFault::OnUncalculated:
      return "it refers to a formula that is not calculated";
    case FormulaFault::InCircle:
      return "it refers to itself through a circle of references";
  }
  return "the calculation cannot evaluate it";
}

}  // namespace

std::string PendingFormulaBounds::leftOut(FormulaFault fault, const std::string& where, const std::string& detail) {
  const std::string& named = fault == FormulaFault::OutsideFunction ? function_ : detail;
  Met& met = met_[static_cast<int>(fault)];
  if (met.count++ == 0) met.first = named.empty() ? where : where + " (" + named + ")";
  return named.empty() ? ReasonOf(fault) : ReasonOf(fault) + " (" + named + ")";
}

void PendingFormulaBounds::warn(std::vector<std::string>& warnings) const {
  for (int k = 0; k < kFormulaFaults; ++k) {
    const Met& met = met_[k];
    if (met.count == 0) continue;
    std::string what;
    switch (static_cast<FormulaFault>(k)) {
      case FormulaFault::TooLong:
        what = "longer than " + std::to_string(kMaxFormulaText) + " characters";
        break;
      case FormulaFault::TextBeyondTotal:
        what = "beyond the first " + WholeMiB(kMaxPendingFormulaText) + " of their texts";
        break;
      case FormulaFault::TooDeep:
        what = "nested more than " + std::to_string(kMaxFormulaNesting) + " levels deep";
        break;
      case FormulaFault::OutsideFunction:
        what = "calling a function that waits, reaches outside the workbook or makes a result of any size";
        break;
      case FormulaFault::JoinedBeyondTotal:
        what = "joining more text than the " + std::to_string(kMaxJoinedText) + " its calculation takes";
        break;
      case FormulaFault::ReachBeyondTotal:
        what = "beyond the " + std::to_string(kMaxReachedCells) + " cells their references may reach together";
        break;
      case FormulaFault::Unreadable:
        what = "that the calculation cannot read";
        break;
      case FormulaFault::AcrossSheets:
        what = "referring to the same cells of several sheets (a 3-D reference), which the calculation cannot read";
        break;
      case FormulaFault::JoinsReferences:
        what = "taking the intersection or union of references, which the calculation cannot evaluate";
        break;
      case FormulaFault::WholeRange:
        what = "whose whole value is a range of several cells, which the calculation cannot evaluate";
        break;
      case FormulaFault::RangeAsValue:
        what = "taking a range of several cells where one value is wanted (in arithmetic, a comparison, a join "
               "or a function that takes one value), which the calculation cannot evaluate";
        break;
      case FormulaFault::Unevaluated:
        what = "that the calculation cannot evaluate";
        break;
      case FormulaFault::OnUncalculated:
        what = "referring to a formula that is not calculated";
        break;
      case FormulaFault::InCircle:
        what = "referring to itself through a circle of references";
        break;
    }
    if (met.count == 1)
      warnings.push_back("its formula saved without a result " + what + " (" + met.first +
                         ") is not calculated and reads #VALUE!");
    else
      warnings.push_back("its " + std::to_string(met.count) + " formulas saved without a result " + what +
                         " (the first " + met.first + ") are not calculated and read #VALUE!");
  }
}

}  // namespace qel::calc
