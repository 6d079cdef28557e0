// The compiled catalogs as the Windows programs read them, the choice of a catalog from a
// locale's name, and the filling of a translated pattern.
#include "platform/translation/message_catalog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/translation/translated.h"

using namespace plexidune::translation;

namespace {

std::vector<unsigned char> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

const std::string kChineseCatalog =
    std::string(PLEXIDUNE_CATALOG_DIR) + "/zh_CN/LC_MESSAGES/plexidune-convert.mo";
const std::string kEnglishCatalog =
    std::string(PLEXIDUNE_CATALOG_DIR) + "/en/LC_MESSAGES/plexidune.mo";

TEST(MessageCatalog, FindsTheTranslationsMsgfmtCompiled) {
  const auto chinese = bytesOf(kChineseCatalog);
  ASSERT_FALSE(chinese.empty()) << kChineseCatalog;
  const MessageCatalog zh(chinese.data(), chinese.size());
  EXPECT_STREQ(zh.find("No document was written."), "未写出文档。");
  EXPECT_STREQ(zh.find("%zu converted, %zu failed%s, %.2f s\n"),
               "已转换 %zu 个，失败 %zu 个%s，%.2f 秒\n");
  // The closing message of a converted deck is the same in every language: it has no entry.
  EXPECT_EQ(zh.find("OK,All Done."), nullptr);
  EXPECT_EQ(zh.find(""), nullptr) << "the header is no translation";
  EXPECT_EQ(zh.find("No document was written"), nullptr) << "a message is matched whole";

  const auto english = bytesOf(kEnglishCatalog);
  const MessageCatalog en(english.data(), english.size());
  EXPECT_STREQ(en.find("开始"), "Start");
  EXPECT_STREQ(en.find("关于"), "About");
}

// A catalog cut short, or with an offset or a length past its end, is no catalog: every
// message then stays as written, and nothing is read outside the bytes.
TEST(MessageCatalog, ADamagedCatalogIsEmpty) {
  const auto whole = bytesOf(kChineseCatalog);
  ASSERT_GT(whole.size(), 64u);
  for (std::size_t size :
       {std::size_t{0}, std::size_t{27}, std::size_t{28}, whole.size() / 2, whole.size() - 1}) {
    std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<long>(size));
    EXPECT_TRUE(MessageCatalog(cut.data(), cut.size()).empty()) << size;
  }
  struct Damage {
    std::size_t at;
    unsigned char value;
  };
  for (Damage d : {Damage{0, 0x00},      // not the magic number
                   Damage{11, 0x7f},     // more messages than the bytes hold
                   Damage{15, 0x7f},     // the messages' table past the end
                   Damage{19, 0x7f}}) {  // the translations' table past the end
    std::vector<unsigned char> damaged = whole;
    damaged[d.at] = d.value;
    EXPECT_TRUE(MessageCatalog(damaged.data(), damaged.size()).empty()) << d.at;
  }
  EXPECT_FALSE(MessageCatalog(whole.data(), whole.size()).empty());
}

TEST(CatalogLanguage, TakesTheLanguageAndCountryElseTheLanguageAsGettextDoes) {
  const struct {
    const char* locale;
    const char* expected;
  } cases[] = {
      {"zh_CN.UTF-8", "zh_CN"},
      {"zh_CN", "zh_CN"},
      {"zh_CN.GB18030", "zh_CN"},
      {"zh_TW.UTF-8", ""},
      {"zh", ""},
      {"en_US.UTF-8", "en"},
      {"en_GB", "en"},
      {"en@quot", "en"},
      {"en", "en"},
      {"C", ""},
      {"C.UTF-8", ""},
      {"POSIX", ""},
      {"", ""},
      {"de_DE.UTF-8", ""},
      {"english", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(catalogLanguage(c.locale, {"zh_CN", "en"}), c.expected) << c.locale;
}

TEST(Filled, PutsTheValuesInTheirPlacesInOrder) {
  EXPECT_EQ(filled("its document %s would replace that of %s", {"a.doc", "b.ppt"}),
            "its document a.doc would replace that of b.ppt");
  // A value is put in as it is, even one that looks like a place.
  EXPECT_EQ(filled("%s: %s", {"%s", "x"}), "%s: x");
  EXPECT_EQ(filled("100%% of %s", {"it"}), "100% of it");
  EXPECT_EQ(filled("%s and %s", {"one"}), "one and %s") << "a place without a value stays";
  EXPECT_EQ(filled(u"文档未保存：%s", {u"原因"}), u"文档未保存：原因");
  EXPECT_EQ(filled("ends in %", {}), "ends in %");
}

}  // namespace
