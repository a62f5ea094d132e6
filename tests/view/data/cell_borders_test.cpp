/*
 * Checks the border pass that writes each surface primitive's cells into the view's line table as
 * closed outlines. Each cell takes six rows. The first five are its four corners in a loop back to
 * the first, marked 0 in column 3. The sixth is a separator marked -1 with x 0, and nbLinePoints
 * ends on that separator. The parameterised suite checks which type codes and areas reverse the
 * loop; the other tests check row counts, appending, the turning primitive's rows and a full
 * table.
 */
#include "view/data/cell_borders.h"

#include <gtest/gtest.h>

#include <set>

#include "view/data/handover_fixture.h"

namespace qel::view {
namespace {

using test::CornerOf;
using test::HandOverFixture;

// Every test calls the pass through here, with the fixture's tables and a notice bound to its
// scripted port, which collects the warnings.
void Borders(HandOverFixture& f) {
  ViewTableNotice notice(f.port);
  aSpaceApplicationCellsBordersQater(f.cells, f.nPrimSurf, f.corners, f.record, f.view, notice);
}

// The corner order of the border written from `row` for cell (p, i, j).
std::vector<int> CornerOrder(const HandOverFixture& f, Long row, Long p, Long i, Long j) {
  std::vector<int> order;
  // Each of rows row..row+4 is matched to a corner by x and y, so a normal loop reads 1, 2, 3, 4,
  // 1.
  for (Long r = row; r < row + 5; ++r) {
    EXPECT_EQ(f.view.linePoints(r, 3), 0);
    for (int c = 1; c <= 4; ++c)
      if (f.view.linePoints(r, 0) == static_cast<Single>(CornerOf(p, i, j, c)(1)) &&
          f.view.linePoints(r, 1) == static_cast<Single>(CornerOf(p, i, j, c)(2)))
        order.push_back(c);
  }
  // Row row+5 must be the separator that closes this cell.
  EXPECT_EQ(f.view.linePoints(row + 5, 3), -1);
  EXPECT_EQ(f.view.linePoints(row + 5, 0), 0);
  return order;
}

const std::vector<int> kNormal = {1, 2, 3, 4, 1};
// The reversed loop walks the same corners the other way round.
const std::vector<int> kReversed = {1, 4, 3, 2, 1};

struct OrderCase {
  const char* name;
  Single type;
  Long ny;
  Single area;
  std::set<Long> reversedRows;  // the j of the reversed cells
};

class BorderOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(BorderOrder, CornersTurnedOverByTheType) {
  const OrderCase& c = GetParam();
  HandOverFixture f;
  f.AddPrim(1, 2, c.ny, c.type, 13, {}, c.area);
  Borders(f);
  // There are two columns of ny cells at six rows each, less one because the counter ends on the
  // last separator: ny 2 gives 23.
  EXPECT_EQ(f.view.nbLinePoints, 6 * 2 * c.ny - 1);
  Long row = 0;
  for (Long i = 1; i <= 2; ++i) {
    // Cells come in i-major order, each six rows after the one before.
    for (Long j = 1; j <= c.ny; ++j, row += 6) {
      EXPECT_EQ(CornerOrder(f, row, 1, i, j), c.reversedRows.count(j) ? kReversed : kNormal)
          << "cell " << i << "," << j;
    }
  }
}

// Type 15 reverses the rows with j above Ny / 2, and type 15.5 those at or below it: with Ny 5, 15
// turns over 3 to 5 and 15.5 turns over 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Types, BorderOrder,
    ::testing::Values(OrderCase{"Rect", 1, 2, 1, {}}, OrderCase{"Type2", 2, 2, 1, {1, 2}},
                      OrderCase{"Type4", 4, 2, 1, {1, 2}}, OrderCase{"Type5", 5, 2, 1, {1, 2}},
                      OrderCase{"Type7NegativeArea", 7, 2, -1, {1, 2}}, OrderCase{"Type7PositiveArea", 7, 2, 1, {}},
                      // Ny / 2 keeps its fraction: 2.5 for five rows.
                      OrderCase{"Type15", 15, 5, 1, {3, 4, 5}}, OrderCase{"Type15Half", 15.5f, 5, 1, {1, 2}},
                      OrderCase{"Type15Even", 15, 4, 1, {3, 4}}, OrderCase{"Type15HalfEven", 15.5f, 4, 1, {1, 2}}),
    [](const ::testing::TestParamInfo<OrderCase>& i) { return i.param.name; });

TEST(CellBorders, SixRowsACellFromTheEmptyTable) {
  HandOverFixture f;
  f.primCount = f.nPrimSurf = 2;
  f.AddPrim(1, 2, 3);
  f.AddPrim(2, 2, 2);
  f.AddPrim(3, 5, 5);  // beyond the surface primitives
  // Only primitives up to nPrimSurf get borders. The 6 + 4 cells give 6 x 10 - 1 = 59, and
  // primitive 2 starts after primitive 1's six cells, at row 36.
  Borders(f);
  EXPECT_EQ(f.view.nbLinePoints, 59);  // ten cells
  EXPECT_EQ(CornerOrder(f, 6 * 6, 2, 1, 1), kNormal);
}

TEST(CellBorders, AppendsAfterARowInUse) {
  HandOverFixture f;
  f.AddPrim(1, 1, 1);
  // Row 9 is already taken, so the only cell starts at row 10 and its separator lands on 15.
  f.view.nbLinePoints = 9;
  Borders(f);
  EXPECT_EQ(f.view.nbLinePoints, 15);
  EXPECT_EQ(CornerOrder(f, 10, 1, 1, 1), kNormal);
}

TEST(CellBorders, RowsOfTheTurningPrimitive) {
  HandOverFixture f;
  f.primCount = f.nPrimSurf = 2;
  f.AddPrim(1, 1, 3);
  f.AddPrim(2, 2, 4);
  f.record.rotPrim = 2;
  Borders(f);
  // Primitive 1's three cells fill rows 0 to 17, so primitive 2 starts at 18, and its eight cells
  // take 48 rows.
  EXPECT_EQ(f.record.rotPrimFirstBorderRow, 18);
  EXPECT_EQ(f.record.rotPrimBorderRowCount, 48);
}

TEST(CellBorders, StopsAtTheTableEndWithOneWarning) {
  // A 20-row view holds three whole cells (rows 0 to 17), so the pass stops at 17 and warns only
  // once.
  HandOverFixture f(20);
  f.AddPrim(1, 2, 3);
  Borders(f);
  EXPECT_EQ(f.view.nbLinePoints, 17);  // three whole cells of six
  ASSERT_EQ(f.port.warnings.size(), 1u);
  EXPECT_EQ(f.port.warnings[0][0], '_');
}

}  // namespace
}  // namespace qel::view
