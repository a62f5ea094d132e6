#pragma once
// What the counts and lookups learn of a range, kept for the rest of the
// calculation. A cell's value never changes once read (a formula's once
// calculated), so COUNTIF, SUMIF, MATCH, VLOOKUP and HLOOKUP over one
// range walk it once, not once a formula: 10,000 rows of
// COUNTIF(A:A,A2) cost the column once and a look-up each. Each answers
// exactly as the plain walk (`functions_aggregate.cpp`,
// `functions_lookup.cpp`) does, reading no cell that walk would not read.
// A range is indexed only when it is asked a second time (a range asked
// once, as each of COUNTIF(A$1:A2,A2) down a column, costs its walk and
// no memory; SUMIF's places only for a second SUMIF), and all indexes together hold a bounded number of entries
// (distinct values, and the places SUMIF sums); beyond it, ranges are
// walked.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "calc/formula_value.h"
#include "calc_contract/cell_place.h"

namespace qel::calc {

class CallArguments;
class Criterion;

// The distinct values of one range's cells and how many cells hold each;
// with `places`, where each stands too, in the walk's order.
class RangeValues {
 public:
  // Walks the range through `a` as COUNTIF walks it (a formula among its
  // cells calculated as it is reached).
  RangeValues(CallArguments& a, const CellRange& r, bool places);
  bool hasPlaces() const { return hasPlaces_; }
  // What it holds, counted against the bound: its values and places.
  std::uint64_t entries() const { return groups_.size() + places_.size(); }
  // The cells that match, empty cells included.
  std::uint64_t count(const Criterion& c) const;
  // Each cell holding a value that matches, in the walk's order.
  void eachMatch(const Criterion& c,
                 const std::function<void(std::uint32_t sheet, std::int32_t row, std::int32_t column)>& f) const;

 private:
  // The groups that may match (all but those the criterion's equality
  // rules out), each then asked.
  std::vector<std::uint32_t> matching(const Criterion& c) const;
  std::vector<Value> groups_;         // one value each
  std::vector<std::uint64_t> held_;   // cells per group
  std::map<double, std::uint32_t> numbers_;                 // a number's group
  std::unordered_map<std::u32string, std::vector<std::uint32_t>> texts_;  // texts equal letter case aside
  std::vector<std::uint32_t> others_;  // truth values and errors: always asked
  std::uint64_t empty_ = 0;            // the range's cells holding nothing
  bool hasPlaces_;
  std::vector<calc_contract::CellPlace> places_;  // the walk's cells
  std::vector<std::uint32_t> firstMember_;  // per group, into members_ (one past the last group too)
  std::vector<std::uint32_t> members_;      // the walk's positions, group by group
};

// The first place of each value found so far along one line of cells (a
// lookup's column or row), read as far as a lookup needed to go.
class LineValues {
 public:
  // Into `found`, the first of `count` cells along the line that is
  // exactly the looked-for number, text (no wildcard) or truth value, as
  // MATCH(…,0) and VLOOKUP(…,FALSE) find it; `at` reads the cell at a
  // position. False, `found` unset, where finding it would take a value
  // beyond `entriesLeft` (counted down as values are kept).
  bool findExact(const Value& looked, std::int64_t count, const std::function<Value(std::int64_t)>& at,
                 std::uint64_t& entriesLeft, std::optional<std::int64_t>& found);

 private:
  std::optional<std::int64_t> foundSoFar(const Value& looked) const;
  std::int64_t read_ = 0;  // the cells read, from the line's start
  std::map<double, std::int64_t> numbers_;
  std::unordered_map<std::u32string, std::int64_t> texts_;
  std::optional<std::int64_t> truths_[2];
};

// The entries all indexes of one calculation hold together (each a few
// hundred bytes at most, within the helper's memory beside its cells).
inline constexpr std::uint64_t kMaxIndexEntries = std::uint64_t{1} << 20;

// Every range's and line's values learnt in one calculation.
class RangeIndexes {
 public:
  explicit RangeIndexes(std::uint64_t maxEntries = kMaxIndexEntries) : entriesLeft_(maxEntries) {}
  // The range's values, or none where it is to be walked (asked for the
  // first time, or beyond the bound).
  const RangeValues* values(CallArguments& a, const CellRange& r, bool places);
  // The exact find along the line from (sheet, row, column) down its
  // column or along its row (LineValues::findExact); false where the line
  // is to be walked.
  bool findExact(std::uint32_t sheet, std::int32_t row, std::int32_t column, bool down, const Value& looked,
                 std::int64_t count, const std::function<Value(std::int64_t)>& at, std::optional<std::int64_t>& found);

 private:
  using LineKey = std::tuple<std::uint32_t, std::int32_t, std::int32_t, bool>;
  std::uint64_t entriesLeft_;
  // Per range: how often it was asked for counts and for sums (places),
  // and its index once one was asked twice; a range beyond the bound
  // keeps none and is walked from then on.
  struct Range {
    std::uint8_t counts = 0, sums = 0;
    std::unique_ptr<RangeValues> values;
  };
  std::map<CellRange, Range> ranges_;
  std::set<CellRange> walked_;
  std::unique_ptr<RangeValues> lastBeyond_;  // the one built beyond the bound, for the call that built it
  std::map<LineKey, std::unique_ptr<LineValues>> lines_;
};

// Whether a looked-for value may be found through a line's index: a
// number, a text without wildcards or a truth value.
bool IndexedLookup(const Value& looked);

}  // namespace qel::calc
