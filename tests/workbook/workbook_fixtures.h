#pragma once
// What the calculation helper's and the hostile-file tests build their
// workbooks from and read them back with, by short names.
#include "active_sheet_cells.h"
#include "fixture_workbook.h"
#include "fixture_zip.h"

namespace qel {

using test::Repeated;
using test::TempFolder;
using test::ValueAt;
using test::WriteBytes;
using test::XlsxEntries;
using test::XlsxSheetsEntries;
using test::ZipBytes;

}  // namespace qel
