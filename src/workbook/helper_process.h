#pragma once
// The calculation helper's process as the program holds it: its socket's
// descriptor, its process group (its end seen at once, the whole group
// ended and the helper reaped on every way out) and the watch on its
// progress (the processor time its group uses, or the helper itself).
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "numerics/file_descriptor.h"

namespace qel {

// The helper's process group (its id is the helper's): the helper's own
// end seen at once, whatever its children do with the socket, and the
// whole group ended on every way out, the helper reaped.
class HelperGroup {
 public:
  explicit HelperGroup(pid_t pid);
  HelperGroup(const HelperGroup&) = delete;
  HelperGroup& operator=(const HelperGroup&) = delete;
  ~HelperGroup() { end(); }
  pid_t id() const { return pid_; }
  // Readable once the helper ended; none on an older system (then the
  // waits look every 20 ms).
  int endFd() const { return pidfd_.get(); }

  // Whether the helper ended. The group is ended while the ended helper
  // still holds the group's id, so that the id cannot be another's yet.
  bool ended();
  // Its status, once ended.
  int status() const { return status_.value_or(0); }

  // Ends the group and reaps the helper.
  void end();

 private:
  pid_t pid_;
  FileDescriptor pidfd_;
  std::optional<int> status_;
};

// The processor time, in nanoseconds, that the processes of a group have
// used, with that of their children they reaped; none where /proc cannot
// be read or shows no process of the group.
std::optional<std::uint64_t> GroupProcessorTime(pid_t group);
// The processor time, in nanoseconds, that one process has used (its own
// processor clock: no /proc needed, its children not counted); none where
// the clock cannot be read.
std::optional<std::uint64_t> ProcessProcessorTime(pid_t pid);

// Where the watch reads the helper's processor time: its group's, else
// the helper's own. The tests take either away.
struct ProcessorClocks {
  std::optional<std::uint64_t> (*group)(pid_t) = GroupProcessorTime;
  std::optional<std::uint64_t> (*process)(pid_t) = ProcessProcessorTime;
};

// Whether the helper makes progress: the wall-clock limit runs only while
// it uses no processor time and passes no byte, so that a helper that
// calculates on a busy machine is bounded by its processor time alone.
class ProgressWatch {
 public:
  ProgressWatch(pid_t group, std::chrono::milliseconds limit, const ProcessorClocks& clocks);
  // Counting starts afresh (a wait begins, a byte passed).
  void moved() { last_ = std::chrono::steady_clock::now(); }
  // Whether it did nothing for the limit, up to now.
  bool stalled();
  // Whether its processor time could be read at the last look: when not,
  // only the bytes passed were watched.
  bool timed() const { return timed_; }

 private:
  pid_t group_;
  std::chrono::milliseconds limit_, every_;
  ProcessorClocks clocks_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now(), sampled_{};
  // The last readings of each clock, compared only with their own kind.
  std::optional<std::uint64_t> groupTime_, processTime_;
  bool timed_ = true;
};

}  // namespace qel
