// The procedures' error handler: what passes silently, how a subscript error
// is announced, what Ignore and Abort do, and the per-cell log of repeats.
#include "engine/core/procedure_handler.h"

#include <gtest/gtest.h>

#include <vector>

#include "numerics/vb_error.h"
#include "support/scripted_port.h"

namespace qel::test {
namespace {

using Notice = ProcedureHandler::SubscriptNotice;

// One call to report: the error, and the lead that its Abort/Retry/Ignore box puts before the
// error's description, so "t 0 0 1 PB at:" and Type mismatch give the first line "t 0 0 1 PB
// at:Type mismatch".
struct Reported {
  VbError error;
  Text lead;
};

// A box the port must have recorded, in order: the information and plain notices have an empty
// title and only OK, while the warning notice and the error boxes offer Abort, Retry and Ignore.
struct Box {
  Text prompt;  // its first line
  Text title;
  MsgButtons buttons;
  MsgIcon icon;
};

// One scenario: each entry of errors is reported in turn to a new handler, the answers are
// consumed one per box the port shows, notices included, and boxes and warnings are what the port
// must hold afterwards.
struct Case {
  const char* name;
  ProcedureHandler::Options options;
  std::vector<Reported> errors;
  std::vector<MsgAnswer> answers;
  std::vector<Box> boxes;
  std::vector<Text> warnings;
  // Set when the last report must throw AbortRequested; every earlier report must return normally.
  bool lastAborts = false;
};

constexpr auto ARI = MsgButtons::AbortRetryIgnore;

// The two option sets differ only in perCell: with kOnce a repeated error gets its box again, with
// kPerCell a repeat goes only to the port's warnings.
const ProcedureHandler::Options kOnce{.subscriptText = "Error fautea_Proc ", .title = "Error fautea_Proc"};
const ProcedureHandler::Options kPerCell{
    .subscriptText = "Error fautea_Proc ", .title = "Error fautea_Proc", .perCell = true};

TEST(ProcedureHandler, ReportsByItsPolicy) {
  // In IgnoreSilencesTheBoxForTheRestOfTheCall, after Ignore the division error shows nothing and
  // the subscript error shows only its notice. In PerCellRepeatIsOnlyLogged the third error has
  // the overflow number but the division text and still gets a box, while the fourth, coming after
  // it, is only logged, so a repeat is not judged on the text or on the previous error alone. In
  // AbortThroughTheWarningRoutineAsksAgain, Abort opens a "Petite erreur" box whose Ignore goes on
  // and whose Abort throws, and each such box adds an empty warning.
  const Case cases[] = {
      {"PassedOverErrorsAreSilent",
       kPerCell,
       {{VbError(53, "File not found"), ""},
        {VbError(52, "Bad file name or number"), ""},
        {InvalidProcedureCallError(), ""},
        {VbError(50290, "Method failed"), ""},
        {VbError(91, "Object variable or With block variable not set"), ""},
        {VbError(448, "Named argument not found"), ""},
        {VbError(75, "Path/File access error"), ""},
        {VbError(1004, "Application-defined or object-defined error"), ""}},
       {},
       {},
       {}},
      {"OtherErrorsGetTheBoxEachTime",
       kOnce,
       {{TypeMismatchError(), "t 0 0 1 PB at:"}, {TypeMismatchError(), ""}},
       {MsgAnswer::Retry, MsgAnswer::Retry},
       {{"t 0 0 1 PB at:Type mismatch", "Error fautea_Proc", ARI, MsgIcon::None},
        {"Type mismatch", "Error fautea_Proc", ARI, MsgIcon::None}},
       {}},
      {"SubscriptInformationBoxThenTheBox",
       kOnce,
       {{SubscriptError(), ""}},
       {MsgAnswer::OK, MsgAnswer::Retry},
       {{"Error fautea_Proc ", "", MsgButtons::OK, MsgIcon::Information},
        {"Subscript out of range", "Error fautea_Proc", ARI, MsgIcon::None}},
       {}},
      {"SubscriptPlainBoxThenTheBox",
       {.subscriptText = "error fautea_Lines", .notice = Notice::PlainBox, .title = "Error fautea_Lines"},
       {{SubscriptError(), " PB at:"}},
       {MsgAnswer::OK, MsgAnswer::Retry},
       {{"error fautea_Lines", "", MsgButtons::OK, MsgIcon::None},
        {" PB at:Subscript out of range", "Error fautea_Lines", ARI, MsgIcon::None}},
       {}},
      {"SubscriptWarningThenTheBox",
       {.subscriptText = "faute x16 ", .notice = Notice::Warning, .title = "Error fautea_Cells", .perCell = true},
       {{SubscriptError(), ""}},
       {MsgAnswer::Ignore, MsgAnswer::Retry},
       {{"faute x16 ", "Petite erreur", ARI, MsgIcon::Exclamation},
        {"Subscript out of range", "Error fautea_Cells", ARI, MsgIcon::None}},
       {"faute x16 "}},
      {"IgnoreSilencesTheBoxForTheRestOfTheCall",
       kOnce,
       {{TypeMismatchError(), ""}, {DivisionByZeroError(), ""}, {SubscriptError(), ""}},
       {MsgAnswer::Ignore, MsgAnswer::OK},
       {{"Type mismatch", "Error fautea_Proc", ARI, MsgIcon::None},
        {"Error fautea_Proc ", "", MsgButtons::OK, MsgIcon::Information}},
       {}},
      {"AbortEndsTheProgram",
       kOnce,
       {{OverflowError(), ""}},
       {MsgAnswer::Abort},
       {{"Overflow", "Error fautea_Proc", ARI, MsgIcon::None}},
       {},
       true},
      {"AbortThroughTheWarningRoutineAsksAgain",
       {.subscriptText = "Error fautea_Pass ", .title = "Error fautea_Pass", .abortThroughWarning = true},
       {{OverflowError(), ""}, {DivisionByZeroError(), ""}, {TypeMismatchError(), ""}},
       {MsgAnswer::Abort, MsgAnswer::Ignore, MsgAnswer::Retry, MsgAnswer::Abort, MsgAnswer::Abort},
       {{"Overflow", "Error fautea_Pass", ARI, MsgIcon::None},
        {"", "Petite erreur", ARI, MsgIcon::Exclamation},
        {"Division by zero", "Error fautea_Pass", ARI, MsgIcon::None},
        {"Type mismatch", "Error fautea_Pass", ARI, MsgIcon::None},
        {"", "Petite erreur", ARI, MsgIcon::Exclamation}},
       {"", ""},
       true},
      {"PerCellRepeatIsOnlyLogged",
       kPerCell,
       {{DivisionByZeroError(), ""},
        {DivisionByZeroError(), ""},
        {VbError(err::Overflow, "Division by zero"), ""},
        {DivisionByZeroError(), ""}},
       {MsgAnswer::Retry, MsgAnswer::Retry},
       {{"Division by zero", "Error fautea_Proc", ARI, MsgIcon::None},
        {"Division by zero", "Error fautea_Proc", ARI, MsgIcon::None}},
       {"_Error fautea_Proc Division by zero", "_Error fautea_Proc Division by zero"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new port and handler for each case, so no answers, prompts, warnings or record of earlier
    // errors carry over.
    ScriptedPort port;
    for (MsgAnswer a : c.answers) port.answer(a);
    ProcedureHandler handler(port, c.options);
    for (std::size_t k = 0; k < c.errors.size(); ++k) {
      const Reported& r = c.errors[k];
      // Only the final report may throw; EXPECT_THROW also fails the case if that report returns
      // normally.
      if (c.lastAborts && k + 1 == c.errors.size()) {
        EXPECT_THROW(handler.report(r.error, r.lead), AbortRequested);
      } else {
        handler.report(r.error, r.lead);
      }
    }
    // ASSERT_EQ returns from the whole test, so a wrong box count ends the remaining cases too,
    // but it keeps port.prompts[k] below in range.
    ASSERT_EQ(c.boxes.size(), port.prompts.size());
    for (std::size_t k = 0; k < c.boxes.size(); ++k) {
      const RecordedPrompt& p = port.prompts[k];
      // Only the text before the first carriage return is compared; when there is none, find gives
      // npos and substr keeps the whole prompt.
      EXPECT_EQ(c.boxes[k].prompt, p.prompt.substr(0, p.prompt.find('\r'))) << k;
      EXPECT_EQ(c.boxes[k].title, p.title) << k;
      EXPECT_EQ(c.boxes[k].buttons, p.buttons) << k;
      EXPECT_EQ(c.boxes[k].icon, p.icon) << k;
    }
    // Warnings must match in full and in order, an empty text counting as a warning.
    EXPECT_EQ(c.warnings, port.warnings);
  }
}

}  // namespace
}  // namespace qel::test
