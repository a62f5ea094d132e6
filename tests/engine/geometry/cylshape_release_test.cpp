#include <cmath>
#include <string>

#include "cylshape_test_util.h"
#include "engine/geometry/branches.h"
#include "numerics/constants.h"

namespace qel::test {
namespace {

using namespace shapes;

struct Family {
  const char* type;
  void (*build)(BranchContext&);
  double nx;      // a count the family keeps
  double perArc;  // its curved columns per arc
};

struct ReleaseCase {
  Family family;
  double release;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.family.type << " under release " << c.release; }

class ShellReleases : public ::testing::TestWithParam<ReleaseCase> {};

// Runs emulating an older release: above 39 the header carries the row height
// and the radius (below it, 2 R and no radius); release 15 keeps the curved
// centres on the circle and gives them the arc's area instead of the chord's.
TEST_P(ShellReleases, HeaderAndCurvedCellsFollowTheRelease) {
  const ReleaseCase& tc = GetParam();
  const double r = 0.2, h = 3, ny = 3, dz = 1;
  ShapeBranchRig rig(20, 4);
  rig.state.compatRelease = tc.release;
  ShellLine(rig, r, h, 0.5, tc.family.nx, ny);
  rig.run(tc.family.build, tc.family.type);

  const bool newGrid = tc.release > 39, onArc = tc.release == 15;
  ExpectNear(newGrid ? dz : 2 * r, rig.header(headerfield::Step2), "header 5");
  ExpectNear(newGrid ? r : 0, rig.header(headerfield::Radius), "header 23");
  EXPECT_EQ(0, rig.header(headerfield::TypeValue));

  const double dphi = kPi / tc.family.perArc;
  for (Long j = 1; j <= static_cast<Long>(tc.family.perArc); ++j) {
    const double phic = dphi / 2 + (j - 1) * dphi;
    const double radius = onArc ? r : r * std::cos(dphi / 2);
    ExpectPoint({radius * std::cos(phic), radius * std::sin(phic), 1.5}, rig.centre(j, 2), "centre");
    ExpectNear(onArc ? dphi * r * dz : 2 * std::sin(dphi / 2) * r * dz, rig.area(j, 2), "area");
    ExpectPoint({std::cos(phic), std::sin(phic), 0}, rig.normal(j, 2), "normal");
  }
  ExpectSoundCells(rig, static_cast<Long>(tc.family.nx), 3);
}

const Family kFamilies[] = {
    {"CYLSHAPE", BuildCylShape, 6, 4},
    {"CYLSHAPE4B", BuildCylShape4, 7, 3},
    {"CYLSCREEN44", BuildCylShape44, 11, 3},
    {"CYLSCREENX6", BuildCylShapeX6, 14, 2},
};

std::vector<ReleaseCase> AllCases() {
  std::vector<ReleaseCase> out;
  for (const Family& f : kFamilies)
    for (double release : {70064.0, 40.0, 39.0, 37.0, 15.0}) out.push_back({f, release});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Families, ShellReleases, ::testing::ValuesIn(AllCases()), [](const auto& info) {
  return std::string(info.param.family.type) + "_" + std::to_string(static_cast<int>(info.param.release));
});

}  // namespace
}  // namespace qel::test
