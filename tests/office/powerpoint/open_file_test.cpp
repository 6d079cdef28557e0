// Presentations.Open on real files: what it reads, that it leaves the file as it was, and
// the reasons it gives, in words, for the files it cannot open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "formats/cfb/compound_file_writer.h"
#include "platform/automation/enumerator.h"
#include "platform/files/file_reading.h"
#include "powerpoint_test_support.h"
#include "support/corpus.h"
#include "support/unprivileged.h"

namespace powerpoint_test {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kOpenFailed = -2147467259;

const fs::path kFixture = plexidune::testing::dataFolder() / "ppt" / "two-slides.ppt";
const fs::path kCorpus = plexidune::testing::corpusFolder();

Variant open(const ObjectRef& app, const fs::path& file) {
  std::u16string name = utf16(file.string());
  return call(app, u"Presentations.Open", {byRef(name)});
}

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A scratch folder of the test's own, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    path_ = fs::temp_directory_path() /
            ("plexidune-powerpoint-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  fs::path write(const std::string& name, const std::string& bytes) const {
    fs::path file = path_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The conversation the conversion run holds with a presentation: every slide, its shapes and
// then its notes page's, each selected, its table copied, its text selected and read.
std::u16string walkLikeTheRun(const ObjectRef& app) {
  std::u16string typed;
  const std::int32_t slides = get(app, u"ActivePresentation.Slides.Count").toInt32();
  for (std::int32_t index = 1; index <= slides; ++index) {
    call(app, u"ActiveWindow.View.GotoSlide", {byRef(index)});
    for (std::int32_t view : {1, 3}) {
      put(app, u"ActiveWindow.ViewType", view);
      auto shapes = enumerate(get(app, u"ActiveWindow.Selection.SlideRange.Shapes").toObject());
      while (auto item = shapes->next()) {
        call(item->toObject(), u"Select");
        if (isTrue(get(app, u"ActiveWindow.Selection.ShapeRange.HasTable")))
          call(app, u"ActiveWindow.Selection.Copy");
        if (!isTrue(get(app, u"ActiveWindow.Selection.ShapeRange.HasTextFrame"))) continue;
        if (!isTrue(get(app, u"ActiveWindow.Selection.ShapeRange.TextFrame.HasText"))) continue;
        call(app, u"ActiveWindow.Selection.ShapeRange.TextFrame.TextRange.Select");
        typed +=
            get(app, u"ActiveWindow.Selection.ShapeRange.TextFrame.TextRange.words").toString() +
            u"\r\n";
      }
    }
  }
  return typed;
}

TEST_F(PowerPointTest, OpensAPresentationFileAndShowsItsTexts) {
  ObjectRef presentation = open(app, kFixture).toObject();
  EXPECT_EQ(get(presentation, u"FullName").toString(), utf16(kFixture.lexically_normal().string()));
  EXPECT_EQ(get(app, u"ActivePresentation.Slides.Count").toInt32(), 2);
  EXPECT_EQ(walkLikeTheRun(app),
            u"First slide\r\nHello world\rSecond line\r\nNotes of slide one\r\nSecond slide\r\n");
}

TEST_F(PowerPointTest, OpeningAndWalkingLeavesTheFileAsItWas) {
  ScratchFolder scratch;
  fs::path copy = scratch.path() / "two-slides.ppt";
  fs::copy_file(kFixture, copy);
  struct stat before {};
  ASSERT_EQ(::stat(copy.c_str(), &before), 0);
  const std::string bytes = bytesOf(copy);

  open(app, copy);
  walkLikeTheRun(app);
  call(app, u"ActivePresentation.Close");

  struct stat after {};
  ASSERT_EQ(::stat(copy.c_str(), &after), 0);
  EXPECT_EQ(bytesOf(copy), bytes);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(PowerPointTest, TwoFilesOpenedOneAfterTheOther) {
  ScratchFolder scratch;
  fs::path second = scratch.path() / "second.ppt";
  fs::copy_file(kFixture, second);
  open(app, kFixture);
  std::int32_t two = 2;
  call(app, u"ActiveWindow.View.GotoSlide", {byRef(two)});
  open(app, second);
  EXPECT_EQ(get(app, u"Presentations.Count").toInt32(), 2);
  EXPECT_EQ(get(app, u"ActivePresentation.Name").toString(), u"second.ppt");
  EXPECT_EQ(get(app, u"ActiveWindow.Presentation.Name").toString(), u"second.ppt");
  EXPECT_EQ(get(app, u"ActiveWindow.View.Slide.SlideIndex").toInt32(), 1);
}

TEST_F(PowerPointTest, OpenTakesItsOptionalArgumentsAndCanOpenWithoutAWindow) {
  std::u16string name = utf16(kFixture.string());
  call(app, u"Presentations.Open",
       {byRef(name), byValue(Variant::boolean(true)).named(u"ReadOnly"),
        byValue(std::int32_t{0}).named(u"WithWindow")});
  EXPECT_EQ(get(app, u"Presentations.Count").toInt32(), 1);
  EXPECT_EQ(failureOf([&] { get(app, u"ActiveWindow"); }).number, -2147188160);
  EXPECT_EQ(failureOf([&] {
              call(app, u"Presentations.Open", {byRef(name), byValue(u"x").named(u"Password")});
            }).number,
            448);
  call(app, u"Presentations.Open",
       {byRef(name), byValue(std::int32_t{-1}), byValue(std::int32_t{0}),
        byValue(std::int32_t{-1})});
  EXPECT_EQ(get(app, u"ActiveWindow.Presentation.Slides.Count").toInt32(), 2);
}

TEST_F(PowerPointTest, FilesThatCannotBeOpenedAreNamedWithTheReason) {
  ScratchFolder scratch;
  const fs::path missing = scratch.path() / "missing.ppt";
  const fs::path folder = scratch.path() / "folder.ppt";
  fs::create_directory(folder);
  const fs::path zip = scratch.write(
      "renamed.ppt", std::string("PK\x03\x04\x14\x00\x06\x00", 8) + std::string(200, '\0'));
  const fs::path text = scratch.write("notes.ppt", "Just some text, not a presentation.\n");
  const fs::path empty = scratch.write("empty.ppt", "");
  const struct {
    fs::path file;
    std::u16string reason;
  } cases[] = {
      {missing, u"the file does not exist."},
      {folder, u"it is a folder, not a file."},
      // A zip file is read as a PowerPoint 2007 or later package, whatever its name.
      {zip,
       u"the file is damaged: its zip archive has no directory of its entries (it is cut short "
       u"or overwritten at its end)."},
      {text, u"the file is not a PowerPoint 97-2003 presentation."},
      {empty, u"the file is not a PowerPoint 97-2003 presentation."},
  };
  for (const auto& c : cases) {
    Failure f = failureOf([&] { open(app, c.file); });
    EXPECT_EQ(f.number, kOpenFailed) << c.file;
    EXPECT_EQ(f.description,
              u"PowerPoint could not open \"" + utf16(c.file.string()) + u"\": " + c.reason);
  }
  EXPECT_EQ(get(app, u"Presentations.Count").toInt32(), 0);
  EXPECT_EQ(failureOf([&] { get(app, u"ActiveWindow"); }).number, -2147188160);
}

// A file of `size` bytes that holds only `start`: the rest is a hole that costs no disk.
fs::path sparseFile(const ScratchFolder& scratch, const std::string& name, const std::string& start,
                    std::uint64_t size) {
  fs::path file = scratch.write(name, start);
  EXPECT_EQ(::truncate(file.c_str(), static_cast<off_t>(size)), 0) << std::strerror(errno);
  return file;
}

long peakKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST_F(PowerPointTest, FilesWithoutEndOrOfAnyLengthAreRefusedWithoutBeingRead) {
  ScratchFolder scratch;
  const fs::path fifo = scratch.path() / "pipe.ppt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path huge = sparseFile(scratch, "huge.ppt", bytesOf(kFixture), std::uint64_t{3} << 30);
  const fs::path zeros = sparseFile(scratch, "zeros.ppt", "", std::uint64_t{1} << 30);
  const fs::path device = "/dev/zero", endless = "/proc/self/pagemap";
  const struct {
    fs::path file;
    std::u16string reason;
  } cases[] = {
      {fifo, u"it is not a file but a device or a pipe."},
      {device, u"it is not a file but a device or a pipe."},
      {endless, u"it is a system file whose contents have no fixed size, not a presentation."},
      {huge, u"the file is 3.0 GB, larger than any PowerPoint 97-2003 presentation can be (2 GB)."},
      {zeros, u"the file is not a PowerPoint 97-2003 presentation."},
  };
  const long before = peakKilobytes();
  for (const auto& c : cases) {
    Failure f = failureOf([&] { open(app, c.file); });
    EXPECT_EQ(f.number, kOpenFailed) << c.file;
    EXPECT_EQ(f.description,
              u"PowerPoint could not open \"" + utf16(c.file.string()) + u"\": " + c.reason);
  }
  EXPECT_LT(peakKilobytes() - before, 64 * 1024) << "kilobytes more at the peak";
}

TEST_F(PowerPointTest, OnlyWhatTheFilesStructureReachesIsRead) {
  // The deck followed by a gigabyte and a half of nothing opens as the deck alone.
  ScratchFolder scratch;
  const fs::path padded =
      sparseFile(scratch, "padded.ppt", bytesOf(kFixture), (std::uint64_t{3} << 30) / 2);
  const long before = peakKilobytes();
  open(app, padded);
  EXPECT_EQ(get(app, u"ActivePresentation.Slides.Count").toInt32(), 2);
  EXPECT_LT(peakKilobytes() - before, 64 * 1024) << "kilobytes more at the peak";
}

#if !defined(__SANITIZE_ADDRESS__)
// The fixture's first bytes, with its header's count of FAT sectors changed, so that the
// compound file's structure reaches as far as that many FAT sectors describe.
std::string withFatSectors(std::string bytes, std::uint32_t count) {
  for (int i = 0; i < 4; ++i) bytes[0x2C + i] = static_cast<char>(count >> (8 * i));
  return bytes;
}

// Out of memory, the file is refused as any file that cannot be read; the program goes on.
TEST_F(PowerPointTest, RunningOutOfMemoryIsAnOrdinaryFailureToRead) {
  ScratchFolder scratch;
  // A header whose FAT reaches a gigabyte, in a file of that size: all of it would be read.
  const fs::path file = sparseFile(scratch, "large.ppt", withFatSectors(bytesOf(kFixture), 0x4000),
                                   std::uint64_t{1} << 30);
  const std::u16string expected = u"PowerPoint could not open \"" + utf16(file.string()) +
                                  u"\": there is not enough memory to read the file.";
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Room for what the program holds already and a little more, not for the file.
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    const rlim_t limit = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + (256 << 20);
    rlimit space{limit, limit};
    if (pages == 0 || ::setrlimit(RLIMIT_AS, &space) != 0) ::_exit(2);
    Failure f = failureOf([&] { open(app, file); });
    ::_exit(f.number == kOpenFailed && f.description == expected ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

TEST_F(PowerPointTest, AFileWithoutReadPermissionIsRefusedSo) {
  PLEXIDUNE_RUN_UNPRIVILEGED();
  ScratchFolder scratch;
  fs::path locked = scratch.path() / "locked.ppt";
  fs::copy_file(kFixture, locked);
  fs::permissions(locked, fs::perms::none);
  EXPECT_EQ(failureOf([&] { open(app, locked); }).description,
            u"PowerPoint could not open \"" + utf16(locked.string()) +
                u"\": you do not have permission to read the file.");
}

TEST_F(PowerPointTest, CorpusFilesThatArePasswordProtectedOrTooOld) {
  PLEXIDUNE_REQUIRE_CORPUS();
  // No corpus file is older than PowerPoint 95: this one holds only PowerPoint 4.0's stream.
  ScratchFolder scratch;
  plexidune::formats::cfb::CompoundFileWriter writer;
  writer.addStream({u"PP40"}, std::vector<std::byte>(600));
  const std::vector<std::byte> bytes = writer.write();
  const fs::path old = scratch.write(
      "powerpoint4.ppt", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  const struct {
    fs::path file;
    std::u16string reason;
  } cases[] = {
      {kCorpus / "Password_Protected-hello.ppt", u"the file is password-protected."},
      {kCorpus / "ppt_with_png_encrypted.ppt", u"the file is password-protected."},
      {old,
       u"the file was saved by a version of PowerPoint older than PowerPoint 95, whose format "
       u"cannot be read; save it as a PowerPoint 97-2003 presentation first."},
  };
  for (const auto& c : cases) {
    const fs::path& file = c.file;
    Failure f = failureOf([&] { open(app, file); });
    EXPECT_EQ(f.number, kOpenFailed) << file;
    EXPECT_EQ(f.description,
              u"PowerPoint could not open \"" + utf16(file.string()) + u"\": " + c.reason);
  }
}

// Every corpus file either opens and can be walked as the run walks it, or is refused with
// the file named; nothing else escapes.
TEST_F(PowerPointTest, EveryCorpusFileOpensAndWalksOrIsRefusedByName) {
  PLEXIDUNE_REQUIRE_CORPUS();
  for (const auto& entry : fs::directory_iterator(kCorpus)) {
    if (entry.path().extension() != ".ppt") continue;
    SCOPED_TRACE(entry.path().filename().string());
    Failure f = failureOf([&] {
      open(app, entry.path());
      walkLikeTheRun(app);
      call(app, u"ActivePresentation.Close");
    });
    if (f.number == 0) continue;
    EXPECT_EQ(f.number, kOpenFailed) << utf8(f.description);
    EXPECT_TRUE(f.description.starts_with(u"PowerPoint could not open \"" +
                                          utf16(entry.path().string()) + u"\": "))
        << utf8(f.description);
  }
}

TEST_F(PowerPointTest, ACorpusTableIsCopiedWithItsGrid) {
  PLEXIDUNE_REQUIRE_CORPUS();
  const fs::path file = kCorpus / "table_test.ppt";
  ASSERT_TRUE(fs::exists(file)) << file;
  open(app, file);
  plexidune::clipboard::setContent({});
  walkLikeTheRun(app);
  auto content = plexidune::clipboard::content();
  ASSERT_TRUE(std::holds_alternative<plexidune::clipboard::Table>(content));
  const auto& table = std::get<plexidune::clipboard::Table>(content);
  EXPECT_GT(table.rows, 0);
  EXPECT_GT(table.columns, 0);
  EXPECT_FALSE(table.cells.empty());
}

// A file is read through a mapping of it. Should another program shorten the file
// meanwhile, its pages past the new end read as zeros, as a read there would give, instead
// of ending the program.
void failToRead(std::u16string_view, std::u16string_view reason) {
  throw std::runtime_error(plexidune::automation::utf8(reason));
}

TEST(ReadOnlyFileTest, AMappedFileShortenedMeanwhileReadsAsZerosPastItsEnd) {
  ScratchFolder scratch;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const fs::path file = scratch.write("shrinks.ppt", std::string(3 * page, 'a'));
  plexidune::files::ReadOnlyFile opened(utf16(file.string()), failToRead);
  const std::byte* mapped = opened.map(3 * page);
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(mapped[2 * page], std::byte{'a'});
  ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(page / 2)), 0);
  EXPECT_EQ(mapped[page / 4], std::byte{'a'});
  EXPECT_EQ(mapped[page - 1], std::byte{0});
  EXPECT_EQ(mapped[page], std::byte{0});
  EXPECT_EQ(mapped[3 * page - 1], std::byte{0});
}

// A fault anywhere else still ends the program, as it did before any file was mapped.
TEST(ReadOnlyFileDeathTest, AFaultOutsideTheMappedFilesStillEndsTheProgram) {
  ScratchFolder scratch;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const fs::path presentation = scratch.write("read.ppt", std::string(page, 'a'));
  const fs::path other = scratch.write("other.bin", std::string(2 * page, 'b'));
  const auto endedAbnormally = [](int status) {
    return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
  };
  EXPECT_EXIT(
      {
        plexidune::files::ReadOnlyFile opened(utf16(presentation.string()), failToRead);
        if (!opened.map(page)) std::_Exit(0);
        const int fd = ::open(other.c_str(), O_RDONLY);
        auto* bytes = static_cast<volatile const char*>(
            ::mmap(nullptr, 2 * page, PROT_READ, MAP_PRIVATE, fd, 0));
        if (::truncate(other.c_str(), 0) != 0) std::_Exit(0);
        std::printf("%d\n", bytes[page]);
        std::_Exit(0);
      },
      endedAbnormally, "");
}

}  // namespace
}  // namespace powerpoint_test
