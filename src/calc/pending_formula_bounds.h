#pragma once
// The bounds a formula saved without a result must keep before the
// calculation library runs it: its text, its nesting, the cells its
// references reach and the functions it calls. Each is checked on the
// formula's text and tokens, so that nothing it would cost is spent first.
#include <cstddef>
#include <cstdint>
#include <ixion/address.hpp>
#include <ixion/formula_tokens.hpp>
#include <ixion/model_context.hpp>
#include <optional>
#include <string>
#include <vector>

#include "calc/formula_reach.h"

namespace qel::calc {

enum class FormulaFault {
  TooLong,           // its text beyond kMaxFormulaText
  TextBeyondTotal,   // the texts of those admitted beyond kMaxPendingFormulaText
  TooDeep,           // nested beyond kMaxFormulaNesting
  OutsideFunction,   // calls a refused function (function_bounds.h)
  ReachBeyondTotal,  // the cells reached by those admitted beyond kMaxReachedCells
  JoinedBeyondTotal,  // the texts joined by those calculated beyond kMaxJoinedText
  Unreadable,         // the calculation cannot read its text
  AcrossSheets,       // refers to the same cells of several sheets
  JoinsReferences,    // takes the intersection or union of references
  WholeRange,         // its whole value is a range of several cells
  RangeAsValue,       // takes a range of several cells where one value is wanted
  Unevaluated,        // the calculation fails on it, or misreads what it refers to
  OnUncalculated,     // refers to a formula that is not calculated
  InCircle,           // refers to itself through a circle of references
};
inline constexpr int kFormulaFaults = 14;

class PendingFormulaBounds {
 public:
  // The workbook's sheets (each of `columns` columns): where a reference to
  // whole rows or columns ends.
  PendingFormulaBounds(std::size_t sheets, std::int32_t columns) : cells_{sheets, columns} {}

  // A formula's text of that many bytes, before it is parsed: counted
  // when it fits.
  std::optional<FormulaFault> checkText(std::size_t bytes);
  // Its tokens as parsed at `at`: its reach counted when they fit.
  std::optional<FormulaFault> checkTokens(const ixion::formula_tokens_t& tokens, const ixion::abs_address_t& at);

  // Before a formula is calculated, in the calculation's order (the cells
  // it refers to that come before it are calculated): a formula that joins
  // texts costs the library the pieces times their length, counted when it
  // fits.
  std::optional<FormulaFault> checkJoinedText(const ixion::model_context& cxt, const ixion::formula_tokens_t& tokens,
                                              const ixion::abs_address_t& at);

  // A formula not calculated for that fault, in the cell named; `detail`
  // (a function's name) is said after the first cell's. Gives the reason
  // of that formula, for its cell alone.
  std::string leftOut(FormulaFault fault, const std::string& where, const std::string& detail = "");
  // One warning per fault met, naming the first cell (and function).
  void warn(std::vector<std::string>& warnings) const;

  // The cells a reference reaches, from `at`.
  std::uint64_t reach(const ixion::formula_token& token, const ixion::abs_address_t& at) const;

 private:
  CellBounds cells_;
  std::size_t text_ = 0;
  std::uint64_t reached_ = 0;
  std::uint64_t joined_ = 0;
  std::string function_;  // the last refused function's name
  struct Met {
    std::size_t count = 0;
    std::string first;  // the first cell, and for a function its name
  };
  Met met_[kFormulaFaults];
};

}  // namespace qel::calc
