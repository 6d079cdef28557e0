// The owning descriptor: it closes what it holds once, and never a number that has become
// another file's since.
#include "batch/descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>

using plexidune::batch::Descriptor;

namespace {

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) >= 0; }

int openNull() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

// Each way an owner gives its descriptor up or away leaves the number alone once it is
// closed: a file opened since under the same number stays open when the old owner ends.
TEST(DescriptorTest, ClosesOnceWhateverHappensToItsOwner) {
  struct Case {
    const char* name;
    void (*handOn)(Descriptor& first, Descriptor& second);
  } cases[] = {
      {"moved into a new owner", [](Descriptor& a, Descriptor& b) { b = std::move(a); }},
      {"moved, then the new owner reset",
       [](Descriptor& a, Descriptor& b) {
         b = std::move(a);
         b.reset();
       }},
      {"reset by its owner", [](Descriptor& a, Descriptor&) { a.reset(); }},
      {"assigned to itself",
       [](Descriptor& a, Descriptor&) {
         Descriptor& same = a;
         a = std::move(same);
         a.reset();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int fd = openNull();
    ASSERT_GE(fd, 0);
    int reused = -1;
    {
      Descriptor first(fd), second;
      c.handOn(first, second);
      second.reset();
      EXPECT_FALSE(isOpen(fd));  // closed, whoever held it last
      reused = openNull();       // the lowest free number: the same one
      ASSERT_EQ(reused, fd);
    }
    EXPECT_TRUE(isOpen(reused)) << "an owner closed a number it no longer held";
    ::close(reused);
  }
}

TEST(DescriptorTest, ClosesAtItsEndAndGivesUpWithoutClosing) {
  const int fd = openNull();
  { const Descriptor owner(fd); }
  EXPECT_FALSE(isOpen(fd));

  const int kept = openNull();
  {
    Descriptor owner(kept);
    EXPECT_EQ(owner.release(), kept);
    EXPECT_FALSE(owner);
  }
  EXPECT_TRUE(isOpen(kept));

  // Given another, it closes the one it had.
  const int other = openNull();
  {
    Descriptor owner(kept);
    owner.reset(other);
    EXPECT_FALSE(isOpen(kept));
    EXPECT_TRUE(isOpen(other));
  }
  EXPECT_FALSE(isOpen(other));
}

TEST(DescriptorTest, APipesEndsAreOwnedAndClosedOnExec) {
  auto [reading, writing] = plexidune::batch::makePipe();
  ASSERT_TRUE(reading && writing);
  EXPECT_EQ(::fcntl(reading.get(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  EXPECT_EQ(::write(writing.get(), "x", 1), 1);
  writing.reset();
  char byte[2];
  EXPECT_EQ(::read(reading.get(), byte, 2), 1);
  EXPECT_EQ(::read(reading.get(), byte, 2), 0);  // the write end is gone: the end
}

}  // namespace
