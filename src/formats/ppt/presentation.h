// The presentation model: what the presentation program needs to know of a .ppt file,
// slide by slide, shape by shape, in the order PowerPoint's Shapes collection yields them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/common/boxed.h"

namespace plexidune::formats::ppt {

enum class ShapeKind : std::uint8_t {
  Placeholder,  // a placeholder of the slide's layout or the notes page (see placeholder)
  TextBox,
  AutoShape,  // any other autoshape: rectangles, ellipses, callouts, ...
  Picture,
  Line,  // lines and connectors
  Group,
  Table,
  OleObject,  // embedded objects, charts included
  Other,
};

// The placeholder's role, as PowerPoint's PlaceholderEnum numbers it.
enum class PlaceholderType : std::uint8_t {
  None = 0x00,
  MasterTitle = 0x01,
  MasterBody = 0x02,
  MasterCenterTitle = 0x03,
  MasterSubTitle = 0x04,
  MasterNotesSlideImage = 0x05,
  MasterNotesBody = 0x06,
  MasterDate = 0x07,
  MasterSlideNumber = 0x08,
  MasterFooter = 0x09,
  MasterHeader = 0x0A,
  NotesSlideImage = 0x0B,
  NotesBody = 0x0C,
  Title = 0x0D,
  Body = 0x0E,
  CenterTitle = 0x0F,
  SubTitle = 0x10,
  VerticalTitle = 0x11,
  VerticalBody = 0x12,
  Object = 0x13,
  Graph = 0x14,
  Table = 0x15,
  ClipArt = 0x16,
  OrganizationChart = 0x17,
  MediaClip = 0x18,
  Picture = 0x1A,
  VerticalObject = 0x19,
};

// A table cell anchored at its top-left grid position; positions covered by a
// merged cell's span hold no cell of their own.
struct TableCell {
  int row = 0;
  int column = 0;
  int rowSpan = 1;
  int columnSpan = 1;
  std::u16string text;  // paragraphs separated by '\r', soft breaks as '\v'
};

struct Table {
  int rows = 0;
  int columns = 0;
  std::vector<TableCell> cells;  // in reading order: row by row, left to right
  // Each column's width on the slide, in master units (1/576 inch); empty when the
  // table's cells gave no positions.
  std::vector<std::int32_t> columnWidths = {};
};

struct Shape {
  std::uint32_t shapeId = 0;  // the drawing's shape id, for messages and tracing
  ShapeKind kind = ShapeKind::Other;
  std::optional<PlaceholderType> placeholder;  // set when kind == Placeholder
  bool hasTextFrame = false;
  // The text as a TextRange gives it: paragraphs separated by '\r', soft line
  // breaks as '\v', fields already shown as PowerPoint shows them.
  std::u16string text;
  // Set when kind == Table; kept apart, as few shapes are tables.
  Boxed<Table> table;
  // A group's shapes and groups, in drawing order (back to front); the group itself has
  // no text. Empty for any other kind.
  std::vector<Shape> members = {};
};

// What the footer places of a slide show, from the slide's header and footer settings.
// (The flags sit together, as in Slide: a deck holds one of these for every slide.)
struct SlideFooters {
  std::u16string date;  // as shown: the fixed text, or today's date in the chosen format
  std::u16string footer;
  bool dateVisible = false;
  bool footerVisible = false;
  bool slideNumberVisible = false;
};

// A comment on a slide, as PowerPoint 2002 and later keep them.
struct Comment {
  std::u16string author;
  std::u16string authorInitials;
  std::u16string text;
};

// The flags sit together after the rest, where they pad out one word between them rather
// than one each: a deck holds one of these for every slide.
struct Slide {
  std::vector<Shape> shapes;       // back to front
  std::vector<Shape> notesShapes;  // the notes page's shapes, back to front
  // The shapes of the slide's master, their fields shown as on this slide; whether the
  // slide shows them behind its own is displaysMasterShapes.
  std::vector<Shape> masterShapes = {};
  SlideFooters footers = {};
  std::vector<Comment> comments = {};
  bool hidden = false;
  bool hasNotes = false;  // false: PowerPoint makes a notes page on demand
  bool displaysMasterShapes = true;
};

struct Presentation {
  std::vector<Slide> slides;  // in presentation order
};

}  // namespace plexidune::formats::ppt
