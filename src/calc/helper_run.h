#pragma once
// The calculation helper's run (the program's side: workbook/calc_helper.h):
// its command line "<memory MiB> <processor seconds> <program's process
// id>", its limits, and the conversation of calc_protocol.h over its
// standard input and output. The shipped helper runs it as it is; the
// tests' stand-in does something of its own at its steps.


namespace qel::calc {

// The points of a run at which a stand-in may act; here they do nothing.
class HelperSteps {
 public:
  virtual ~HelperSteps() = default;
  // The limits set, before anything is read.
  virtual void limited(unsigned long memoryMiB) { static_cast<void>(memoryMiB); }
  // The reach answered, before any cell is read.
  virtual void reachAnswered() {}
  // The whole answer written.
  virtual void answered() {}
};

// The helper's exit code (calc_limits.h).
int RunHelper(int argc, char** argv, HelperSteps& steps);

}  // namespace qel::calc
