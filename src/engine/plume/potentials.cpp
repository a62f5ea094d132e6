/*
 * Reads the surface potential written in the model rows into the potential field of each cell.
 * ReadPotentialFunctionTables visits every row, keeps the first run-time error and raises it after
 * the last row. ReadRow finds the keyword cell, moves its text to the first empty column and flags
 * the primitive. It then passes the text after the keyword to TableForm, which places column/volt
 * pairs, or to FunctionForm, which blends two voltages by shape factors of each cell's position
 * angle.
 */
#include "engine/plume/potentials.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/pass_scope.h"
#include "engine/core/prim_type.h"
#include "numerics/angles.h"
#include "numerics/cell_tables.h"
#include "numerics/cell_tokens.h"
#include "numerics/locale_parse.h"
#include "numerics/vb_error.h"
#include "numerics/vb_text.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {
constexpr Long kLastColumn = 11;

// In this order: the first one found in a cell is its keyword.
const std::array<const char*, 5> kKeywords{"V ", "VTABLE ", "VTABLESYM ", "VTABLESYMMAJOR ", "POTENTIALFUNTION "};

// Per-cell warnings: the first of each text asks, the repeats only log (as written).
class CallWarnings {
 public:
  explicit CallWarnings(UserPort& port) : port_(port), once_(port, "") {}
  void warn(const Text& text) {
    if (once_.first(text)) PetiteErreur(port_, text);
  }

 private:
  UserPort& port_;
  OncePerCall once_;
};

// The shape factors keep their last value when a shape name is unknown.
struct Factors {
  // One Factors object serves the whole call, so an unknown shape reuses the factor left by the
  // previous column, row or primitive.
  double fx = 0, fy = 0;
};

// The shape text arrives upper case because ReadRow upper-cases the cell. COS with p = 1 gives 1
// at a = 0 and 0 at 180; SLOPEDOWNUP with p >= 0 gives 0.5 at 90.
void ShapeFactor(const Text& shape, double p, double a, double& factor) {
  if (shape == "COS") {
    factor = (1 + std::cos(DegToRad(p * a))) / 2;
  } else if (shape == "SIN") {
    factor = (1 + std::sin(DegToRad(p * a))) / 2;
  } else if (shape == "SLOPEDOWNUP") {
    // 1 at both ends and 0 in the middle; a negative parameter turns it over.
    if (p >= 0) {
      factor = a <= 180 ? 1 - a / 180 : (a - 180) / 180;
    } else {
      factor = a <= 180 ? a / 180 : 1 - (a - 180) / 180;
    }
  }
}

struct RowContext {
  Env& env;
  CellTable& cellTable;
  const VbArray<float, 4>& potentialCoords;
  CallWarnings& warnings;
  Factors& factors;
  Long p;
  Long nx, ny;
};

void TableForm(RowContext& row, const Text& keyword, const Text& argument) {
  const Long cells = row.nx * row.ny;
  const Long bufferRows = 2 * (cells + 100);
  VbArray<Variant, 2> pairs(Bounds{0, bufferRows}, Bounds{0, 2});
  int n = static_cast<int>(bufferRows);
  TableToXY(row.env, argument, pairs, n);
  // A count other than nx * ny is only warned about, and the cells are still filled from the pairs
  // read.
  if (n != cells) PetiteErreur(row.env.port, "faute xx6 ");

  const bool mirrorRows = keyword == "VTABLESYM ";
  const bool mirrorColumns = keyword != "VTABLE ";
  const Text mismatch = keyword == "VTABLE " ? "faute xx7 " : mirrorRows ? "faute xx8 " : "faute xx9 ";
  Long k = 0;
  // Pairs are taken in traversal order, and each X must equal the traversal column ii, since
  // expected reduces to ii in both branches. For nx = 3, ny = 2 under VTABLESYM, pair 1 (X = 1)
  // fills cell (3, 2) and pair 4 (X = 1) fills cell (3, 1).
  for (Long jj = 1; jj <= row.ny; ++jj) {
    const Long j = mirrorRows ? row.ny - jj + 1 : jj;
    for (Long ii = 1; ii <= row.nx; ++ii) {
      const Long i = mirrorColumns ? row.nx - ii + 1 : ii;
      ++k;
      // Pairs missing from the list read as empty, and so never match.
      const double x = pairs(k, 1).toDouble();
      const double expected = mirrorColumns ? static_cast<double>(row.nx - i + 1) : static_cast<double>(i);
      if (x == expected) {
        row.cellTable.set(row.p, i, j, cellfield::Potential, static_cast<float>(pairs(k, 2).toDouble()));
      } else {
        row.warnings.warn(mismatch);
      }
    }
  }
}

// 360 x offset / span; a span of 0 (a single column or row) gives 0.
double PositionAngle(RowContext& row, double offset, double span, bool& warned) {
  if (span == 0) {
    if (!warned) {
      warned = true;
      PetiteErreur(row.env.port, "_ Potential function of primitive " + std::to_string(row.p) +
                                     " on a single column or row: its position angle is taken as 0");
    }
    return 0;
  }
  return 360 * offset / span;
}

void FunctionForm(RowContext& row, const Text& argument) {
  Env& env = row.env;
  Text text = argument;
  std::array<Text, 11> t;
  int count = 6;
  ExtractText11(env, count, text, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10]);
  // Any count but six is reported, and the first six tokens are still read.
  if (count != 6) PetiteErreur(env.port, "faute xx9 ");
  const double v1 = ExcelVal(env, Variant(t[0])).toDouble();
  const double v2 = ExcelVal(env, Variant(t[1])).toDouble();
  const Text& sx = t[2];
  const double ax = ExcelVal(env, Variant(t[3])).toDouble();
  const Text& sy = t[4];
  const double ay = ExcelVal(env, Variant(t[5])).toDouble();

  // Two-sided primitives measure angles from local cell centres relative to the header values
  // First1 and First2, spanning to the last column and, for the two-sheet family, to row CInt(ny /
  // 2). The other primitives spread 0..360 evenly, so nx = 5 gives 0, 90, 180, 270 and 360.
  const double typeCode = row.cellTable.header(row.p, headerfield::TypeCode);
  const bool twoSided = primtype::IsTwoSidedFamily(typeCode);
  const Long jMax = primtype::IsTwoSheetFamily(typeCode) ? static_cast<Long>(CInt(row.ny / 2.0)) : row.ny;
  const auto& c = row.potentialCoords;
  float ref6 = row.cellTable.header(row.p, headerfield::First1);
  float ref7 = row.cellTable.header(row.p, headerfield::First2);
  bool warnedX = false, warnedY = false;

  for (Long i = 1; i <= row.nx; ++i) {
    double x;
    if (twoSided) {
      if (ref6 != c(row.p, 1, 1, potentialfield::LocalX)) {
        PetiteErreur(env.port, "faute x10 ");
        ref6 = c(row.p, 1, 1, potentialfield::LocalX);
      }
      x = PositionAngle(row, static_cast<double>(c(row.p, i, 1, potentialfield::LocalX)) - ref6,
                        static_cast<double>(c(row.p, row.nx, 1, potentialfield::LocalX)) - ref6, warnedX);
      // ref7 is checked against each column's first cell and re-based on a mismatch, so later
      // columns measure Y from the new value.
      if (ref7 != c(row.p, i, 1, potentialfield::LocalY)) {
        PetiteErreur(env.port, "faute x11 ");
        ref7 = c(row.p, i, 1, potentialfield::LocalY);
      }
    } else {
      x = PositionAngle(row, static_cast<double>(i - 1), static_cast<double>(row.nx - 1), warnedX);
    }
    ShapeFactor(sx, ax, x, row.factors.fx);
    for (Long j = 1; j <= row.ny; ++j) {
      double y;
      if (twoSided) {
        y = PositionAngle(row, static_cast<double>(c(row.p, i, j, potentialfield::LocalY)) - ref7,
                          static_cast<double>(c(row.p, i, jMax, potentialfield::LocalY)) - ref7, warnedY);
      } else {
        y = PositionAngle(row, static_cast<double>(j - 1), static_cast<double>(row.ny - 1), warnedY);
      }
      ShapeFactor(sy, ay, y, row.factors.fy);
      // With V1 = 0, V2 = 10, fx = 1 and fy = 0.5, the cell gets 5 V.
      row.cellTable.set(row.p, i, j, cellfield::Potential, static_cast<float>(v1 + row.factors.fx * row.factors.fy * (v2 - v1)));
    }
  }
}

void ReadRow(RowContext& row, VbArray<Text, 2>& modelTable, Long potentialCol) {
  const Long p = row.p;
  Long f = 0;
  Text normal;
  // The first column, from potentialCol on, whose upper-cased text holds a keyword ends the
  // search.
  for (Long c = potentialCol; c <= kLastColumn && f == 0; ++c) {
    if (Trim(modelTable(p, c)).empty()) continue;
    const Text u = UTrim(modelTable(p, c));
    for (const char* kw : kKeywords) {
      if (InStr(u, kw) > 0) {
        f = c;
        normal = u;
        break;
      }
    }
  }
  if (f == 0) return;
  Text keyword;
  std::size_t k = 0;
  for (const char* kw : kKeywords) {
    k = InStr(normal, kw);
    if (k > 0) {
      keyword = kw;
      break;
    }
  }

  // The potential text goes to the first empty column; a row with none keeps
  // its cells as they are.
  const Text potentialText = modelTable(p, f);
  Long e = 0;
  for (Long c = potentialCol; c <= kLastColumn && e == 0; ++c)
    if (Trim(modelTable(p, c)).empty()) e = c;
  // An empty potentialCol gets a copy while column f keeps the text too. Otherwise, what
  // potentialCol held moves to f and the text goes to the first empty column.
  if (e == potentialCol) {
    modelTable(p, potentialCol) = potentialText;
  } else if (e > 0) {
    const Text aside = modelTable(p, potentialCol);
    modelTable(p, e) = potentialText;
    modelTable(p, f) = aside;
  }

  // InStr is 1-based: for "VTABLE 1 5 2 6", k = 1 and the argument starts at character 8, giving
  // "1 5 2 6".
  const Text argument = Trim(Mid(normal, k + keyword.size()));
  // Set before parsing, so a row whose parse throws still has its flag at 1.
  row.cellTable.set(p, 0, 0, headerfield::PotentialSet, 1);
  if (keyword == "V " || keyword == "POTENTIALFUNTION ") {
    FunctionForm(row, argument);
  } else {
    TableForm(row, keyword, argument);
  }
}
}  // namespace

void ReadPotentialFunctionTables(Env& env, VbArray<Text, 2>& modelTable, ModelTables& model, Long nModelLines,
                                 const VbArray<float, 4>& potentialCoords) {
  CallWarnings warnings(env.port);
  Factors factors;
  std::optional<VbError> firstError;
  // Every row, the thruster's included.
  ForEachPrimitive(PassScope::AllLines(nModelLines), [&](Long p) {
    try {
      // A failure reading the counts is caught like any other: that row is skipped and the later
      // rows go on.
      const CellCounts n = ReadCellCounts(model.cellTable, p);
      RowContext row{env, model.cellTable, potentialCoords, warnings, factors, p, n.nx, n.ny};
      ReadRow(row, modelTable, model.potentialCol);
    } catch (const VbError& e) {
      if (!firstError) firstError = e;
    }
  });
  if (firstError) throw *firstError;
}

}  // namespace qel
