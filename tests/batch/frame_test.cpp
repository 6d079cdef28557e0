// The frame codec: frames come out whole and in order however the stream tears them, a
// frame cut off at the end is seen as such, and a header announcing more than a frame may
// hold stops the reader instead of making it wait for bytes that never come.
#include "batch/frame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "batch/descriptor.h"

using namespace plexidune::batch;

namespace {

std::vector<Frame> sample() {
  return {{kStarted, "12"},
          {kOut, ""},
          {kErr, std::string("a\0b\0", 4)},
          {kClosingOut, std::string(70000, 'x')},
          {kIdle, ""}};
}

TEST(FrameTest, FramesComeOutWholeAndInOrderHoweverTheStreamIsTorn) {
  std::string stream;
  for (const Frame& f : sample()) stream += encodeFrame(f.kind, f.payload);
  for (std::size_t piece :
       {std::size_t{1}, std::size_t{3}, std::size_t{5}, std::size_t{4096}, stream.size()}) {
    SCOPED_TRACE(piece);
    FrameReader reader;
    std::vector<Frame> got;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      reader.append(stream.data() + at, std::min(piece, stream.size() - at));
      while (auto frame = reader.next()) got.push_back(std::move(*frame));
    }
    ASSERT_EQ(got.size(), sample().size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, sample()[i].kind) << i;
      EXPECT_EQ(got[i].payload, sample()[i].payload) << i;
    }
    EXPECT_FALSE(reader.partial());
    EXPECT_FALSE(reader.damaged());
  }
}

TEST(FrameTest, AFrameCutOffAtTheEndIsNeverTakenForAWholeOne) {
  const std::string frame = encodeFrame(kOut, "hello");
  for (std::size_t kept = 1; kept < frame.size(); ++kept) {
    SCOPED_TRACE(kept);
    FrameReader reader;
    reader.append(frame.data(), kept);
    EXPECT_FALSE(reader.next());
    EXPECT_TRUE(reader.partial());
    reader.append(frame.data() + kept, frame.size() - kept);  // the rest comes after all
    const auto whole = reader.next();
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->payload, "hello");
  }
}

TEST(FrameTest, AnOversizeHeaderStopsTheReader) {
  FrameReader reader(16);
  const std::string fits = encodeFrame(kOut, std::string(16, 'a'));
  const std::string over = encodeFrame(kOut, std::string(17, 'b'));
  reader.append(fits.data(), fits.size());
  reader.append(over.data(), 5);  // the header alone says it is too long
  ASSERT_TRUE(reader.next());
  EXPECT_FALSE(reader.next());
  EXPECT_TRUE(reader.damaged());
  // Nothing after it is taken for a frame, not even whole ones.
  reader.append(over.data() + 5, over.size() - 5);
  reader.append(fits.data(), fits.size());
  EXPECT_FALSE(reader.next());
  // A header of 4 GiB less one, as garbage would give, is damage at the default size too.
  FrameReader defaults;
  defaults.append("o\xff\xff\xff\xff", 5);
  EXPECT_FALSE(defaults.next());
  EXPECT_TRUE(defaults.damaged());
}

// A frame larger than a pipe holds is written whole, while the reader takes it in pieces.
TEST(FrameTest, ALargeFrameGoesWholeThroughAPipe) {
  auto [reading, writing] = makePipe();
  ASSERT_TRUE(reading && writing);
  const std::string payload(1 << 20, 'z');
  std::thread writer([&, fd = writing.get()] { EXPECT_TRUE(sendFrame(fd, kOut, payload)); });
  FrameReader reader;
  std::optional<Frame> frame;
  char buffer[65536];
  while (!frame) {
    const ssize_t n = ::read(reading.get(), buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    reader.append(buffer, static_cast<std::size_t>(n));
    frame = reader.next();
  }
  writer.join();
  EXPECT_EQ(frame->payload, payload);
}

TEST(FrameTest, FieldsSplitAndJoinAtNul) {
  const std::vector<std::vector<std::string>> cases = {
      {""}, {"a"}, {"12", "", "/x/y"}, {"", ""}, {"a", "b", "c", ""}};
  for (const auto& parts : cases) EXPECT_EQ(fields(joinFields(parts)), parts);
}

}  // namespace
