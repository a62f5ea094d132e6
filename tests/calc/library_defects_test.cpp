// The calculation library's own defects, each shown in the library alone:
// the reason the helper reads every formula itself, calculates these
// forms with its own evaluator, and gives the library only formulas of
// numbers alone (library_formulas.h). A library version that mends one
// fails its row here: its workaround can then go, and the function table
// may give the library more.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <ixion/cell.hpp>
#include <ixion/formula.hpp>
#include <ixion/formula_name_resolver.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/model_context.hpp>
#include <string>

#include "calc_contract/calc_bounds.h"

namespace qel::calc {
namespace {

// What the library alone gives for a formula at A100 of sheet S, with
// B1 = 1, B2 = 5, C1 = 1, C2 empty, C3 = 3: its result as it writes it,
// or "fails: " and why.
std::string LibraryGives(const std::string& formula) {
  ixion::model_context cxt(ixion::rc_size_t{calc_contract::kSheetRows, 1024});
  cxt.append_sheet("S");
  const auto resolver = ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, &cxt);
  cxt.set_numeric_cell(ixion::abs_address_t(0, 0, 1), 1);
  cxt.set_numeric_cell(ixion::abs_address_t(0, 1, 1), 5);
  cxt.set_numeric_cell(ixion::abs_address_t(0, 0, 2), 1);
  cxt.set_numeric_cell(ixion::abs_address_t(0, 2, 2), 3);
  const ixion::abs_address_t at(0, 99, 0);
  try {
    cxt.set_formula_cell(at, ixion::parse_formula_string(cxt, at, *resolver, formula));
    ixion::register_formula_cell(cxt, at);
    ixion::calculate_sorted_cells(cxt, {ixion::abs_range_t(at)}, 0);
    const ixion::formula_result r =
        cxt.get_formula_cell(at)->get_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
    const char* kind = r.get_type() == ixion::formula_result::result_type::value    ? "number "
                       : r.get_type() == ixion::formula_result::result_type::string ? "text "
                                                                                   : "error ";
    return kind + r.str(cxt);
  } catch (const std::exception& e) {
    return std::string("fails: ") + e.what();
  }
}

TEST(LibraryDefects, EachDefectTheHelperWorksAroundStillStands) {
  const struct {
    const char* formula;
    const char* library;      // what the library gives
    const char* spreadsheet;  // what a spreadsheet gives
    const char* workaround;   // what the helper does about it
  } defects[] = {
      {"1E-6", "error #NAME?", "0.000001", "its own reader; the library's numbers are placed in cells"},
      {"5=2+3", "number 3", "TRUE", "its own operator order; comparisons are the helper's"},
      {"1<2", "number 1", "TRUE", "comparisons and truth values are the helper's"},
      {"\"ab\"=\"AB\"", "number 0", "TRUE", "comparisons are the helper's"},
      {"TRUE", "error #NUM!", "TRUE", "truth values are the helper's"},
      {"MAX(C1:C3)", "error #ERR!", "3", "a range is never given to the library"},
      {"AVERAGE(C1:C3)", "number 1.33333", "2", "a range is never given to the library"},
      {"LEN(\"\xC2\xB5\")", "number 2", "1", "texts are the helper's, counted in characters"},
      {"IF(B1=1,0,1/0)", "error #DIV/0!", "0", "IF is the helper's, which takes one branch"},
      {"CONCATENATE(\"a\",1/3)", "text a0.333333", "a0.333333333333333", "joins are the helper's"},
      {"2^3^2", "number 512", "64", "^ is the helper's"},
      {"ROUND(1.5,0)", "fails: not_implemented_error: formula function not implemented yet (name=ROUND)", "2",
       "the everyday functions are the helper's"},
  };
  for (const auto& d : defects)
    EXPECT_EQ(LibraryGives(d.formula), d.library)
        << d.formula << " now gives what a spreadsheet gives (" << d.spreadsheet
        << ")? Then this no longer needs: " << d.workaround;
}

// What the library does right, on which the formulas it is given rely.
TEST(LibraryDefects, TheFormulasOfNumbersAloneAreRight) {
  const struct {
    const char* formula;
    const char* library;
  } right[] = {
      {"(B1+B2)*(B2-B1)/2", "number 12"},
      {"(-B1)*3", "number -3"},
      {"B1/0", "error #DIV/0!"},
      {"B3*1", "number 0"},
      {"SUM(B1,B2)", "number 6"},
      {"AVERAGE(B1,B2)", "number 3"},
      {"MIN(B1,B2)", "number 1"},
      {"MAX(B1,B2)", "number 5"},
      {"INT(-1.5)", "number -2"},
      {"PI()", "number 3.14159"},
  };
  for (const auto& r : right) EXPECT_EQ(LibraryGives(r.formula), r.library) << r.formula;
}

// What the library's reading of the formula comes to, run in a child of
// its own: "ends its process" when a signal ends it, else what it gives.
std::string InAChild(const std::string& formula) {
  int ends[2];
  if (pipe(ends) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    const std::string gives = LibraryGives(formula);
    const ssize_t written = write(ends[1], gives.data(), gives.size());
    _exit(written == static_cast<ssize_t>(gives.size()) ? 0 : 1);
  }
  close(ends[1]);
  std::string gives;
  char piece[256];
  for (ssize_t n; (n = read(ends[0], piece, sizeof piece)) > 0;) gives.append(piece, static_cast<std::size_t>(n));
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? "ends its process" : gives;
}

// A lone "$" is no formula: the library's reader takes it anyway and reads
// memory it does not own, which ends the process at times (it ended every
// run of the helper on such a workbook). The helper's own reader refuses
// it before the library could see it. A reader that refuses it fails here.
TEST(LibraryDefects, ALoneDollarIsTakenByTheLibrarysReader) {
  for (const char* formula : {"SUM($)", "SUM($)+1", "$"}) {
    const std::string gives = InAChild(formula);
    EXPECT_TRUE(gives == "ends its process" || gives.rfind("fails: ", 0) != 0) << formula << ": " << gives;
  }
}

}  // namespace
}  // namespace qel::calc
