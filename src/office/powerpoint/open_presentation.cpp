// Taking a presentation model in, and the names PowerPoint derives from its path.
#include "office/powerpoint/open_presentation.h"

#include "office/powerpoint/powerpoint_errors.h"

namespace plexidune::powerpoint {

namespace ppt = formats::ppt;

namespace {

// What PowerPoint puts on a notes page it makes for a slide that has none: the slide's
// image and an empty body to type notes into. The ids are the first a new drawing hands out.
std::vector<ppt::Shape> madeNotesPage() {
  ppt::Shape image;
  image.shapeId = 2;
  image.kind = ppt::ShapeKind::Placeholder;
  image.placeholder = ppt::PlaceholderType::NotesSlideImage;
  image.hasTextFrame = false;
  ppt::Shape body;
  body.shapeId = 3;
  body.kind = ppt::ShapeKind::Placeholder;
  body.placeholder = ppt::PlaceholderType::NotesBody;
  body.hasTextFrame = true;
  return {image, body};
}

#ifdef _WIN32
std::size_t lastSeparator(const std::u16string& path) { return path.find_last_of(u"\\/"); }
#else
std::size_t lastSeparator(const std::u16string& path) { return path.find_last_of(u'/'); }
#endif

}  // namespace

std::u16string OpenPresentation::name() const {
  auto cut = lastSeparator(fullName);
  return cut == std::u16string::npos ? fullName : fullName.substr(cut + 1);
}

std::u16string OpenPresentation::path() const {
  auto cut = lastSeparator(fullName);
  if (cut == std::u16string::npos) return {};
  // Without the final separator (a drive's root is "C:"), except for the root folder itself.
  return cut == 0 ? fullName.substr(0, 1) : fullName.substr(0, cut);
}

const std::vector<ppt::Slide>& OpenPresentation::slides(std::u16string_view where) const {
  if (!open) throw invalidRequest(where, u"The presentation holding this object has been closed.");
  return model.slides;
}

std::shared_ptr<OpenPresentation> makeOpenPresentation(ppt::Presentation model,
                                                       std::u16string fullName) {
  for (auto& slide : model.slides) {
    if (!slide.hasNotes && slide.notesShapes.empty()) slide.notesShapes = madeNotesPage();
  }
  auto presentation = std::make_shared<OpenPresentation>();
  presentation->model = std::move(model);
  presentation->fullName = std::move(fullName);
  return presentation;
}

}  // namespace plexidune::powerpoint
