#pragma once
// The reader of .ods workbooks.
#include "workbook/pending_formulas.h"
#include "workbook/read_stop.h"
#include "workbook/sheet_model.h"
#include "workbook/zip_package.h"

namespace qel::wbfile {

// The .ods reader. Texts stay UTF-8, as the file holds them. Formula cells
// saved without a result are added to pending, and so is every formula
// cell of a file whose saved results do not stand (ods_generator.h). Besides the package's
// look between pieces of markup, the stop is looked at while cells are
// stored (CellBudget).
void ReadOds(const ZipPackage& zip, WorkbookModel& model, PendingFormulas& pending, const ReadStop* stop = nullptr);

}  // namespace qel::wbfile
