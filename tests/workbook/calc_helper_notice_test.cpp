// A calculation helper that cannot be run at all (missing, not executable,
// not a file, no program) is told in one box when the workbook is read,
// with why and where the helper is looked for; the same file held in
// memory brings no second box, and a workbook with no formula to calculate
// brings none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "link_fixture.h"
#include "numerics/vb_text.h"
#include "workbook/calc_helper.h"
#include "workbook/workbook_file.h"
#include "workbook_fixtures.h"

namespace qel {
namespace {

// A1 = 2 saved, B1 = A1+1 saved without a result.
std::string PendingSheet() {
  return "<sheetData><row r=\"1\"><c r=\"A1\"><v>2</v></c><c r=\"B1\"><f>A1+1</f></c></row></sheetData>";
}

// The mend every such box ends with: where the helper is looked for.
std::string Mend() {
  return "The program looks for qelombix-calc beside itself, in " + ExecutableFolder().string() +
         ", else at the path that QELOMBIX_CALC names, which must be an absolute path (one that begins with \"/\"). "
         "Put qelombix-calc beside the program, or set QELOMBIX_CALC to its absolute path; the formulas are "
         "calculated when the workbook is next read from its file (once it is saved again, or at the program's "
         "next start).";
}

struct HelperCase {
  const char* name;
  // Makes the helper at this path (nothing: none is there).
  void (*make)(const std::filesystem::path& helper);
  std::string fault;  // what follows the helper's path
};

void Nothing(const std::filesystem::path&) {}
void NotExecutable(const std::filesystem::path& helper) {
  WriteBytes(helper, "#!/bin/sh\nexit 0\n");
  std::filesystem::permissions(helper, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}
void AFolder(const std::filesystem::path& helper) { std::filesystem::create_directory(helper); }
void NoProgram(const std::filesystem::path& helper) {
  WriteBytes(helper, "not a program at all\n");
  std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
}

TEST(CalcHelperNotice, AHelperThatCannotRunIsToldOnceWithWhyAndTheMend) {
  const HelperCase cases[] = {
      {"missing", Nothing, "is missing"},
      {"not executable", NotExecutable, "cannot be run (permission denied)"},
      {"a folder", AFolder, "cannot be run (it is not a file)"},
      {"no program", NoProgram, "cannot be started (exec format error)"},
  };
  for (const HelperCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const auto file = dir / "pending.xlsx";
    WriteBytes(file, ZipBytes(XlsxEntries(PendingSheet())));
    const auto helper = dir / "qelombix-calc";
    c.make(helper);
    test::LinkFixture f(file.string());
    WorkbookReadControl control;
    control.calc.helper = helper;
    f.layer.SetFileReader([control](const std::filesystem::path& p) { return LoadWorkbookFile(p, control); });
    f.port.answer(MsgAnswer::OK);

    f.layer.Attach();
    f.layer.Attach();  // the file held, unchanged: not read again, not told again

    ASSERT_EQ(f.port.prompts.size(), 1u);
    const test::RecordedPrompt& box = f.port.prompts[0];
    EXPECT_EQ(box.title, "Formulas not calculated");
    EXPECT_EQ(box.buttons, MsgButtons::OK);
    EXPECT_EQ(box.icon, MsgIcon::Exclamation);
    const std::string warning = "its 1 formulas saved without a result are not calculated and read #VALUE!: "
                                "the calculation helper " +
                                helper.string() + " " + c.fault;
    EXPECT_EQ(FromCp1252(box.prompt), "The workbook " + file.string() + ": " + warning + ".\r\r" + Mend());
    // The log keeps its line as for any other fault of the helper.
    ASSERT_EQ(f.port.warnings.size(), 1u);
    EXPECT_EQ(FromCp1252(f.port.warnings[0]), "_the workbook " + file.string() + ": " + warning);
  }
}

// A helper that ran and failed is the log's (its limits, a crash), and a
// workbook with nothing to calculate needs no helper: no box.
TEST(CalcHelperNotice, NoBoxWhenTheHelperRanOrWasNotNeeded) {
  TempFolder dir;
  const auto pending = dir / "pending.xlsx";
  WriteBytes(pending, ZipBytes(XlsxEntries(PendingSheet())));
  const auto saved = dir / "saved.xlsx";
  WriteBytes(saved, ZipBytes(XlsxEntries("<sheetData><row r=\"1\"><c r=\"A1\"><v>2</v></c>"
                                         "<c r=\"B1\"><f>A1+1</f><v>3</v></c></row></sheetData>")));
  // Ends at once without an answer.
  const auto failing = dir / "failing-helper";
  WriteBytes(failing, "#!/bin/sh\nexit 7\n");
  std::filesystem::permissions(failing, std::filesystem::perms::owner_all);
  struct Case {
    const char* name;
    std::filesystem::path file;
    std::filesystem::path helper;
    std::size_t warnings;
  };
  const Case cases[] = {
      {"helper failed", pending, failing, 1},
      {"nothing to calculate", saved, dir / "missing-helper", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::LinkFixture f(c.file.string());
    WorkbookReadControl control;
    control.calc.helper = c.helper;
    f.layer.SetFileReader([control](const std::filesystem::path& p) { return LoadWorkbookFile(p, control); });
    f.layer.Attach();
    EXPECT_TRUE(f.port.prompts.empty());
    EXPECT_EQ(f.port.warnings.size(), c.warnings) << FromCp1252(f.port.log());
  }
}

}  // namespace
}  // namespace qel
