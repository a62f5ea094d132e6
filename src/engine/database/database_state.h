#pragma once
// What the database procedures remember for the life of
// the process, in one object the program owns and passes by reference.

namespace qel {

struct DatabaseState {
  // The energy extrapolation of the sputtering yield is announced once per
  // process; this records that it was.
  bool yieldExtrapolationWarned = false;
};

}  // namespace qel
