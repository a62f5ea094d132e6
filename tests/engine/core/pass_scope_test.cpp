// Which primitives and cells each scope visits, in which order, and what a
// run-time error ends.
#include "engine/core/pass_scope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/scripted_port.h"

namespace qel::test {
namespace {

// A visited primitive, column and row. The defaulted == lets whole vectors of cells be compared.
struct Cell {
  Long p, i, j;
  bool operator==(const Cell&) const = default;
};

// Lets gtest print cells that differ.
std::ostream& operator<<(std::ostream& out, const Cell& c) {
  return out << "(" << c.p << ", " << c.i << ", " << c.j << ")";
}

// ErrorBoxes counts prompts by this title.
const ProcedureHandler::Options kHandler{.subscriptText = "Subscript ", .title = "Error pass"};

// Model lines 1..3 (2 the thruster's) and a primitive 4 beyond them, in a
// table with room for primitives 0..13.
CellTable ThreeLines() {
  // The table has primitives 0..13, so primitive 14 lies outside it. It has columns 0..4 and rows
  // 0..8, so cell (1, 4, 8) is inside the table although primitive 1 has only 2 columns.
  CellTable t(Bounds{0, 13}, Bounds{0, 4}, Bounds{0, 8}, Bounds{0, 120});
  auto header = [&](Long p, float nx, float ny) {
    t.set(p, 0, 0, headerfield::Nx, nx);
    t.set(p, 0, 0, headerfield::Ny, ny);
  };
  // Columns come from Nx and rows from Ny. Primitive 1 has 2 columns and 1 row, so its cells are
  // (1,1,1) and (1,2,1).
  header(1, 2, 1);
  header(2, 1, 1);
  header(3, 3.9f, 2);  // counts are cut towards zero: 3 columns
  header(4, 1, 1);
  return t;
}

// Each run-time error the handler reports shows one prompt with the kHandler title.
int ErrorBoxes(const ScriptedPort& port) {
  return static_cast<int>(std::count_if(port.prompts.begin(), port.prompts.end(),
                                        [](const RecordedPrompt& r) { return r.title == "Error pass"; }));
}

TEST(PassScope, VisitsItsPrimitivesAndCellsInOrder) {
  struct Case {
    const char* name;
    PassScope scope;
    std::vector<Long> prims;
    std::vector<Cell> cells;
    int errors = 0;
  };
  const std::vector<Cell> prim1{{1, 1, 1}, {1, 2, 1}};
  const std::vector<Cell> prim3{{3, 1, 1}, {3, 1, 2}, {3, 2, 1}, {3, 2, 2}, {3, 3, 1}, {3, 3, 2}};
  auto join = [](std::vector<Cell> a, const std::vector<Cell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<Cell> lines = join(prim1, prim3);
  // PassScope::OnlyPrimitive with primitive 0 visits the same cells as AllLines. A primitive
  // beyond the table is still handed to ForEachPrimitive, but ForEachCell yields none of its cells
  // and reports one error.
  const Case cases[] = {
      {"every line, the thruster's skipped", PassScope::AllLines(3, 2), {1, 3}, lines},
      {"every line without a thruster", PassScope::AllLines(3), {1, 2, 3}, join(join(prim1, {{2, 1, 1}}), prim3)},
      {"primitive 0 stands for every line", PassScope::OnlyPrimitive(3, 2, 0), {1, 3}, lines},
      {"one primitive", PassScope::OnlyPrimitive(3, 2, 3), {3}, prim3},
      {"a primitive beyond the model lines", PassScope::OnlyPrimitive(3, 2, 4), {4}, {{4, 1, 1}}},
      {"the thruster's primitive alone", PassScope::OnlyPrimitive(3, 2, 2), {}, {}},
      {"a primitive beyond the table", PassScope::OnlyPrimitive(3, 2, 14), {14}, {}, 1},
      {"one cell", PassScope::OnlyCell(3, 2, 3, 2, 1), {3}, {{3, 2, 1}}},
      {"one cell beyond its primitive's counts", PassScope::OnlyCell(3, 2, 1, 4, 8), {1}, {{1, 4, 8}}},
      {"one cell on the thruster's primitive", PassScope::OnlyCell(3, 2, 2, 1, 1), {}, {}},
      {"one cell beyond the table", PassScope::OnlyCell(3, 2, 14, 1, 1), {14}, {}, 1},
      {"no model lines", PassScope::AllLines(0, 2), {}, {}},
  };
  const CellTable table = ThreeLines();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Long> prims;
    ForEachPrimitive(c.scope, [&](Long p) { prims.push_back(p); });
    EXPECT_EQ(c.prims, prims);

    ScriptedPort port;
    // Every prompt, however many are shown, gets Retry as its answer.
    port.answerRepeatedly(MsgAnswer::Retry);
    ProcedureHandler handler(port, kHandler);
    std::vector<Cell> cells;
    // As a pass does: the cell is read first.
    ForEachCell(c.scope, table, handler, [&](Long p, Long i, Long j) {
      (void)table(p, i, j, cellfield::Area);
      // The cell is pushed after the read. For primitive 14 the read throws first, so nothing is
      // recorded and the error box appears.
      cells.push_back({p, i, j});
    });
    EXPECT_EQ(c.cells, cells);
    EXPECT_EQ(c.errors, ErrorBoxes(port));
  }
}

// The throw at column 2 of primitive 3 drops its columns 2 and 3. Primitive 4, included because
// AllLines is given 4 lines, is still visited, and exactly one error is reported.
TEST(PassScope, ErrorEndsThePrimitiveItIsRaisedIn) {
  const CellTable table = ThreeLines();
  ScriptedPort port;
  port.answerRepeatedly(MsgAnswer::Retry);
  ProcedureHandler handler(port, kHandler);
  std::vector<Cell> cells;
  ForEachCell(PassScope::AllLines(4, 2), table, handler, [&](Long p, Long i, Long j) {
    if (p == 3 && i == 2) throw OverflowError();
    cells.push_back({p, i, j});
  });
  const std::vector<Cell> expected{{1, 1, 1}, {1, 2, 1}, {3, 1, 1}, {3, 1, 2}, {4, 1, 1}};
  EXPECT_EQ(expected, cells);
  EXPECT_EQ(1, ErrorBoxes(port));
}

}  // namespace
}  // namespace qel::test
