// WaitForm as the user meets it: layout, texts and initial states, start-up, About, the
// drop of a presentation, Start with each application there or missing, the wait's ticks,
// and one real run from the drop to the document.
#include "window/wait_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "forms_test_support.h"
#ifndef _WIN32
// The tests at the end drive Qt's own keys and drops and the program's start without a display.
#include <sys/wait.h>

#include <QMimeData>
#include <QTest>

#include "platform/forms/native_control.h"
#include "qt_test_environment.h"
#endif
#include "office/powerpoint/application.h"
#include "office/word/application.h"
#include "platform/automation/create_object.h"
#include "platform/automation/text.h"
#include "platform/forms/color.h"
#include "platform/forms/end.h"
#include "platform/forms/message_box.h"
#include "platform/forms/twips.h"
#include "platform/scripting/file_system_object.h"
#include "platform/translation/translated.h"
#include "shared/module1.h"

using namespace plexidune;
using plexidune::window::WaitForm;
namespace automation = plexidune::automation;
namespace for_tests = plexidune::forms::for_tests;

namespace {

const char16_t kAdvice[] = u"最好将运行的 WORD 和 POWERPOINT 关闭。";

// A path as the desktop's drop delivers it.
std::u16string native(const char* path) { return automation::utf16(for_tests::NativePath(path)); }

// An application that answers every member, records what it was asked, and hands out
// one object of its own for Documents and Presentations.
class FakeApplication : public automation::Object {
 public:
  explicit FakeApplication(std::vector<std::string>& log) : log_(log) {}
  automation::Variant invoke(std::u16string_view member, automation::CallKind kind,
                             automation::Arguments& args) override {
    std::string entry = automation::utf8(member);
    if (kind == automation::CallKind::Put) {
      const automation::Variant& value = args.back().value();
      entry += "=" + automation::utf8(value.toString());
      if (value.type() == automation::Variant::Type::Boolean) entry += " as Boolean";
    }
    if (automation::equalsIgnoringCase(member, u"Open"))
      entry += "(" + automation::utf8(args.at(0).value().toString()) +
               (args.at(0).isByRef() ? ", by reference)" : ")");
    log_.push_back(entry);
    if (automation::equalsIgnoringCase(member, u"Documents") ||
        automation::equalsIgnoringCase(member, u"Presentations"))
      return automation::ObjectRef(std::make_shared<FakeApplication>(log_));
    return {};
  }
  std::u16string className() const override { return u"Fake"; }

 private:
  std::vector<std::string>& log_;
};

class WaitFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::for_tests::ResetEnded();
    scripting::registerFileSystemObject();
    automation::unregisterClass(u"Word.Application");
    automation::unregisterClass(u"Powerpoint.Application");
  }
  void TearDown() override {
    forms::for_tests::ResetEnded();
    scripting::registerFileSystemObject();
  }

  // The form as the start-up shows it: Load, then Show.
  std::unique_ptr<WaitForm> started() {
    auto form = std::make_unique<WaitForm>();
    form->RaiseLoad();
    form->Show();
    return form;
  }

  for_tests::MessageBoxLog boxes;
};

struct Placement {
  const char* name;
  const forms::Control& (*control)(const WaitForm&);
  float left, top, width, height;
};

TEST_F(WaitFormTest, ControlsLieWhereTheLayoutPutsThem) {
  WaitForm form;
  const Placement placements[] = {
      {"Label2", [](const WaitForm& f) -> const forms::Control& { return f.Label2; }, 240, 120,
       4335, 255},
      {"Label1", [](const WaitForm& f) -> const forms::Control& { return f.Label1; }, 120, 120,
       4500, 375},
      {"Text1", [](const WaitForm& f) -> const forms::Control& { return f.Text1; }, 120, 600, 2535,
       270},
      {"Command2", [](const WaitForm& f) -> const forms::Control& { return f.Command2; }, 2880, 600,
       735, 345},
      {"Command1", [](const WaitForm& f) -> const forms::Control& { return f.Command1; }, 3840, 600,
       735, 345},
      {"Label3", [](const WaitForm& f) -> const forms::Control& { return f.Label3; }, 4800, 600,
       735, 855},
      {"Check1", [](const WaitForm& f) -> const forms::Control& { return f.Check1; }, 4920, 240,
       210, 255},
  };
  for (const Placement& p : placements) {
    const forms::Control& c = p.control(form);
    EXPECT_EQ(c.Name(), p.name);
    // Read back from the controls in whole pixels: exact at 96 dpi, within a pixel elsewhere.
    float pixel = forms::TwipsPerPixel();
    EXPECT_NEAR(c.Left(), p.left, pixel) << p.name;
    EXPECT_NEAR(c.Top(), p.top, pixel) << p.name;
    EXPECT_NEAR(c.Width(), p.width, pixel) << p.name;
    EXPECT_NEAR(c.Height(), p.height, pixel) << p.name;
  }
  EXPECT_EQ(form.Line1.X1(), 120);
  EXPECT_EQ(form.Line1.Y1(), 480);
  EXPECT_EQ(form.Line1.X2(), 4560);
  EXPECT_EQ(form.Line1.Y2(), 480);
  EXPECT_NEAR(form.ClientWidth(), 5730, forms::TwipsPerPixel());
  EXPECT_NEAR(form.ClientHeight(), 1125, forms::TwipsPerPixel());
  // Label3 reaches past the client area's bottom edge, which cuts it off.
  EXPECT_GT(form.Label3.Top() + form.Label3.Height(), form.ClientHeight());
}

TEST_F(WaitFormTest, TextsAndInitialStates) {
  WaitForm form;
  EXPECT_EQ(form.Caption(), u"幻灯片文字提取程序");
  EXPECT_EQ(form.Label2.Caption(), u"提示：请将PPT文件拖入下格，按开始，并等待一分钟");
  EXPECT_EQ(form.Label1.Caption(), u"");
  EXPECT_EQ(form.Label3.Caption(), u"转换时加分隔标志");
  EXPECT_EQ(form.Command2.Caption(), u"关于");
  EXPECT_EQ(form.Command1.Caption(), u"开始");
  EXPECT_EQ(form.Text1.Text(), u"");

  EXPECT_TRUE(form.Label2.Visible());
  EXPECT_FALSE(form.Label1.Visible());
  EXPECT_TRUE(form.Text1.Locked());
  EXPECT_TRUE(form.Command2.Enabled());
  EXPECT_FALSE(form.Command1.Enabled());
  EXPECT_EQ(form.Check1.Value(), forms::vbUnchecked);
  EXPECT_FALSE(form.Timer1.Enabled());
  EXPECT_EQ(form.Timer1.Interval(), 1000);

  // The bar's dark purple with a fixed single border; the path box in the button face.
  EXPECT_EQ(for_tests::BackColorOf(form.Label1), (for_tests::Rgb{64, 0, 64}));
  EXPECT_TRUE(for_tests::HasSingleBorder(form.Label1));
  EXPECT_FALSE(for_tests::HasSingleBorder(form.Label2));
  EXPECT_EQ(for_tests::BackColorOf(form.Text1), for_tests::DesktopColor(forms::COLOR_BTNFACE));
  EXPECT_TRUE(for_tests::AcceptsDrops(form.Text1));
}

TEST_F(WaitFormTest, TheWindowHasAFixedBorderACloseBoxAndItsIcon) {
  WaitForm form;
  EXPECT_FALSE(form.Resizable());
  EXPECT_FALSE(form.HasMinButton());
  EXPECT_FALSE(form.HasMaxButton());
  EXPECT_TRUE(form.HasCloseButton());
  // The title bar's small image and a large one for the task switcher.
  std::vector<int> sizes = for_tests::WindowIconSizes(form);
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), 16), sizes.end());
  EXPECT_NE(std::find_if(sizes.begin(), sizes.end(), [](int size) { return size >= 32; }),
            sizes.end());
}

TEST_F(WaitFormTest, TheIconHoldsItsEightImages) {
  EXPECT_EQ(for_tests::ProgramIconImages(),
            (std::vector<std::pair<int, int>>{
                {32, 4}, {16, 4}, {48, 8}, {32, 8}, {16, 8}, {48, 32}, {32, 32}, {16, 32}}));
}

TEST_F(WaitFormTest, LoadAdvisesBeforeTheWindowShowsThenMakesItTopmostInTheCorner) {
  WaitForm form;
  float width = form.ClientWidth(), height = form.ClientHeight();
  bool shownAtAdvice = true;
  forms::for_tests::SetMessageBoxObserver(
      [&](const std::u16string& prompt, const std::u16string& caption) {
        boxes.prompts.push_back(prompt);
        boxes.captions.push_back(caption);
        shownAtAdvice = form.Shown();
      });
  form.RaiseLoad();
  ASSERT_EQ(boxes.prompts, std::vector<std::u16string>{kAdvice});
  EXPECT_EQ(boxes.captions[0], u"Plexidune");
  EXPECT_FALSE(shownAtAdvice);
  EXPECT_FLOAT_EQ(form.Label1.Width(), 0);
  EXPECT_TRUE(form.TopMost());
  EXPECT_FLOAT_EQ(form.Left(), 0);
  EXPECT_FLOAT_EQ(form.Top(), 0);
  EXPECT_FLOAT_EQ(form.ClientWidth(), width);
  EXPECT_FLOAT_EQ(form.ClientHeight(), height);
  form.Show();
  EXPECT_TRUE(form.TopMost()) << "still topmost once shown";
  EXPECT_FALSE(forms::Ended());
}

TEST_F(WaitFormTest, FocusStartsInThePathBoxAndTabFollowsTheTabOrder) {
  auto form = started();
  EXPECT_EQ(form->ActiveControl(), &form->Text1);
  using Cycle = std::vector<forms::Control*>;
  EXPECT_EQ(form->TabCycle(), (Cycle{&form->Text1, &form->Command2, &form->Check1}));
  // The Tab key walks the cycle and comes round again.
  for (forms::Control* expected : Cycle{&form->Command2, &form->Check1, &form->Text1}) {
    for_tests::PressKey(*form, for_tests::Key::Tab);
    EXPECT_EQ(form->ActiveControl(), expected) << expected->Name();
  }
  form->Command1.SetEnabled(true);
  EXPECT_EQ(form->TabCycle(),
            (Cycle{&form->Command1, &form->Text1, &form->Command2, &form->Check1}));
}

TEST_F(WaitFormTest, AboutShowsItsTextAndChangesNothing) {
  auto form = started();
  boxes.prompts.clear();
  form->Command2.RaiseClick();
  EXPECT_EQ(boxes.prompts, std::vector<std::u16string>{u"V1.0 by Orvandelmir"});
  EXPECT_EQ(boxes.captions.back(), u"Plexidune");
  EXPECT_FALSE(form->Command1.Enabled());
  EXPECT_TRUE(form->Label2.Visible());
  EXPECT_FALSE(form->Label1.Visible());
  EXPECT_EQ(form->PresentationPath, u"");
  EXPECT_FALSE(forms::Ended());
}

TEST_F(WaitFormTest, ADropIsAcceptedExactlyForAPresentationsName) {
  const struct {
    const char* path;
    bool accepted;
  } cases[] = {
      {"/talks/intro.ppt", true},       {"/talks/INTRO.PPT", true},  {"/talks/Intro.Ppt", true},
      {"/talks/intro.final.ppt", true}, {"/talks/x.ppt/", true},     {"/talks/会议 2024.ppt", true},
      {"/talks/intro.pptx", false},     {"/talks/intro.pps", false}, {"/talks/intro.pot", false},
      {"/talks/intro.ppt.bak", false},  {"/talks/intro", false},     {"/talks.ppt/intro", false},
  };
  for (const auto& c : cases) {
    auto form = started();
    ASSERT_TRUE(for_tests::DropFiles(form->Text1, {c.path}));
    std::u16string path = automation::utf16(for_tests::NativePath(c.path));
    if (c.accepted) {
      EXPECT_EQ(form->Text1.Text(), path) << c.path;
      EXPECT_EQ(form->PresentationPath, path) << c.path;
      EXPECT_TRUE(form->Command1.Enabled()) << c.path;
      EXPECT_EQ(form->ActiveControl(), &form->Command1) << c.path;
    } else {
      EXPECT_EQ(form->Text1.Text(), u"") << c.path;
      EXPECT_EQ(form->PresentationPath, u"") << c.path;
      EXPECT_FALSE(form->Command1.Enabled()) << c.path;
      EXPECT_EQ(form->ActiveControl(), &form->Text1) << c.path;
    }
  }
}

TEST_F(WaitFormTest, ADropWithoutFilesChangesNothingAndAsksNoFileSystemObject) {
  int created = 0;
  automation::registerClass(u"Scripting.FileSystemObject", [&] {
    ++created;
    return std::make_shared<scripting::FileSystemObject>();
  });
  auto form = started();
  for_tests::DropText(form->Text1, for_tests::NativePath("/talks/intro.ppt"));
  for_tests::DropAddress(form->Text1, "https://example.com/intro.ppt");
  EXPECT_EQ(form->Text1.Text(), u"");
  EXPECT_FALSE(form->Command1.Enabled());
  EXPECT_EQ(created, 0);
  for_tests::DropFiles(form->Text1, {"/talks/a.doc"});
  for_tests::DropFiles(form->Text1, {"/talks/a.ppt"});
  EXPECT_EQ(created, 2) << "a new one for every drop that carries files";
}

TEST_F(WaitFormTest, OnlyTheFirstOfSeveralFilesCounts) {
  auto form = started();
  for_tests::DropFiles(form->Text1, {"/talks/intro.pptx", "/talks/intro.ppt"});
  EXPECT_EQ(form->PresentationPath, u"");
  EXPECT_FALSE(form->Command1.Enabled());
  for_tests::DropFiles(form->Text1, {"/talks/intro.ppt", "/talks/notes.doc", "/talks/b.ppt"});
  EXPECT_EQ(form->PresentationPath, native("/talks/intro.ppt"));
  EXPECT_EQ(form->Text1.Text(), native("/talks/intro.ppt"));
}

TEST_F(WaitFormTest, ARefusedDropKeepsTheEarlierPathAndASecondOneReplacesIt) {
  auto form = started();
  for_tests::DropFiles(form->Text1, {"/talks/first.ppt"});
  form->Text1.SetFocus();
  for_tests::DropFiles(form->Text1, {"/talks/second.pps"});
  EXPECT_EQ(form->PresentationPath, native("/talks/first.ppt"));
  EXPECT_EQ(form->Text1.Text(), native("/talks/first.ppt"));
  EXPECT_TRUE(form->Command1.Enabled());
  EXPECT_EQ(form->ActiveControl(), &form->Text1) << "a refused drop moves no focus";
  for_tests::DropFiles(form->Text1, {"/talks/second.ppt"});
  EXPECT_EQ(form->PresentationPath, native("/talks/second.ppt"));
  EXPECT_EQ(form->Text1.Text(), native("/talks/second.ppt"));
  EXPECT_EQ(form->ActiveControl(), &form->Command1);
}

TEST_F(WaitFormTest, WithoutTheFileSystemObjectADropOfFilesEndsTheProgram) {
  automation::unregisterClass(u"Scripting.FileSystemObject");
  auto form = started();
  boxes.prompts.clear();
  for_tests::DropFiles(form->Text1, {"/talks/intro.ppt"});
  ASSERT_EQ(boxes.prompts.size(), 1u);
  EXPECT_EQ(boxes.prompts[0], u"Run-time error '429':\n\nActiveX component can't create object");
  EXPECT_TRUE(forms::Ended());
  EXPECT_EQ(form->PresentationPath, u"");
}

struct LaunchCase {
  const char* name;
  bool word, powerPoint;
  std::vector<std::string> calls;
};

TEST_F(WaitFormTest, StartLaunchesWhatThereIsAndAlwaysStartsTheWait) {
  const std::string open = "Open(" + for_tests::NativePath("/talks/intro.ppt") + ", by reference)";
  const LaunchCase cases[] = {
      {"both",
       true,
       true,
       {"Word", "Visible=True as Boolean", "Documents", "Add", "PowerPoint",
        "Visible=True as Boolean", "Presentations", open}},
      {"no word processor",
       false,
       true,
       {"PowerPoint", "Visible=True as Boolean", "Presentations", open}},
      {"no presentation program",
       true,
       false,
       {"Word", "Visible=True as Boolean", "Documents", "Add"}},
      {"neither", false, false, {}},
  };
  for (const LaunchCase& c : cases) {
    automation::unregisterClass(u"Word.Application");
    automation::unregisterClass(u"Powerpoint.Application");
    auto form = started();
    std::vector<std::string> calls;
    std::vector<bool> startEnabledAtCreation;
    if (c.word)
      automation::registerClass(u"Word.Application", [&] {
        calls.push_back("Word");
        startEnabledAtCreation.push_back(form->Command1.Enabled());
        return std::make_shared<FakeApplication>(calls);
      });
    if (c.powerPoint)
      automation::registerClass(u"Powerpoint.Application", [&] {
        calls.push_back("PowerPoint");
        return std::make_shared<FakeApplication>(calls);
      });
    for_tests::DropFiles(form->Text1, {"/talks/intro.ppt"});
    form->Command1.RaiseClick();
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_EQ(static_cast<bool>(form->WordApp), c.word) << c.name;
    EXPECT_EQ(static_cast<bool>(form->PowerPointApp), c.powerPoint) << c.name;
    for (bool enabled : startEnabledAtCreation) EXPECT_FALSE(enabled) << c.name;
    EXPECT_FALSE(form->Command1.Enabled()) << c.name;
    EXPECT_FALSE(form->Label2.Visible()) << c.name;
    EXPECT_TRUE(form->Label1.Visible()) << c.name;
    EXPECT_FLOAT_EQ(form->Label1.Width(), 0) << c.name;
    EXPECT_EQ(form->WaitTicks, 0) << c.name;
    EXPECT_TRUE(form->Timer1.Enabled()) << c.name;
    EXPECT_FALSE(forms::Ended()) << c.name;
  }
}

TEST_F(WaitFormTest, NineTicksGrowTheBarAndTheTenthStartsTheRun) {
  auto form = started();
  for_tests::DropFiles(form->Text1, {"/talks/intro.ppt"});
  form->Command1.RaiseClick();
  boxes.prompts.clear();
  for (int tick = 1; tick <= 9; ++tick) {
    form->Timer1_Timer();
    EXPECT_EQ(form->WaitTicks, tick);
    EXPECT_FLOAT_EQ(form->Label1.Width(), 450.0f * static_cast<float>(tick));
    EXPECT_TRUE(form->Timer1.Enabled());
  }
  EXPECT_TRUE(boxes.prompts.empty());
  form->Timer1_Timer();
  EXPECT_EQ(form->WaitTicks, 10);
  EXPECT_FALSE(form->Timer1.Enabled());
  // The run, with neither application there, still fills the bar, reports and ends.
  EXPECT_FLOAT_EQ(form->Label1.Width(), 4500);
  EXPECT_EQ(boxes.prompts.size(), 1u);
  EXPECT_TRUE(forms::Ended());
}

TEST_F(WaitFormTest, ADropDuringTheWaitEnablesStartAndASecondStartGoesOnFromTheBar) {
  auto form = started();
  for_tests::DropFiles(form->Text1, {"/talks/first.ppt"});
  form->Command1.RaiseClick();
  for (int tick = 0; tick < 5; ++tick) form->Timer1_Timer();
  ASSERT_FLOAT_EQ(form->Label1.Width(), 2250);

  for_tests::DropFiles(form->Text1, {"/talks/second.ppt"});
  EXPECT_TRUE(form->Command1.Enabled());
  EXPECT_TRUE(form->Timer1.Enabled()) << "the wait goes on";
  EXPECT_EQ(form->PresentationPath, native("/talks/second.ppt"));

  form->Command1.RaiseClick();
  EXPECT_EQ(form->WaitTicks, 0);
  EXPECT_FLOAT_EQ(form->Label1.Width(), 2250) << "the bar is not reset";
  for (int tick = 0; tick < 9; ++tick) form->Timer1_Timer();
  EXPECT_FLOAT_EQ(form->Label1.Width(), 6300);
  EXPECT_GT(form->Label1.Width(), 4500);
  EXPECT_FALSE(forms::Ended());
  form->Timer1_Timer();
  EXPECT_TRUE(forms::Ended());
  EXPECT_FLOAT_EQ(form->Label1.Width(), 6750);
}

TEST_F(WaitFormTest, ARealRunFromTheDropToTheDocument) {
  std::filesystem::path fixture =
      std::filesystem::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt/two-slides.ppt";
  if (!std::filesystem::exists(fixture)) GTEST_SKIP() << "fixture missing: " << fixture;
  // A folder of this run's own: two test runs on one machine must not share it.
  std::filesystem::path folder;
  std::random_device random;
  for (int attempt = 0; attempt < 100 && folder.empty(); ++attempt) {
    std::filesystem::path candidate =
        std::filesystem::temp_directory_path() / ("plexidune-window-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) folder = candidate;
  }
  ASSERT_FALSE(folder.empty());
  std::filesystem::path presentation = folder / "two slides.ppt";
  std::filesystem::copy_file(fixture, presentation);
  std::filesystem::path document = folder / "two slides.ppt.Plexidune.doc";

  word::registerWord();
  powerpoint::registerPowerPoint();
  auto form = started();
  ASSERT_TRUE(for_tests::DropFiles(form->Text1, {presentation.string()}));
  form->Check1.SetValue(forms::vbChecked);
  boxes.prompts.clear();
  for_tests::Click(form->Command1);
  EXPECT_FALSE(form->Command1.Enabled());
  // The real ten seconds of the wait, then the run, which ends the program.
  ASSERT_TRUE(for_tests::WaitFor([] { return forms::Ended(); }, 60000));
  EXPECT_EQ(form->WaitTicks, 10);
  EXPECT_EQ(boxes.prompts, std::vector<std::u16string>{u"OK,All Done."});
  EXPECT_FLOAT_EQ(form->Label1.Width(), 4500);
  ASSERT_TRUE(std::filesystem::exists(document));
  char magic[8] = {};
  // Closed before the folder goes: Windows removes no open file.
  std::ifstream(document, std::ios::binary).read(magic, 8);
  EXPECT_EQ(std::string(magic, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
      << "a compound file, as Word 97-2003 documents are";
  std::filesystem::remove_all(folder);
}

// The window in three locales: the Chinese it was written with under a Chinese locale and
// under C (the default); English under an English one. About's text, the message boxes'
// caption and the closing message of a converted deck read the same in all three; the
// run's failures are told in the user's language.
struct WindowLanguage {
  const char* locale;
  const char16_t* title;
  const char16_t* hint;
  const char16_t* about;
  const char16_t* start;
  const char16_t* markers;
  const char16_t* advice;
  const char* notRead;  // how the run's closing message begins for a deck it cannot read
};

const WindowLanguage kChinese = {"zh_CN.UTF-8",
                                 u"幻灯片文字提取程序",
                                 u"提示：请将PPT文件拖入下格，按开始，并等待一分钟",
                                 u"关于",
                                 u"开始",
                                 u"转换时加分隔标志",
                                 kAdvice,
                                 "无法读取演示文稿："};
const WindowLanguage kDefault = {"C",
                                 u"幻灯片文字提取程序",
                                 u"提示：请将PPT文件拖入下格，按开始，并等待一分钟",
                                 u"关于",
                                 u"开始",
                                 u"转换时加分隔标志",
                                 kAdvice,
                                 "The presentation could not be read: "};
const WindowLanguage kEnglish = {"en_US.UTF-8",
                                 u"Slide Text Extractor",
                                 u"Drag a PPT file below, press Start, wait",
                                 u"About",
                                 u"Start",
                                 u"Add markers",
                                 u"It is best to close any running WORD and POWERPOINT.",
                                 "The presentation could not be read: "};

// Named by its locale in the tests' names and messages.
void PrintTo(const WindowLanguage& language, std::ostream* out) { *out << language.locale; }

class WindowLanguageTest : public WaitFormTest,
                           public ::testing::WithParamInterface<WindowLanguage> {
 protected:
  void SetUp() override {
    WaitFormTest::SetUp();
    speak(GetParam().locale);
#ifndef _WIN32
    // A locale the system lacks leaves the messages' locale as it was.
    const char* taken = std::setlocale(LC_MESSAGES, nullptr);
    if (std::string(taken ? taken : "") != GetParam().locale) {
      const bool ci = std::getenv("CI") && std::string(std::getenv("CI")) == "true";
      if (ci) FAIL() << "no " << GetParam().locale << " locale";
      GTEST_SKIP() << "no " << GetParam().locale << " locale (localedef -i ... -f UTF-8)";
    }
#endif
  }
  void TearDown() override {
    speak("C");
    powerpoint::endInstance();
    WaitFormTest::TearDown();
  }
  static void speak(const char* locale) {
#ifdef _WIN32
    _putenv_s("LC_ALL", locale);
#else
    ::setenv("LC_ALL", locale, 1);
#endif
    translation::useUserLanguage(PLEXIDUNE_CATALOG_DIR);
  }
};

TEST_P(WindowLanguageTest, TheCaptionsAdviceAndAboutSpeakTheLocalesLanguage) {
  const WindowLanguage& l = GetParam();
  WaitForm form;
  EXPECT_EQ(form.Caption(), l.title);
  EXPECT_EQ(form.Label2.Caption(), l.hint);
  EXPECT_EQ(form.Command2.Caption(), l.about);
  EXPECT_EQ(form.Command1.Caption(), l.start);
  EXPECT_EQ(form.Label3.Caption(), l.markers);
  EXPECT_EQ(form.Label1.Caption(), u"");
  form.RaiseLoad();
  form.Show();
  form.Command2.RaiseClick();
  EXPECT_EQ(boxes.prompts, (std::vector<std::u16string>{l.advice, u"V1.0 by Orvandelmir"}));
  EXPECT_EQ(boxes.captions, (std::vector<std::u16string>{u"Plexidune", u"Plexidune"}));
}

TEST_P(WindowLanguageTest, TheRunClosesWithOkAllDoneOrItsFailureInTheLocalesLanguage) {
  const std::filesystem::path fixture =
      std::filesystem::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt/two-slides.ppt";
  std::filesystem::path folder;
  std::random_device random;
  for (int attempt = 0; attempt < 100 && folder.empty(); ++attempt) {
    const auto candidate =
        std::filesystem::temp_directory_path() / ("plexidune-language-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) folder = candidate;
  }
  ASSERT_FALSE(folder.empty());
  std::filesystem::copy_file(fixture, folder / "talk.ppt");
  word::registerWord();
  powerpoint::registerPowerPoint();
  for (const char* name : {"talk.ppt", "missing.ppt"}) {
    SCOPED_TRACE(name);
    forms::for_tests::ResetEnded();
    powerpoint::endInstance();
    auto form = started();
    ASSERT_TRUE(for_tests::DropFiles(form->Text1, {(folder / name).string()}));
    form->Command1.RaiseClick();
    boxes.prompts.clear();
    for (int tick = 0; tick < 10 && !forms::Ended(); ++tick) form->Timer1_Timer();
    ASSERT_TRUE(forms::Ended());
    ASSERT_EQ(boxes.prompts.size(), 1u);
    const std::string message = automation::utf8(boxes.prompts[0]);
    if (std::string(name) == "talk.ppt")
      EXPECT_EQ(message, "OK,All Done.");
    else
      EXPECT_EQ(message.rfind(GetParam().notRead, 0), 0u) << message;
  }
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Locales, WindowLanguageTest,
                         ::testing::Values(kChinese, kDefault, kEnglish),
                         [](const ::testing::TestParamInfo<WindowLanguage>& info) {
                           std::string name = info.param.locale;
                           return name.substr(0, name.find('.'));
                         });

#ifndef _WIN32
// Enter presses the focused command button, as on Windows; Space still does.
TEST_F(WaitFormTest, EnterAndSpacePressTheFocusedButton) {
  const struct {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {
      {"Enter", Qt::Key_Return, Qt::NoModifier},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
      {"Space", Qt::Key_Space, Qt::NoModifier},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.what);
    auto form = started();
    form->Command2.SetFocus();
    boxes.prompts.clear();
    QTest::keyClick(forms::WidgetOf(form->Command2), k.key, k.modifiers);
    EXPECT_EQ(boxes.prompts, std::vector<std::u16string>{u"V1.0 by Orvandelmir"});

    for_tests::DropFiles(form->Text1, {"/talks/intro.ppt"});
    ASSERT_EQ(form->ActiveControl(), &form->Command1);
    QTest::keyClick(forms::WidgetOf(form->Command1), k.key, k.modifiers);
    EXPECT_FALSE(form->Command1.Enabled()) << "Start was pressed";
    EXPECT_TRUE(form->Timer1.Enabled());
  }
}

// Started where there is no display, the program says so in one line and ends with status 1.
TEST(WindowProgram, WithoutADisplayItSaysSoInOneLine) {
  const std::string program = PLEXIDUNE_WINDOW_PROGRAM;
  for (const char* display : {"", "DISPLAY=:97 "}) {
    SCOPED_TRACE(display);
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                std::string(display) + "'" + program + "' 2>&1 </dev/null";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << output;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find("no display"), std::string::npos) << output;
  }
}

// Runs with the real applications on real files, the wait's ticks given by hand.
class RealRunTest : public WaitFormTest {
 protected:
  void SetUp() override {
    WaitFormTest::SetUp();
    powerpoint::endInstance();
    word::registerWord();
    powerpoint::registerPowerPoint();
    std::string pattern = (std::filesystem::temp_directory_path() / "wait-form-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    powerpoint::endInstance();
    WaitFormTest::TearDown();
  }
  std::filesystem::path presentation(const std::string& name) {
    std::filesystem::path to = folder / name;
    std::filesystem::copy_file(kFixture, to);
    return to;
  }
  static void wait(WaitForm& form, int ticks) {
    for (int i = 0; i < ticks && !forms::Ended(); ++i) form.Timer1_Timer();
  }
  std::vector<std::string> documents() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      if (e.path().extension() == ".doc") names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  const std::filesystem::path kFixture =
      std::filesystem::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt/two-slides.ppt";
  std::filesystem::path folder;
};

// A second drop during the wait, without a second Start: the path box and PresentationPath
// show the new file, but the run walks the one opened at Start, and names the document
// after it; the new file's own document is left alone.
TEST_F(RealRunTest, ADropDuringTheWaitDoesNotRenameTheDocument) {
  const auto first = presentation("first.ppt");
  const auto second = presentation("second.ppt");
  std::ofstream(folder / "second.ppt.Plexidune.doc") << "second's own document";
  auto form = started();
  for_tests::DropFiles(form->Text1, {first.string()});
  form->Command1.RaiseClick();
  wait(*form, 4);
  for_tests::DropFiles(form->Text1, {second.string()});
  EXPECT_EQ(form->Text1.Text(), automation::utf16(second.string()));
  EXPECT_EQ(form->PresentationPath, automation::utf16(second.string()));
  boxes.prompts.clear();
  wait(*form, 6);
  ASSERT_TRUE(forms::Ended());
  EXPECT_EQ(boxes.prompts, std::vector<std::u16string>{u"OK,All Done."});
  EXPECT_EQ(documents(),
            (std::vector<std::string>{"first.ppt.Plexidune.doc", "second.ppt.Plexidune.doc"}));
  EXPECT_EQ(contentsOf(folder / "second.ppt.Plexidune.doc"), "second's own document");
  EXPECT_EQ(form->OutputPath, automation::utf16(first.string()) + u".Plexidune.doc");
}

// A second Start whose Open fails while the first presentation stays open: the run walks
// the first, the document is named after it, and the message says the second was not read.
TEST_F(RealRunTest, ASecondStartWhoseOpenFailsKeepsTheFirstPresentationsName) {
  const auto first = presentation("first.ppt");
  const auto second = folder / "second.ppt";  // never made
  auto form = started();
  for_tests::DropFiles(form->Text1, {first.string()});
  form->Command1.RaiseClick();
  wait(*form, 3);
  for_tests::DropFiles(form->Text1, {second.string()});
  form->Command1.RaiseClick();
  boxes.prompts.clear();
  wait(*form, 10);
  ASSERT_TRUE(forms::Ended());
  EXPECT_EQ(documents(), std::vector<std::string>{"first.ppt.Plexidune.doc"});
  ASSERT_EQ(boxes.prompts.size(), 1u);
  const std::string message = automation::utf8(boxes.prompts[0]);
  EXPECT_NE(message.find("could not be read"), std::string::npos) << message;
  EXPECT_NE(message.find(second.string()), std::string::npos) << message;
  EXPECT_NE(message.find(first.string() + ".Plexidune.doc"), std::string::npos) << message;
}

// A presentation that cannot be read: no document, and an earlier one of that name stays.
TEST_F(RealRunTest, AnUnreadPresentationLeavesAnEarlierDocumentAlone) {
  const auto missing = folder / "missing.ppt";
  std::ofstream(folder / "missing.ppt.Plexidune.doc") << "converted earlier";
  auto form = started();
  for_tests::DropFiles(form->Text1, {missing.string()});
  form->Command1.RaiseClick();
  boxes.prompts.clear();
  wait(*form, 10);
  ASSERT_TRUE(forms::Ended());
  EXPECT_EQ(form->Label1.Width(), 4500) << "the rest of the run still happens";
  EXPECT_EQ(contentsOf(folder / "missing.ppt.Plexidune.doc"), "converted earlier");
  ASSERT_EQ(boxes.prompts.size(), 1u);
  const std::string message = automation::utf8(boxes.prompts[0]);
  EXPECT_NE(message.find("could not be read"), std::string::npos) << message;
  EXPECT_NE(message.find("No document was written."), std::string::npos) << message;
}

// A file manager names a file by its bytes, percent-encoded; a GBK name is no UTF-8, and the
// drop, the Open and the save keep it byte for byte.
TEST_F(RealRunTest, AFileNamedInGbkIsDroppedOpenedAndSavedUnderItsOwnName) {
  const std::string name = "\xBB\xE1\xD2\xE9.ppt";  // 会议 in GBK
  const auto ppt = presentation(name);
  QMimeData drop;
  drop.setData("text/uri-list",
               "file://" + QByteArray::fromStdString(ppt.string()).toPercentEncoding("/") + "\r\n");
  auto form = started();
  ASSERT_TRUE(for_tests::Drop(form->Text1, drop));
  EXPECT_EQ(automation::pathBytes(form->PresentationPath), ppt.string());
  form->Command1.RaiseClick();
  boxes.prompts.clear();
  wait(*form, 10);
  EXPECT_EQ(boxes.prompts, std::vector<std::u16string>{u"OK,All Done."});
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / (name + ".Plexidune.doc")));
}

#endif  // !_WIN32

}  // namespace
