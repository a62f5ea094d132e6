#pragma once
// The release whose results a run reproduces. Some quantities were computed
// differently by older releases; each such difference is one predicate here,
// named for what it selects, so the release numbers appear nowhere else.
namespace qel {

class CompatRelease {
 public:
  // The current release; the driver sets the run's release at every run.
  static constexpr double kCurrent = 70064;

  constexpr CompatRelease() = default;
  // A release is known by its number, as the model gives it.
  constexpr CompatRelease(double release) : release_(release) {}  // NOLINT(google-explicit-constructor)

  constexpr double value() const { return release_; }

  // Release 15: cylinder cells keep their centres on the circle and take the
  // arc's area, not the chord's.
  constexpr bool arcCells() const { return release_ == 15; }

  // After release 39: cylinder headers list the row height in field 5 and the
  // radius in field 23 (before, field 5 held a radial width and 23 nothing).
  constexpr bool listsRowHeight() const { return release_ > 39; }

  // Releases after 0 and below 37: the incidence is measured from the
  // thruster's side (0 is no release given).
  constexpr bool incidenceFromThrusterSide() const { return release_ > 0 && release_ < 37; }

 private:
  double release_ = kCurrent;
};

}  // namespace qel
