#include "calc/cell_store.h"

#include <algorithm>

namespace qel::calc {

void CellStore::add(std::uint32_t sheet, std::int32_t row, std::int32_t column, const Value& v) {
  if (sheet >= sheets_.size()) return;
  Stored s{};
  s.row = row;
  switch (v.kind) {
    case Value::Kind::Number:
      s.kind = Kind::Number;
      s.number = v.number;
      break;
    case Value::Kind::Boolean:
      s.kind = Kind::Boolean;
      s.number = v.number;
      break;
    case Value::Kind::Text:
      s.kind = Kind::Text;
      s.index = static_cast<std::uint32_t>(texts_.size());
      texts_.push_back(v.text);
      break;
    case Value::Kind::Error:
      s.kind = Kind::Error;
      s.index = static_cast<std::uint32_t>(v.error);
      break;
    case Value::Kind::Empty:
    case Value::Kind::Range:
      return;
  }
  columnOf(sheet, column).push_back(s);
}

CellStore::Column& CellStore::columnOf(std::uint32_t sheet, std::int32_t column) {
  // The program sends a column's cells one after the other: the column
  // found last serves the next cell without a search.
  if (last_ == nullptr || lastSheet_ != sheet || lastColumn_ != column) {
    last_ = &sheets_[sheet][column];
    lastSheet_ = sheet;
    lastColumn_ = column;
  }
  return *last_;
}

void CellStore::addFormula(std::uint32_t sheet, std::int32_t row, std::int32_t column, std::uint32_t k) {
  if (sheet >= sheets_.size()) return;
  Stored s{};
  s.row = row;
  s.kind = Kind::Formula;
  s.index = k;
  columnOf(sheet, column).push_back(s);
}

void CellStore::ready() {
  last_ = nullptr;
  for (auto& sheet : sheets_)
    for (auto& [column, cells] : sheet) {
      // The cells come down their columns: a column already in order (a
      // million saved errors) is not sorted again, nor given a buffer.
      const auto byRow = [](const Stored& a, const Stored& b) { return a.row < b.row; };
      if (!std::is_sorted(cells.begin(), cells.end(), byRow)) std::stable_sort(cells.begin(), cells.end(), byRow);
      // The last of a row stands.
      std::size_t kept = 0;
      for (std::size_t k = 0; k < cells.size(); ++k) {
        if (kept > 0 && cells[kept - 1].row == cells[k].row)
          cells[kept - 1] = cells[k];
        else
          cells[kept++] = cells[k];
      }
      cells.resize(kept);
      cells.shrink_to_fit();
    }
}

CellStore::Found CellStore::found(const Stored& s) const {
  Found f;
  switch (s.kind) {
    case Kind::Number:
      f.value = Value::Of(s.number);
      break;
    case Kind::Boolean:
      f.value = Value::Bool(s.number != 0);
      break;
    case Kind::Text:
      f.value = Value::Text(texts_[s.index]);
      break;
    case Kind::Error:
      f.value = Value::Error(static_cast<ErrorValue>(s.index));
      break;
    case Kind::Formula:
      f.formula = true;
      f.k = s.index;
      break;
  }
  return f;
}

CellStore::Found CellStore::at(std::uint32_t sheet, std::int32_t row, std::int32_t column) const {
  if (sheet >= sheets_.size()) return {};
  const auto c = sheets_[sheet].find(column);
  if (c == sheets_[sheet].end()) return {};
  const auto it = std::lower_bound(c->second.begin(), c->second.end(), row,
                                   [](const Stored& s, std::int32_t r) { return s.row < r; });
  if (it == c->second.end() || it->row != row) return {};
  return found(*it);
}

void CellStore::each(const CellRange& r,
                     const std::function<bool(const Found&, std::uint32_t, std::int32_t, std::int32_t)>& f) const {
  for (std::uint32_t s = r.firstSheet; s <= r.lastSheet && s < sheets_.size(); ++s) {
    const auto& columns = sheets_[s];
    for (auto c = columns.lower_bound(r.firstColumn); c != columns.end() && c->first <= r.lastColumn; ++c) {
      const Column& cells = c->second;
      auto it = std::lower_bound(cells.begin(), cells.end(), r.firstRow,
                                 [](const Stored& x, std::int32_t row) { return x.row < row; });
      for (; it != cells.end() && it->row <= r.lastRow; ++it)
        if (!f(found(*it), s, it->row, c->first)) return;
    }
  }
}

CellRange CellStore::usedPart(const CellRange& r) const {
  CellRange used = r;
  std::int32_t lastRow = r.firstRow - 1, lastColumn = r.firstColumn - 1;
  for (std::uint32_t s = r.firstSheet; s <= r.lastSheet && s < sheets_.size(); ++s) {
    const auto& columns = sheets_[s];
    for (auto c = columns.lower_bound(r.firstColumn); c != columns.end() && c->first <= r.lastColumn; ++c) {
      const Column& cells = c->second;
      auto end = std::upper_bound(cells.begin(), cells.end(), r.lastRow,
                                  [](std::int32_t row, const Stored& x) { return row < x.row; });
      if (end == cells.begin() || std::prev(end)->row < r.firstRow) continue;
      lastRow = std::max(lastRow, std::prev(end)->row);
      lastColumn = std::max(lastColumn, c->first);
    }
  }
  if (lastRow < r.firstRow || lastColumn < r.firstColumn) {
    lastRow = r.firstRow - 1;
    lastColumn = r.firstColumn - 1;
  }
  used.lastRow = lastRow;
  used.lastColumn = lastColumn;
  return used;
}

std::uint64_t CellStore::heldIn(const CellRange& r) const {
  std::uint64_t n = 0;
  for (std::uint32_t s = r.firstSheet; s <= r.lastSheet && s < sheets_.size(); ++s) {
    const auto& columns = sheets_[s];
    for (auto c = columns.lower_bound(r.firstColumn); c != columns.end() && c->first <= r.lastColumn; ++c) {
      const Column& cells = c->second;
      const auto from = std::lower_bound(cells.begin(), cells.end(), r.firstRow,
                                         [](const Stored& x, std::int32_t row) { return x.row < row; });
      const auto to = std::upper_bound(cells.begin(), cells.end(), r.lastRow,
                                       [](std::int32_t row, const Stored& x) { return row < x.row; });
      if (to > from) n += static_cast<std::uint64_t>(to - from);
    }
  }
  return n;
}

}  // namespace qel::calc
