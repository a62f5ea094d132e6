#pragma once
// Database blocks for tests, written compactly: one string per block line,
// cells joined by "|" (so a table written in a cell separates its pairs by
// ";"), the first cell in column 1. Cells are kept as written
// (the workbook link trims them; tests that need outer blanks write them).
#include <string>
#include <vector>

#include "numerics/vb_array.h"
#include "numerics/vb_types.h"

namespace qel::test {

struct DatabaseBlock {
  VbArray<Text, 2> table;
  Long rows = 0;
};

inline DatabaseBlock MakeDatabase(const std::vector<std::string>& lines) {
  DatabaseBlock db;
  db.rows = static_cast<Long>(lines.size());
  db.table.redim(Bounds{0, db.rows}, Bounds{0, 21});
  for (Long r = 1; r <= db.rows; ++r) {
    const std::string& line = lines[static_cast<std::size_t>(r - 1)];
    std::size_t start = 0;
    for (Long c = 1; c <= 21; ++c) {
      std::size_t bar = line.find('|', start);
      db.table(r, c) = line.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
  }
  return db;
}

}  // namespace qel::test
