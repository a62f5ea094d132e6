// Every function of the calculation library's own table that it implements
// is placed under the bound that holds it: a library that implements a
// function more fails here until someone places it.
#include <gtest/gtest.h>

#include <exception>
#include <ixion/cell.hpp>
#include <ixion/exceptions.hpp>
#include <ixion/formula.hpp>
#include <ixion/formula_name_resolver.hpp>
#include <ixion/model_context.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "calc/function_bounds.h"

namespace qel::calc {
namespace {

using ixion::formula_function_t;

// The library's table: every function it names, up to its "unknown".
std::vector<formula_function_t> LibraryFunctions() {
  std::vector<formula_function_t> all;
  for (unsigned v = 1; v < 0x10000; ++v) {
    const auto f = static_cast<formula_function_t>(v);
    if (ixion::get_formula_function_name(f) == "unknown") break;
    all.push_back(f);
  }
  return all;
}

// Whether the library calculates the function for any of a few argument
// lists (one that it does not implement says so for every one).
bool Implemented(formula_function_t f) {
  const std::string name(ixion::get_formula_function_name(f));
  for (const char* args : {"()", "(1)", "(1,1)", "(1,1,1)", "(1,1,1,1)", "(\"a\")", "(\"a\",1)", "(A1:A2)",
                           "(A1:A2,1)", "(1,A1:A2)", "(A1:A2,A1:A2)", "(1,A1:B2,1,1)"}) {
    ixion::model_context cxt({1048576, 1024});
    cxt.append_sheet("S");
    cxt.set_numeric_cell({0, 0, 0}, 1);
    cxt.set_numeric_cell({0, 1, 0}, 2);
    const auto resolver = ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, &cxt);
    const ixion::abs_address_t at(0, 5, 5);
    try {
      cxt.set_formula_cell(at, ixion::parse_formula_string(cxt, at, *resolver, name + args));
      ixion::register_formula_cell(cxt, at);
      ixion::abs_range_set_t dirty;
      dirty.insert(ixion::abs_range_t(at));
      ixion::calculate_sorted_cells(cxt, ixion::query_and_sort_dirty_cells(cxt, {}, &dirty), 0);
      return true;
    } catch (const ixion::not_implemented_error&) {
    } catch (const std::exception&) {
      return true;  // implemented, these arguments refused
    }
  }
  return false;
}

TEST(FunctionBounds, EveryFunctionTheLibraryImplementsIsPlaced) {
  const std::vector<formula_function_t> library = LibraryFunctions();
  ASSERT_GT(library.size(), 300u);  // the table was found
  std::map<std::string, FunctionBound> implemented;
  for (const formula_function_t f : library) {
    if (!Implemented(f)) continue;
    const std::optional<FunctionBound> bound = BoundOf(f);
    EXPECT_TRUE(bound) << ixion::get_formula_function_name(f) << " is implemented but not placed";
    if (bound) implemented[std::string(ixion::get_formula_function_name(f))] = *bound;
  }
  // The functions this library implements, and what holds each.
  const std::map<std::string, FunctionBound> expected = {
      {"AVERAGE", FunctionBound::Reach},          {"CONCATENATE", FunctionBound::Join},
      {"COUNTA", FunctionBound::Reach},           {"IF", FunctionBound::ResultText},
      {"INT", FunctionBound::ConstantSize},       {"LEFT", FunctionBound::ResultText},
      {"LEN", FunctionBound::ConstantSize},       {"MAX", FunctionBound::Reach},
      {"MIN", FunctionBound::Reach},              {"MMULT", FunctionBound::Refused},
      {"NOW", FunctionBound::ConstantSize},       {"PI", FunctionBound::ConstantSize},
      {"SUBTOTAL", FunctionBound::Reach},         {"SUM", FunctionBound::Reach},
      {"WAIT", FunctionBound::Refused},
  };
  EXPECT_EQ(implemented, expected);
  // Every placed function is one the library names.
  const std::set<formula_function_t> named(library.begin(), library.end());
  for (const PlacedFunction& p : PlacedFunctions())
    EXPECT_TRUE(named.count(p.function)) << static_cast<int>(p.function);
}

TEST(FunctionBounds, FunctionsThatWaitReachOutOrSizeTheirResultAtWillAreRefused) {
  for (const formula_function_t f :
       {formula_function_t::func_wait, formula_function_t::func_webservice, formula_function_t::func_dde,
        formula_function_t::func_info, formula_function_t::func_cell, formula_function_t::func_hyperlink,
        formula_function_t::func_indirect, formula_function_t::func_offset, formula_function_t::func_rept,
        formula_function_t::func_munit, formula_function_t::func_mmult})
    EXPECT_TRUE(Refused(f)) << ixion::get_formula_function_name(f);
  EXPECT_FALSE(Refused(formula_function_t::func_sum));
  EXPECT_FALSE(Refused(formula_function_t::func_abs));  // not implemented: it fails its cell at no cost
}

}  // namespace
}  // namespace qel::calc
