// The one owner of a descriptor: it closes what it holds when it goes, when
// another is moved into it and when asked, and hands it over whole.
#include "numerics/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace qel {
namespace {

bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

int OpenNull() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

TEST(FileDescriptor, MovesClosesAndReleasesWhatItHolds) {
  const int first = OpenNull();
  const int second = OpenNull();
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  {
    FileDescriptor a(first);
    FileDescriptor b(std::move(a));
    EXPECT_FALSE(a.valid());
    EXPECT_EQ(b.get(), first);
    EXPECT_TRUE(IsOpen(first));

    // Moving another in closes the one held.
    FileDescriptor c(second);
    b = std::move(c);
    EXPECT_FALSE(IsOpen(first));
    EXPECT_FALSE(c.valid());
    EXPECT_EQ(b.get(), second);
    // Moved onto itself, it keeps it.
    FileDescriptor& same = b;
    b = std::move(same);
    EXPECT_EQ(b.get(), second);
    EXPECT_TRUE(IsOpen(second));
  }
  // Gone with its owner.
  EXPECT_FALSE(IsOpen(second));

  // Released: the caller's to close.
  const int third = OpenNull();
  int released = -1;
  {
    FileDescriptor d(third);
    released = d.release();
    EXPECT_FALSE(d.valid());
  }
  EXPECT_EQ(released, third);
  EXPECT_TRUE(IsOpen(third));
  ::close(third);
}

TEST(FileDescriptor, CloseReportsTheSystemsError) {
  FileDescriptor none;
  EXPECT_FALSE(none.close());

  const int fd = OpenNull();
  ASSERT_GE(fd, 0);
  FileDescriptor open(fd);
  EXPECT_FALSE(open.close());
  EXPECT_FALSE(open.valid());
  EXPECT_FALSE(IsOpen(fd));

  // One closed behind the owner's back: the close says so, once.
  const int stolen = OpenNull();
  ASSERT_GE(stolen, 0);
  FileDescriptor owner(stolen);
  ::close(stolen);
  EXPECT_EQ(owner.close(), std::errc::bad_file_descriptor);
  EXPECT_FALSE(owner.valid());
  EXPECT_FALSE(owner.close());
}

}  // namespace
}  // namespace qel
