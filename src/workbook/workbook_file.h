#pragma once
// Reading a workbook file into memory: .xlsx and .ods, and .csv as a workbook
// of one sheet named after the file.
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "calc_contract/calc_limits.h"
#include "workbook/read_stop.h"
#include "workbook/sheet_model.h"

namespace qel {

class WorkbookFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A read given up on request (ReadStop): nobody waits for its workbook.
class ReadStopped : public WorkbookFileError {
 public:
  explicit ReadStopped(const std::filesystem::path& file)
      : WorkbookFileError("the read of the workbook " + file.string() + " was stopped") {}
};

// What a read may be told besides its file: a stop to look at (none: it
// runs to its end), and how the formulas saved without a result are
// calculated (the helper and its limits).
struct WorkbookReadControl {
  const ReadStop* stop = nullptr;
  calc_contract::CalcHelperSettings calc;
};

// Texts become engine text; formula cells keep the result saved in the file
// (an error result as its error text), and only those saved without one are
// calculated. Truth values stay truth values in every format. Dates and
// times read as the day numbers the .xlsx format stores. The active sheet
// and the active cell of each sheet are those saved in the file, else the
// first sheet and A1.
//
// A file that cannot be opened or read (the reason in the operating
// system's words: "permission denied", "is a directory") or is no readable
// workbook (empty, not a zip archive, cut short, two entries of one name, a
// part missing or not well-formed, parts bigger than the reader takes, more
// elements, attributes or other pieces of markup in them than it takes,
// elements nested deeper or markup longer than any workbook writes, more
// sheets or a longer sheet name than it takes, a number cell that is not
// finite, a formula longer than a cell holds) throws WorkbookFileError with
// one message naming the file and what is wrong. A
// text longer than a cell holds is cut to it, and formulas saved without a
// result are calculated only within bounds on their number, texts, nesting,
// reach and functions; both are said in the model's warnings. They are
// calculated by the calculation helper, a process of its own under limits
// of memory and time (calc_helper.h): where it is missing, fails or
// reaches a limit, each of them reads "#VALUE!" and one warning says why.
// The cost of a read follows the cells stored in the file, never the area
// they span nor the sheets that name one part. A stop requested ends the
// read within a piece of the file or at once while the helper runs: it
// throws ReadStopped.
WorkbookModel LoadWorkbookFile(const std::filesystem::path& file, const WorkbookReadControl& control = {});

// The same from the bytes of a file whose name (its extension chooses the
// format) is given.
WorkbookModel LoadWorkbookBytes(const void* data, std::size_t size, const std::filesystem::path& name,
                                const WorkbookReadControl& control = {});

}  // namespace qel
