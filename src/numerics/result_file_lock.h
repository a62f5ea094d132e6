#pragma once
// Copies of the program that run at once in one folder take turns at the
// newest-first result files: each read-prepend-replace holds an exclusive
// lock (flock) on a lock file beside the result file, "<file>.qellock". The
// system drops the lock with its process, so a killed copy holds none.
//
// Temporary files are named after their process ("<file>.<pid>.qeltmp");
// one whose process is gone was left by a copy killed while writing.
#include <chrono>
#include <filesystem>

namespace qel {

// How long a copy waits for another one's lock before it asks the person.
inline constexpr std::chrono::milliseconds kResultLockPatience{10000};

class ResultFileLock {
 public:
  ResultFileLock() = default;
  ~ResultFileLock() { release(); }
  ResultFileLock(const ResultFileLock&) = delete;
  ResultFileLock& operator=(const ResultFileLock&) = delete;

  // Waits up to patience for the lock of the result file p; false when
  // another copy still holds it then. A lock file that cannot be made (a
  // read-only folder) gives true without a lock: the write that follows
  // meets the same fault and tells it.
  bool acquire(const std::filesystem::path& p, std::chrono::milliseconds patience);
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The lock file of the result file p.
std::filesystem::path LockPath(const std::filesystem::path& p);

// Removes from folder the temporary files of copies of the program that
// ended while writing ("<name>.<pid>.qeltmp" whose process is gone). A
// running process's file and any other file are left alone.
void RemoveStaleTemporaries(const std::filesystem::path& folder);

}  // namespace qel
