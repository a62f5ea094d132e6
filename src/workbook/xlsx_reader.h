#pragma once
// The reader of .xlsx workbooks.
#include <vector>

#include "workbook/pending_formulas.h"
#include "workbook/read_stop.h"
#include "workbook/shared_formulas.h"
#include "workbook/sheet_model.h"
#include "workbook/zip_package.h"

namespace qel::wbfile {

// The .xlsx reader. Texts stay UTF-8, as the file holds them. Formula
// cells saved without a result are added to pending; the shared
// formulas' texts are left to CalculateFormulas. Besides the package's
// look between pieces of markup, the stop is looked at while cells are
// stored (CellBudget).
void ReadXlsx(const ZipPackage& zip, WorkbookModel& model, PendingFormulas& pending,
              std::vector<SharedFormulas>& shared, const ReadStop* stop = nullptr);

}  // namespace qel::wbfile
