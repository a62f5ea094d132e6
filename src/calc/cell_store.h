#pragma once
// The cells a calculation reads, held as compactly as a column of a
// million saved errors needs (16 bytes a cell, each text once per cell):
// the values the program sent, and the places of the formulas to be
// calculated, which the calculation fills as it goes.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "calc/formula_value.h"

namespace qel::calc {

class CellStore {
 public:
  explicit CellStore(std::size_t sheets) : sheets_(sheets) {}

  // Before ready(): the cells, in any order.
  void add(std::uint32_t sheet, std::int32_t row, std::int32_t column, const Value& v);
  // A formula to be calculated stands here: its value is the calculation's
  // (pending index `k`).
  void addFormula(std::uint32_t sheet, std::int32_t row, std::int32_t column, std::uint32_t k);
  // Orders what was added; a cell added twice keeps its last value.
  void ready();

  // What stands at a cell: a value, or a formula's index.
  struct Found {
    bool formula = false;
    std::uint32_t k = 0;
    Value value;
  };
  Found at(std::uint32_t sheet, std::int32_t row, std::int32_t column) const;
  // The cells within the range that hold something, sheet by sheet, column
  // by column, down each column; `f` returns false to stop.
  void each(const CellRange& r,
            const std::function<bool(const Found&, std::uint32_t, std::int32_t, std::int32_t)>& f) const;
  // The range cut to the last row and column holding something.
  CellRange usedPart(const CellRange& r) const;
  // The cells within the range that hold something.
  std::uint64_t heldIn(const CellRange& r) const;

 private:
  enum class Kind : std::uint8_t { Number, Boolean, Text, Error, Formula };
  struct Stored {
    std::int32_t row;
    Kind kind;
    union {
      double number;
      std::uint32_t index;  // Text: into texts_; Error: the ErrorValue; Formula: its k
    };
  };
  Found found(const Stored& s) const;
  using Column = std::vector<Stored>;
  Column& columnOf(std::uint32_t sheet, std::int32_t column);
  std::vector<std::map<std::int32_t, Column>> sheets_;  // per sheet, by column
  std::vector<std::string> texts_;
  // The column the last cell went to (map nodes stay where they are).
  Column* last_ = nullptr;
  std::uint32_t lastSheet_ = 0;
  std::int32_t lastColumn_ = 0;
};

}  // namespace qel::calc
