// A Word 97-2003 file may be no larger than 2 GB and holds 32-bit positions: a document that
// would not fit is refused with its reason, never written with positions that wrapped
// around. The limit is lowered here so that small documents reach it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formats/doc/document_writer.h"

namespace plexidune::formats::doc {
namespace {

TEST(DocumentWriter, ADocumentLargerThanTheFileCanHoldIsRefused) {
  constexpr std::size_t kLimit = 128 * 1024;
  const struct {
    const char* name;
    std::size_t characters;
    std::size_t largestFile;
    bool written;
  } cases[] = {
      {"well within the limit", 1000, kLimit, true},
      {"within the limit of a real file", 1000, kLargestFile, true},
      {"a text whose positions would pass the limit", 70000, kLimit, false},
      {"a text that fits, with the rest of the file that does not", 40000, kLimit, false},
      {"a limit above the format's own is the format's", 1000, kLargestFile * 4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Document document;
    document.blocks = {Paragraph{std::u16string(c.characters, u'x')}};
    auto bytes = writeDocument(document, {}, c.largestFile);
    ASSERT_EQ(bytes.ok(), c.written);
    if (c.written) {
      EXPECT_LE(bytes->size(), std::min(c.largestFile, kLargestFile));
      ASSERT_GE(bytes->size(), 8u);
      EXPECT_EQ(std::memcmp(bytes->data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), 0);
    } else {
      EXPECT_EQ(bytes.error().message,
                "the document is too large for a Word 97-2003 file (at most 128 KB)");
    }
  }
}

}  // namespace
}  // namespace plexidune::formats::doc
