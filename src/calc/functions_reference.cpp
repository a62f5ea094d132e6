// ROWS and COLUMNS: how many rows or columns a reference spans, whether
// its cells hold anything or not (ROWS(A:A) is 1,048,576; COLUMNS(1:1)
// 16,384). A value that is no reference gives #VALUE!, as the spreadsheet
// that writes .ods has it; an error is passed on.
#include "calc/functions.h"
#include "calc/value_coercion.h"

namespace qel::calc::functions {
Value Rows(CallArguments& a) {
  const CellRange r = RangeArgument(a, 0);
  return Value::Of(static_cast<double>(r.lastRow - r.firstRow + 1));
}

Value Columns(CallArguments& a) {
  const CellRange r = RangeArgument(a, 0);
  return Value::Of(static_cast<double>(r.lastColumn - r.firstColumn + 1));
}

}  // namespace qel::calc::functions
