// The tests' stand-in for the calculation helper: the shipped helper's run
// (calc/helper_run.h), with a misbehaviour at its steps for the tests of
// the program's side. QELOMBIX_CALC_FAULT chooses it: once its limits are
// set it crashes ("crash"), waits ("hang"), spins ("spin") or allocates
// ("allocate") without end; or it does something and then converses:
// allocates a quarter more than its memory limit ("exceed"), sleeps 3 s
// ("sleep"), calculates for 1.5 s of processor time ("calculate"), leaks a
// block of its own ("leak", found by its leak check under the address
// sanitizer); or it answers the reach and reads no cell ("deaf"); or it
// answers whole and never ends ("linger"). QELOMBIX_CALC_PID_FILE names a
// file it creates first, holding its process id.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/helper_cap.h"
#include "calc/helper_run.h"

namespace {

using qel::calc::ProcessorSeconds;

// Created, never an existing name followed.
void WritePid(const char* file) {
  const int fd = ::open(file, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string pid = std::to_string(::getpid()) + "\n";
  const ssize_t written = ::write(fd, pid.data(), pid.size());
  static_cast<void>(written);
  ::close(fd);
}

// A block whose only pointer lies in memory given back at once: nothing
// left on the stack or in a register keeps it reachable for the check.
void Leak() {
  const std::unique_ptr<char*[]> holder(new char*[1]);
  holder[0] = new char[4096];
  std::memset(holder[0], 1, 4096);
}

class Faults : public qel::calc::HelperSteps {
 public:
  explicit Faults(std::string_view fault) : fault_(fault) {}

  void limited(unsigned long memoryMiB) override {
    if (const char* pidFile = std::getenv("QELOMBIX_CALC_PID_FILE")) WritePid(pidFile);
    if (fault_ == "crash") std::abort();
    if (fault_ == "hang") Forever();
    if (fault_ == "spin") {
      volatile unsigned long n = 0;
      for (;;) n = n + 1;
    }
    if (fault_ == "allocate") {
      // Written through volatile, so that no allocation is left out.
      std::vector<volatile char*> kept;
      for (;;) {
        volatile char* block = new char[std::size_t{64} << 20];
        for (std::size_t i = 0; i < (std::size_t{64} << 20); i += 4096) block[i] = 1;
        kept.push_back(block);
      }
    }
    if (fault_ == "exceed") {
      const std::size_t bytes = (std::size_t{memoryMiB} << 20) / 4 * 5;
      volatile char* block = new char[bytes];
      for (std::size_t i = 0; i < bytes; i += 4096) block[i] = 1;
      delete[] block;
    }
    if (fault_ == "sleep") sleep(3);
    if (fault_ == "calculate") {
      volatile unsigned long n = 0;
      const double until = ProcessorSeconds() + 1.5;
      while (ProcessorSeconds() < until)
        for (int k = 0; k < 100000; ++k) n = n + 1;
    }
    if (fault_ == "leak") Leak();
  }
  void reachAnswered() override {
    if (fault_ == "deaf") Forever();
  }
  void answered() override {
    if (fault_ == "linger") Forever();
  }

 private:
  [[noreturn]] static void Forever() {
    for (;;) pause();
  }

  std::string_view fault_;
};

}  // namespace

int main(int argc, char** argv) {
  const char* fault = std::getenv("QELOMBIX_CALC_FAULT");
  Faults faults(fault != nullptr ? fault : "");
  return qel::calc::RunHelper(argc, argv, faults);
}
