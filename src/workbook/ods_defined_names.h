#pragma once
// The defined names of an .ods workbook: its named ranges (a cell range
// address) and named expressions (a formula), the workbook's and, inside a
// table, the table's own; each with the cell its relative references count
// from, which may lie on a table not read yet.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "workbook/defined_names.h"
#include "workbook/sheet_model.h"
#include "workbook/xml_handler.h"

namespace qel::wbfile {

class OdsDefinedNames {
 public:
  // A table:named-range or table:named-expression element; sheet is the
  // table it stands in, if any.
  void add(const XmlName& element, const XmlAttributes& atts, std::optional<std::size_t> sheet);
  // Into the model, once its tables are all read: a name whose base cell
  // lies on no table of the workbook is left out.
  void finish(WorkbookModel& model);

 private:
  struct Seen {
    DefinedName name;
    std::string baseTable;  // UTF-8, as the sheets' names
  };
  std::vector<Seen> seen_;
  DefinedNameBudget budget_;
};

}  // namespace qel::wbfile
