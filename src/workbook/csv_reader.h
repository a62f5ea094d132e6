#pragma once
// The reader of .csv files.
#include <cstddef>
#include <string>
#include <string_view>

#include "workbook/cell_budget.h"
#include "workbook/read_stop.h"
#include "workbook/sheet_model.h"

namespace qel::wbfile {

// The .csv reader, fed the file in pieces of any size; it adds what it
// left out to model.warnings.
class CsvReader {
 public:
  explicit CsvReader(WorkbookModel& model, const ReadStop* stop = nullptr);
  void feed(std::string_view piece);
  void finish();

 private:
  void consume(std::string_view bytes);
  void put();
  void endLine();
  enum class State { Plain, Quoted, QuoteInQuoted, AfterCr };
  WorkbookModel& model_;
  SheetModel& sheet_;
  CellBudget budget_;
  long long row_ = 1, column_ = 1;
  bool rowsCut_ = false, columnsCut_ = false;
  bool fieldStarted_ = false;
  std::size_t markSeen_ = 0;  // bytes of a byte order mark at the start
  State state_ = State::Plain;
  std::string field_;
};
// The whole file at once.
void ReadCsv(std::string_view bytes, WorkbookModel& model);

}  // namespace qel::wbfile
