#pragma once
// The steps of a read of the workbook, in the order CommExcel runs them.
// Each spreadsheet call is one statement under the error policy.
#include "workbook/link_state.h"

namespace qel {

// How a step leaves the read: go on, start it again from the attachment
// (the person asked to retry), or end it without a computation.
enum class ReadFlow { Go, Retry, Ended };

// The model keyword every read looks for, and the database's two.
inline constexpr const char* kModelKeyword = "Qeldata";
inline constexpr const char* kDatabaseKeyword = "DatabaseQelOmbix";
inline constexpr const char* kLastTableKeyword = "Table      9";

// The mark of the "Run Demo" button once pressed, and the folder of the
// working folder that the demo workbook is copied into and read from (its
// result files go beside it).
inline constexpr const char* kRunDemoMark = "demo";
inline constexpr const char* kDemoFolder = "QelOmbixDemo";
inline constexpr const char* kDemoWorkbookName = "demo.xlsx";

// What the person is asked while no workbook is open.
Text SpecificationPrompt();

// How the wait for a specification ended.
enum class SpecWaitEnd { Specification, Demo, Opened, WindowClosed };

// What ended the wait, with the workbook file chosen when it was opened.
struct SpecWait {
  SpecWaitEnd end = SpecWaitEnd::WindowClosed;
  std::filesystem::path chosen;
};

// Shows the prompt in the prompt box with the "Run Demo" and "Open
// workbook…" buttons, sets UserSpecFlag, gives the specification list the
// focus and runs the window's events until a specification is accepted,
// "Run Demo" is pressed, a workbook file is chosen or the window is closed;
// then hides the box and the buttons again.
SpecWait WaitForUserSpec(LinkContext& cx);

// No workbook is open and no specification was given yet: the wait. "Run
// Demo" copies the demo workbook into the working folder and opens the
// copy, a workbook file chosen is opened (both Retry: attach to it), or
// tells why it cannot (Ended); a closed window ends the program
// (AbortRequested); a typed specification gives Go and the caller goes on
// with its own answer.
ReadFlow AwaitSpecOrDemo(LinkContext& cx);

// Attaches to the running application and records the start time. When no
// workbook can be had, the person is told the file and what is wrong with
// it: Retry attaches again (the file is read anew), Cancel ends the read.
ReadFlow AttachApplication(LinkContext& cx);

// The active workbook's caption, sheet, folder and active cell; the
// no-workbook path (the keyword-not-found prompt) when there is none.
ReadFlow ReadWorkbookState(LinkContext& cx, ExcelWorkbook& wb);

// The model keyword cell: the start cell, the leftward and upward walks,
// then Find; the keyword-not-found prompt when it is nowhere.
ReadFlow FindModelKeyword(LinkContext& cx, const ExcelWorkbook& wb);

// "Keyword not found ..." with Retry and Cancel: Retry gives Retry, Cancel
// ends the process (AbortRequested).
ReadFlow KeywordNotFound(LinkContext& cx);

// Find of what on the active cell's Cells, then on the application's Cells,
// activating the cell found; false when neither finds it.
bool FindAndActivate(LinkContext& cx, const ExcelWorkbook& wb, const Text& what);

// The database keyword cell and the "Table      9" cell.
ReadFlow FindDatabaseCells(LinkContext& cx, const ExcelWorkbook& wb);

// ModelName and DatabaseName: the keyword cell's text without the keyword,
// the cell above it and the ten cells right of it.
void ReadModelName(LinkContext& cx);
void ReadDatabaseName(LinkContext& cx);

// Puts the start cell back and counts the model lines under the keyword.
void CountModelLines(LinkContext& cx);

// The workbook's decimal convention, by two formulas written under the model
// lines and cleared again.
void TestDecimalSeparator(LinkContext& cx);

// The first and last rows of the database block; creates the read's tables.
ReadFlow FindDatabaseBlock(LinkContext& cx, LinkTables& tables);

// The cells the run reads (the option line, the model lines' cells, the
// database block) that hold a formula saved without a result that was not
// calculated: the first is named in a box with its formula and why, the
// others in the warning log, and the read ends without a computation
// (Ended). Go when there are none.
ReadFlow CheckUncalculatedInputs(LinkContext& cx, const ExcelWorkbook& wb);

// Two different texts of the model lines and the database block that read
// as one in Windows-1252: the run looks materials, species and thrusters
// up by name and would take them for one. A box names both cells and the
// mend, and the read ends without a computation (Ended). Go when there are
// none.
ReadFlow CheckMergedNames(LinkContext& cx);

// The model lines' cells into ModelTable.
void ReadModelBlock(LinkContext& cx, LinkTables& tables);

// The database block, copied at once, into DatabaseLines and DatabaseTable.
void TransferDatabaseBlock(LinkContext& cx, LinkTables& tables);

// A complete read leaves the change watch as the watch's own re-read does:
// the workbook's caption (with the file's stamp), its active sheet and its
// active cell's formula as read, nothing pending. The watch then reads the
// workbook again only when it changes after this read.
void NoteReadForWatch(LinkContext& cx, const ExcelWorkbook& wb);

// Scans the copied column under "Table      9" for its end: the row before
// the first two empty lines in a row, or the last line's row.
Long BlockLastRowOf(const Text& copiedColumn, Long table9Row);

// Splits the copied block into its lines and 21 fields a line.
void SplitDatabaseBlock(const Text& copiedBlock, Long rowCount, LinkTables& tables);

}  // namespace qel
