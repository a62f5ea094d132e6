#pragma once
// Who saved an .ods, from its meta part: the spreadsheet that writes .ods
// keeps the results it saved, and calculates afresh the formulas of a file
// another program wrote, which may hold a placeholder (0) for each result.
#include "workbook/zip_package.h"

namespace qel::wbfile {

// True when the meta part names that spreadsheet (or the office suite it
// grew from) as the file's generator; false for any other generator, none,
// or no meta part. A damaged meta part counts as none.
bool SavedResultsStand(const ZipPackage& zip);

}  // namespace qel::wbfile
