#pragma once
// The smallest text the window shows, in points: the 3D view's legend
// labels and the level-line plot's level labels are drawn at this size, and
// no other text of the window is drawn smaller.
namespace qel::qt_edge {

constexpr double kSmallTextPoints = 7;

}  // namespace qel::qt_edge
