// What the PowerPoint tests share: a fresh application for each test, failures caught as a
// late-bound client sees them, and small presentation models built by hand.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/ppt/presentation.h"
#include "office/powerpoint/application.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/create_object.h"
#include "platform/automation/member_path.h"
#include "platform/automation/text.h"
#include "platform/automation/tracing.h"
#include "platform/clipboard/clipboard.h"

namespace powerpoint_test {

using namespace plexidune::automation;
namespace ppt = plexidune::formats::ppt;

struct Failure {
  std::int32_t number = 0;  // 0: the call succeeded
  std::u16string description;
};

template <typename Call>
Failure failureOf(Call&& call) {
  try {
    call();
  } catch (const AutomationError& e) {
    return {e.number(), e.description()};
  }
  return {};
}

// Each test meets the application as a freshly started program does.
class PowerPointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plexidune::powerpoint::registerPowerPoint();
    plexidune::powerpoint::endInstance();
    plexidune::clipboard::setContent({});
    app = CreateObject(u"Powerpoint.Application");
  }
  void TearDown() override { plexidune::powerpoint::endInstance(); }

  ObjectRef app;
};

inline ppt::Shape shape(ppt::ShapeKind kind, std::u16string text = {}, bool hasTextFrame = true) {
  static std::uint32_t nextId = 2;
  ppt::Shape s;
  s.shapeId = nextId++;
  s.kind = kind;
  s.hasTextFrame = hasTextFrame;
  s.text = std::move(text);
  return s;
}

inline ppt::Shape placeholder(ppt::PlaceholderType type, std::u16string text,
                              bool hasTextFrame = true) {
  ppt::Shape s = shape(ppt::ShapeKind::Placeholder, std::move(text), hasTextFrame);
  s.placeholder = type;
  return s;
}

inline ppt::Shape without(ppt::ShapeKind kind) { return shape(kind, {}, false); }

// A 2x2 table whose first row is one merged cell.
inline ppt::Shape table() {
  ppt::Shape s = without(ppt::ShapeKind::Table);
  s.table =
      ppt::Table{2, 2, {{0, 0, 1, 2, u"Merged\rheader"}, {1, 0, 1, 1, u"a"}, {1, 1, 1, 1, u""}}};
  return s;
}

// Slide 1: a title, a text box, a picture, the table, a group and a line, with a notes page.
// Slide 2: a title and no notes page. Slide 3: an empty rectangle.
inline ppt::Presentation sampleModel() {
  ppt::Presentation p;
  ppt::Slide first;
  first.shapes = {placeholder(ppt::PlaceholderType::Title, u"Quarterly report"),
                  shape(ppt::ShapeKind::TextBox, u"Hello world\rSecond line\vsoft"),
                  without(ppt::ShapeKind::Picture),
                  table(),
                  without(ppt::ShapeKind::Group),
                  without(ppt::ShapeKind::Line)};
  first.hasNotes = true;
  first.notesShapes = {placeholder(ppt::PlaceholderType::NotesSlideImage, {}, false),
                       placeholder(ppt::PlaceholderType::NotesBody, u"Speaker notes")};
  ppt::Slide second;
  second.shapes = {placeholder(ppt::PlaceholderType::Title, u"Second slide")};
  ppt::Slide third;
  third.shapes = {shape(ppt::ShapeKind::AutoShape)};
  p.slides = {first, second, third};
  return p;
}

}  // namespace powerpoint_test
