#include "numerics/heap_return.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/sanitizer_heap.h"

namespace qel {
namespace {

using test::kSanitizerHeap;

// The process's resident anonymous memory in KiB (RssAnon of /proc/self/status).
long ResidentAnonKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "RssAnon:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
    status.ignore(4096, '\n');
  }
  return -1;
}

// Freed blocks between blocks still in use stay resident until they are
// given back: the heap shrinks by itself only at its end.
TEST(HeapReturnTest, FreedPagesInsideTheHeapLeaveTheResidentSet) {
  if (kSanitizerHeap) GTEST_SKIP() << "the address sanitizer keeps freed blocks in its own quarantine";
  constexpr std::size_t kBlock = 16 * 1024;  // below the size served by a mapping of its own
  constexpr std::size_t kBlocks = 4096;      // 64 MiB in all
  constexpr std::size_t kKeepEvery = 16;     // one block in 16 stays in use
  std::vector<char*> blocks(kBlocks);
  for (char*& b : blocks) {
    b = static_cast<char*>(std::malloc(kBlock));
    ASSERT_NE(b, nullptr);
    std::memset(b, 1, kBlock);
  }
  for (std::size_t i = 0; i < kBlocks; ++i) {
    if (i % kKeepEvery != kKeepEvery - 1) {
      std::free(blocks[i]);
      blocks[i] = nullptr;
    }
  }

  const long before = ResidentAnonKiB();
  ASSERT_GT(before, 0);
  ReturnFreedHeap();
  const long after = ResidentAnonKiB();
  EXPECT_LT(after, before - 32 * 1024) << "before " << before << " KiB, after " << after << " KiB";
  for (char* b : blocks) std::free(b);
}

}  // namespace
}  // namespace qel
