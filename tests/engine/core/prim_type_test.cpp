#include "engine/core/prim_type.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace qel {
namespace {

// Type codes as closed ranges.
using Ranges = std::vector<std::pair<double, double>>;

bool InRanges(const Ranges& ranges, double code) {
  for (const auto& [lo, hi] : ranges)
    if (code >= lo && code <= hi) return true;
  return false;
}

constexpr double kPast = 1e9;  // "and above"

// Every whole code from -1 to 20, and the fractions the geometry writes or
// that lie at the families' edges.
std::vector<double> TypeCodes() {
  std::vector<double> c;
  for (int i = -1; i <= 20; ++i) c.push_back(i);
  for (double x : {-0.5, 0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 11.5, 13.5, 14.5, 14.75, 15.25, 15.5, 15.75,
                   16.25, 16.5, 17.5})
    c.push_back(x);
  return c;
}

TEST(PrimType, EveryTypeCodesFamilies) {
  const struct {
    const char* family;
    std::function<bool(double)> test;
    Ranges members;
  } families[] = {
      {"unidentified", primtype::IsUnidentified, {{16.25, kPast}}},
      {"two-sided", primtype::IsTwoSidedFamily, {{15, 16.75}}},
      {"two-sheet family", primtype::IsTwoSheetFamily, {{15, 15.75}}},
      {"two-sheet code", primtype::IsTwoSheetCode, {{15, 15}, {15.5, 15.5}}},
      {"sheet statistics", primtype::KeepsSheetStatistics, {{15, 15}}},
      {"revolution", primtype::IsRevolutionFamily, {{2, 2.75}, {4, 5.75}, {7, 7.75}}},
  };
  for (const auto& f : families)
    for (double code : TypeCodes())
      EXPECT_EQ(f.test(code), InRanges(f.members, code)) << f.family << " " << code;
}

// The codes the geometry writes for each type keyword.
TEST(PrimType, EachKeywordsCode) {
  const struct {
    const char* keyword;
    double code, expected;
  } cases[] = {
      {"rect", primtype::kRect, 1},
      {"disc", primtype::kDisc, 2},
      {"rectfree", primtype::kRectFree, 3},
      {"rectOriented", primtype::kRectOriented, 3.5},
      {"con", primtype::kCone, 4},
      {"sph", primtype::kCap, 5},
      {"cyl", primtype::kCylinder, 7},
      {"cylshape", primtype::kCylShape, 8},
      {"cylshapeb", primtype::kCylShapeB, 9},
      {"cylshapeX6", primtype::kCylShapeX6, 10},
      {"cylshapeX6b", primtype::kCylShapeX6B, 11},
      {"cylshape4", primtype::kCylShape4, 12},
      {"cylshape4b", primtype::kCylShape4B, 13},
      {"cylshape44", primtype::kCylShape44, 14},
      {"rect2sides, negative gap", primtype::kTwoSheets, 15},
      {"rect2sides, positive gap", primtype::kTwoSheetsAbove, 15.5},
      {"rect2sides, no gap", primtype::kOneSheetTwoSides, 16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.code, c.expected) << c.keyword;
    EXPECT_FALSE(primtype::IsUnidentified(c.code)) << c.keyword;
  }
}

// The columns the effect passes compute: all of them but the last two,
// three or four of the cylinder shapes.
TEST(PrimType, TheCylinderShapesLastColumnsAreNotComputed) {
  const struct {
    double code;
    Long firstLeftOut;  // of 10 columns; 11 when all are computed
  } cases[] = {
      {1, 11},  {3.5, 11}, {5, 11}, {7, 11}, {7.5, 11}, {8, 9},   {9, 9},   {10, 9},   {11, 9},
      {11.5, 11}, {12, 8}, {12.5, 8}, {13, 8}, {13.5, 11}, {14, 7}, {14.5, 11}, {15, 11}, {16, 11}, {17, 11},
  };
  constexpr Long kNx = 10;
  for (const auto& c : cases)
    for (Long i = 1; i <= kNx; ++i)
      EXPECT_EQ(primtype::ColumnComputed(c.code, kNx, i), i < c.firstLeftOut) << c.code << " column " << i;
}

}  // namespace
}  // namespace qel
