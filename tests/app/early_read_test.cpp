// The first read started before the window: taken by the link's first read
// of the same unchanged file, dropped for another file or a changed one, its
// refusal thrown at the taker as a read of that moment would throw it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <QTimer>

#include "app/early_read.h"
#include "ui/qt_app.h"
#include "workbook/workbook_file.h"

namespace qel::app {
namespace {

struct TwoFiles {
  TwoFiles() {
    std::filesystem::create_directories(folder);
    std::ofstream(first) << "first";
    std::ofstream(second) << "second";
  }
  ~TwoFiles() { std::filesystem::remove_all(folder); }
  // One folder per process: ctest runs the cases at once, and one's clean-up
  // must not remove another's files.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("qel_early_read_test_" + std::to_string(::getpid()));
  std::filesystem::path first = folder / "first.xlsx";
  std::filesystem::path second = folder / "second.xlsx";
};

// A reader that counts its calls and names the file it read in the model.
struct CountingReader {
  std::atomic<int> calls{0};
  StoppableFileReader reader() {
    return [this](const std::filesystem::path& file, const ReadStop&) {
      ++calls;
      WorkbookModel m;
      m.file = file;
      return m;
    };
  }
};

enum class Between { Nothing, FileRewritten, FileRemoved };

struct ClaimCase {
  const char* name;
  bool claimSecond;   // the link asks for the other file
  Between between;    // what befalls the file between start and claim
  bool claimed;
};

class EarlyReadClaim : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(EarlyReadClaim, IsTakenOnlyForTheSameUnchangedFile) {
  const ClaimCase& c = GetParam();
  TwoFiles files;
  CountingReader counting;
  EarlyRead early;
  early.Start(counting.reader(), files.first);
  ASSERT_TRUE(early.pending());
  if (c.between == Between::FileRewritten) {
    // A later modification time and another size: the stamp moves.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ofstream(files.first) << "first, saved again";
  } else if (c.between == Between::FileRemoved) {
    std::filesystem::remove(files.first);
  }
  const std::unique_ptr<BackgroundRead> read = early.Claim(c.claimSecond ? files.second : files.first);
  EXPECT_FALSE(early.pending());
  EXPECT_EQ(read != nullptr, c.claimed);
  if (read) {
    EXPECT_EQ(WaitWhileEventsRun(*read).file, files.first);
    EXPECT_EQ(counting.calls, 1);
  }
  // Nothing is held after the claim: a second claim finds nothing.
  EXPECT_EQ(early.Claim(files.first), nullptr);
  early.Drop();
  // A dropped read is stopped, not waited for: once it has ended, the file
  // was read once.
  while (early.stopping() > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    early.Drop();
  }
  EXPECT_EQ(counting.calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, EarlyReadClaim,
                         ::testing::Values(ClaimCase{"SameFile", false, Between::Nothing, true},
                                           ClaimCase{"OtherFile", true, Between::Nothing, false},
                                           ClaimCase{"Rewritten", false, Between::FileRewritten, false},
                                           ClaimCase{"Removed", false, Between::FileRemoved, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EarlyRead, AFileThatIsNotThereStartsNoRead) {
  CountingReader counting;
  EarlyRead early;
  early.Start(counting.reader(), std::filesystem::temp_directory_path() / "qel_early_read_no_such_file.xlsx");
  EXPECT_FALSE(early.pending());
  EXPECT_EQ(counting.calls, 0);
}

TEST(EarlyRead, ARefusalReachesTheTaker) {
  TwoFiles files;
  EarlyRead early;
  early.Start([](const std::filesystem::path&, const ReadStop&) -> WorkbookModel { throw std::runtime_error("not a workbook"); },
              files.first);
  std::unique_ptr<BackgroundRead> read = early.Claim(files.first);
  ASSERT_NE(read, nullptr);
  try {
    WaitWhileEventsRun(*read);
    FAIL() << "the refusal was not thrown";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "not a workbook");
  }
}

// How long a held read goes on by itself: a bound on a test that fails,
// never a measure of one that passes.
constexpr auto kGiveUp = std::chrono::seconds(20);

// A read that goes on until it is told to stop, as a read of a slow file
// does between its pieces. Left alone it ends after kGiveUp with a model,
// not a refusal: a read nobody stopped shows as one that was read.
WorkbookModel ReadUntilStopped(const std::filesystem::path& file, const ReadStop& stop) {
  const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
  while (!stop.requested() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!stop.requested()) return WorkbookModel{};
  throw ReadStopped(file);
}

// The same read held by the test after its stop until it is released, so
// that what the GUI thread does meanwhile can be seen: whatever waited for
// the read would still be waiting.
struct HeldRead {
  std::atomic<bool> released{false};
  std::atomic<bool> ended{false};
  std::atomic<bool> stopped{false};
  StoppableFileReader reader() {
    return [this](const std::filesystem::path& file, const ReadStop& stop) -> WorkbookModel {
      const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
      while (!(stop.requested() && released) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      stopped = stop.requested();
      ended = true;
      if (!stopped) return WorkbookModel{};
      throw ReadStopped(file);
    };
  }
};

// The early read dropped (the file changed before the first activation
// claimed it) is stopped and let go: the GUI thread does not wait for it.
TEST(EarlyRead, ADroppedReadIsStoppedNotWaitedFor) {
  TwoFiles files;
  HeldRead held;  // outlives the early read's threads
  {
    EarlyRead early;
    early.Start(held.reader(), files.first);
    ASSERT_TRUE(early.pending());
    early.Drop();
    // A drop that waited would have come back only once the held read gave
    // up by itself.
    EXPECT_FALSE(held.ended);
    EXPECT_FALSE(early.pending());
    EXPECT_EQ(early.stopping(), 1u);
    // A later drop joins the read once it has ended.
    held.released = true;
    const auto giveUp = std::chrono::steady_clock::now() + kGiveUp;
    for (early.Drop(); early.stopping() != 0 && std::chrono::steady_clock::now() < giveUp; early.Drop())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(early.stopping(), 0u);
  }
  EXPECT_TRUE(held.stopped);
}

// The window closed while the read is waited for: the read is stopped and
// the wait ends at once with ReadStopped.
TEST(EarlyRead, GivingUpTheWaitStopsTheRead) {
  ui::test::EnsureApplication();
  TwoFiles files;
  BackgroundRead read(ReadUntilStopped, files.first);
  bool closed = false;
  QTimer close;  // of this scope: it ends with the test
  close.setSingleShot(true);
  QObject::connect(&close, &QTimer::timeout, [&] { closed = true; });
  close.start(100);
  // A read the wait did not stop would end by itself with a model.
  EXPECT_THROW(WaitWhileEventsRun(read, [&] { return closed; }), ReadStopped);
}

}  // namespace
}  // namespace qel::app
