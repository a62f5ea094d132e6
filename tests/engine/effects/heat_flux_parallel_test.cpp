// The cells of a primitive computed in parallel give, to the bit, what the
// plain loop on one thread gives, the turning primitive's rebuild, thruster
// geometry, plume, shadowing and step records included.
#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/cell_counts.h"
#include "heat_pass_rig.h"
#include "mixed_model.h"

namespace qel {
namespace {

std::unique_ptr<test::PassRig> RunMixedModel(const std::vector<std::string>& lines, bool plainLoop, double plot) {
  std::optional<tbb::global_control> oneThread;
  if (plainLoop) oneThread.emplace(tbb::global_control::max_allowed_parallelism, 1);
  std::vector<const char*> texts;
  for (std::size_t k = 1; k < lines.size(); ++k) texts.push_back(lines[k].c_str());
  auto r = std::make_unique<test::PassRig>(texts, 24, 24);
  r->rig.port.answerRepeatedly(MsgAnswer::OK);
  r->prepare(3);
  // Results of an earlier case in every result field: the pass must clear
  // them, in the columns a type leaves out too.
  CellTable& cells = r->rig.cells;
  for (Long p = 1; p <= r->rig.nPrim; ++p) {
    const CellCounts n = ReadCellCounts(cells, p);
    for (int f : {22, 28, 36, 56, 64, 81})
      for (Long i = 1; i <= n.nx; ++i)
        for (Long j = 1; j <= n.ny; ++j) cells.set(p, i, j, f, 7.5f);
  }
  r->options.plainLoop = plainLoop;
  r->options.indexPlotShown = plot;
  r->options.rotation = RotationOption{0, 360, 30};
  r->heatFlux();
  return r;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Two tables of floats alike to the bit, and as large. An empty table may
// have no storage at all, whose null address memcmp must never be given.
template <typename Table>
bool SameBitsAll(const Table& a, const Table& b) {
  return a.size() == b.size() && std::equal(a.data(), a.data() + a.size(), b.data(), SameBits);
}

TEST(HeatFluxParallel, CellsInParallelMatchThePlainLoopToTheBit) {
  for (unsigned seed : {1u, 7u}) {
    for (double plot : {22.0, 57.0}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " plot " << plot);
      const std::vector<std::string> lines = test::MixedModelLines(seed, 10, 12, 20);
      const auto plain = RunMixedModel(lines, true, plot);
      const auto parallel = RunMixedModel(lines, false, plot);
      const Long n = plain->rig.nPrim;
      ASSERT_EQ(n, parallel->rig.nPrim);
      EXPECT_EQ(plain->rig.port.prompts.size(), parallel->rig.port.prompts.size());
      EXPECT_EQ(plain->rig.port.warnings, parallel->rig.port.warnings);
      const CellTable& a = plain->rig.cells;
      const CellTable& b = parallel->rig.cells;
      const CellTable& ac = plain->rig.corners;
      const CellTable& bc = parallel->rig.corners;
      Long mismatches = 0, cornerMismatches = 0, heated = 0;
      for (Long p = 1; p <= n; ++p)
        for (Long i = 0; i <= 24; ++i)
          for (Long j = 0; j <= 24; ++j)
            for (int f = 0; f <= 120; ++f) {
              if (!SameBits(a(p, i, j, f), b(p, i, j, f))) ++mismatches;
              if (!SameBits(ac(p, i, j, f), bc(p, i, j, f))) ++cornerMismatches;
              if (f == 22 && a(p, i, j, f) > 0) ++heated;
            }
      EXPECT_EQ(0, mismatches);
      EXPECT_EQ(0, cornerMismatches);
      EXPECT_GT(heated, 100);
      EXPECT_TRUE(SameBitsAll(plain->rig.outline, parallel->rig.outline));
      for (Long p = 0; p <= 100; ++p) EXPECT_EQ(plain->out.primMaxTable(p, 57), parallel->out.primMaxTable(p, 57));
      const VbArray<float, 2>& sa = plain->out.autoRotSums;
      const VbArray<float, 2>& sb = parallel->out.autoRotSums;
      ASSERT_EQ(sa.size(), sb.size());
      EXPECT_TRUE(SameBitsAll(sa, sb));
      const StepCellTable<4>& ra = plain->rotationTables.rotCellResults;
      const StepCellTable<4>& rb = parallel->rotationTables.rotCellResults;
      ASSERT_EQ(ra.ubound(1), rb.ubound(1));
      Long rotMismatches = 0;
      for (Long k = 0; k <= ra.ubound(1); ++k)
        for (Long i = 0; i <= 24; ++i)
          for (Long j = 0; j <= 24; ++j)
            for (int c = 0; c <= 3; ++c) rotMismatches += !SameBits(ra(k, i, j, c), rb(k, i, j, c));
      EXPECT_EQ(0, rotMismatches);
      EXPECT_EQ(ra.storedBytes(), rb.storedBytes());
      if (plot == 22) {
        EXPECT_NE(0.0f, ra(12, 20, 20, 3)) << "the last step's centres are kept";
      }
      EXPECT_EQ(plain->out.plotVectorsNb, parallel->out.plotVectorsNb);
      EXPECT_TRUE(SameBitsAll(plain->out.vectorLines, parallel->out.vectorLines));
    }
  }
}

// Cells of equal flux: the hottest cell is the first in column order, as the
// plain loop finds it, which the view vectors drawn from it show.
TEST(HeatFluxParallel, HottestCellTiesGoToTheFirstInColumnOrder) {
  const auto run = [](bool plainLoop) {
    std::optional<tbb::global_control> oneThread;
    if (plainLoop) oneThread.emplace(tbb::global_control::max_allowed_parallelism, 1);
    auto r = std::make_unique<test::PassRig>(std::vector<const char*>{"Plate rect 1 1 cells 4 4 T 0 0 1"}, 6, 6);
    r->prepare();
    r->options.plainLoop = plainLoop;
    r->options.indexPlotShown = 57;
    r->heatFlux();
    return r;
  };
  const auto plain = run(true);
  const auto parallel = run(false);
  constexpr Long kPlate = 2;
  float hottest = 0;
  int ties = 0;
  for (Long i = 1; i <= 4; ++i)
    for (Long j = 1; j <= 4; ++j) {
      const float q = plain->f(kPlate, i, j, 22);
      if (q > hottest) {
        hottest = q;
        ties = 0;
      }
      if (q == hottest) ++ties;
    }
  ASSERT_GT(ties, 1) << "the centre cells of the plate share the largest flux";
  ASSERT_GT(plain->out.plotVectorsNb, 0);
  EXPECT_EQ(plain->out.plotVectorsNb, parallel->out.plotVectorsNb);
  EXPECT_TRUE(SameBitsAll(plain->out.vectorLines, parallel->out.vectorLines));
  EXPECT_EQ(plain->out.primMaxTable(kPlate, 57), parallel->out.primMaxTable(kPlate, 57));
}

}  // namespace
}  // namespace qel
