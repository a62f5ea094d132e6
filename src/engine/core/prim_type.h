#pragma once
// The type codes of the primitives: header field TypeCode of the cell table
// (cell_fields.h). The geometry writes one per type keyword; whoever asks
// what a code means asks here, so that the geometry, the passes, the result
// files and the view read one vocabulary. Each reader keeps the test it has
// always made: some take the code's whole part, some the exact code.
#include <cmath>

#include "numerics/vb_types.h"

namespace qel::primtype {

inline constexpr double kRect = 1;            // rect
inline constexpr double kDisc = 2;            // disc
inline constexpr double kRectFree = 3;        // rectfree
inline constexpr double kRectOriented = 3.5;  // rectOriented
inline constexpr double kCone = 4;            // con, con2
inline constexpr double kCap = 5;             // sph, elli, par
inline constexpr double kCylinder = 7;        // cyl, cylellipse
// The cylinder-shape and cylinder-screen families, without and with "b".
inline constexpr double kCylShape = 8, kCylShapeB = 9;        // cylshape, cylscreen
inline constexpr double kCylShapeX6 = 10, kCylShapeX6B = 11;  // cylshapeX6, cylscreenX6
inline constexpr double kCylShape4 = 12, kCylShape4B = 13;    // cylshape4, cylscreen4
inline constexpr double kCylShape44 = 14;                     // cylshape44, cylscreen44
// rect2sides: two sheets whose normals point away from each other, the
// second below the first (a negative gap) or above it (a positive one); or
// one sheet (no gap).
inline constexpr double kTwoSheets = 15;
inline constexpr double kTwoSheetsAbove = 15.5;
inline constexpr double kOneSheetTwoSides = 16;
// The highest code the effect passes know; fractions below it pass.
inline constexpr double kLastKnown = kOneSheetTwoSides;

// The effect passes' "Type not identified" notice: a code above the last known.
constexpr bool IsUnidentified(double code) { return code > kLastKnown; }

// rect2sides, whichever its gap: the whole part of the code is 15 or 16.
inline bool IsTwoSidedFamily(double code) {
  const double whole = std::floor(code);
  return whole == kTwoSheets || whole == kOneSheetTwoSides;
}
// rect2sides with its two sheets (15, 15.5 and whatever lies between): the
// cells past half the rows form the second sheet, which may carry a second
// material.
inline bool IsTwoSheetFamily(double code) { return std::floor(code) == kTwoSheets; }
// The two codes the geometry writes for two sheets, exactly: the outline
// and the shadowing split their rows by them.
constexpr bool IsTwoSheetCode(double code) { return code == kTwoSheets || code == kTwoSheetsAbove; }
// The summary's minimum and maximum per sheet: the code 15 alone.
constexpr bool KeepsSheetStatistics(double code) { return code == kTwoSheets; }

// The surfaces of revolution (disc, cone, cap, cylinder) by the code's whole
// part: two opposite outline elements stand for them in the corner table.
inline bool IsRevolutionFamily(double code) {
  const double whole = std::floor(code);
  return whole == kDisc || whole == kCone || whole == kCap || whole == kCylinder;
}

// Whether column i of a primitive of nx columns is computed by the effect
// passes: the last columns of the cylinder shapes (8..11: two, 12..13: three,
// 14: four) are not.
inline bool ColumnComputed(double code, Long nx, Long i) {
  if (code >= kCylShape && code <= kCylShapeX6B && i > nx - 2) return false;
  if (code >= kCylShape4 && code <= kCylShape4B && i > nx - 3) return false;
  if (code == kCylShape44 && i > nx - 4) return false;
  return true;
}

}  // namespace qel::primtype
