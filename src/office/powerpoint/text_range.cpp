// The TextRange object's members.
#include "office/powerpoint/text_range.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "office/powerpoint/answers.h"
#include "office/powerpoint/powerpoint_errors.h"
#include "office/powerpoint/selecting.h"
#include "platform/automation/recycled_objects.h"
#include "platform/clipboard/clipboard.h"

namespace plexidune::powerpoint {

using namespace automation;
using namespace std::literals;

namespace {

ObjectRef textRangeObject(TextAddress text) {
  return automation::makeObject<TextRange>(std::move(text));
}

std::optional<std::int32_t> optionalNumber(const Arguments& args, std::size_t position,
                                           std::u16string_view name) {
  const auto* given = findArgument(args, position, name);
  if (!given || given->value().isEmpty()) return std::nullopt;
  return given->value().toInt32();
}

}  // namespace

// Words(Start, Length), Paragraphs(...) and Characters(...): without arguments the whole
// range; with a Start only, that one unit; a Start past the last unit gives an empty range at
// the end. -1 stands for an argument left out, as in PowerPoint's own defaults.
Variant TextRange::subRange(Arguments& args, std::vector<TextSpan> (*unitsOf)(std::u16string_view),
                            std::u16string_view where) const {
  checkArguments(args, 2, {u"Start", u"Length"});
  auto start = optionalNumber(args, 0, u"Start"sv);
  auto length = optionalNumber(args, 1, u"Length"sv);
  if (start == -1) start.reset();
  if (length == -1 && start) length = std::numeric_limits<std::int32_t>::max();
  if (length == -1) length.reset();
  if ((start && *start < 1) || (length && *length < 0)) throw valueOutOfRange();

  const TextAddress& whole = address_;
  if (!start) return textRangeObject(whole);
  const std::u16string text = whole.text(where);
  const auto units = unitsOf(text);
  const std::size_t first = static_cast<std::size_t>(*start - 1);
  if (first >= units.size())
    return textRangeObject(TextAddress{whole.shape, whole.start + text.size(), 0});
  const std::size_t wanted = length ? static_cast<std::size_t>(*length) : 1;
  const std::size_t last = std::min(units.size(), first + wanted);
  const std::size_t begin = units[first].start;
  const std::size_t end = wanted == 0 ? begin : units[last - 1].start + units[last - 1].length;
  return textRangeObject(TextAddress{whole.shape, whole.start + begin, end - begin});
}

const MemberTable<TextRange>& TextRange::members() {
  static const auto table = [] {
    MemberTable<TextRange> t;
    t.get(u"Text"sv,
          [](TextRange& r, Arguments& args) -> Variant {
            checkArguments(args, 0);
            return r.address_.text(u"TextRange.Text"sv);
          })
        .put(u"Text"sv,
             [](TextRange& r, Arguments& args, const Variant& value) {
               checkArguments(args, 0);
               r.address_.replace(value.toString(), u"TextRange.Text"sv);
             })
        .defaultMember(u"Text"sv)
        .get(u"Length"sv,
             [](TextRange& r, Arguments& args) -> Variant {
               checkArguments(args, 0);
               return count(r.address_.text(u"TextRange.Length"sv).size());
             })
        .get(u"Start"sv,
             [](TextRange& r, Arguments& args) -> Variant {
               checkArguments(args, 0);
               r.address_.text(u"TextRange.Start"sv);
               return count(r.address_.start + 1);
             })
        .get(u"Count"sv,
             [](TextRange& r, Arguments& args) -> Variant {
               checkArguments(args, 0);
               r.address_.text(u"TextRange.Count"sv);
               return std::int32_t{1};
             })
        .get(u"Words"sv,
             [](TextRange& r, Arguments& args) {
               return r.subRange(args, wordsOf, u"TextRange.Words"sv);
             })
        .get(u"Paragraphs"sv,
             [](TextRange& r, Arguments& args) {
               return r.subRange(args, paragraphsOf, u"TextRange.Paragraphs"sv);
             })
        .get(u"Characters"sv,
             [](TextRange& r, Arguments& args) {
               return r.subRange(args, charactersOf, u"TextRange.Characters"sv);
             })
        .method(u"Select"sv,
                [](TextRange& r, Arguments& args) -> Variant {
                  checkArguments(args, 0);
                  const std::u16string text = r.address_.text(u"TextRange.Select"sv);
                  selectText(TextAddress{r.address_.shape, r.address_.start, text.size()},
                             u"TextRange.Select");
                  return {};
                })
        .method(u"Copy"sv, [](TextRange& r, Arguments& args) -> Variant {
          checkArguments(args, 0);
          clipboard::setContent(r.address_.text(u"TextRange.Copy"sv));
          return {};
        });
    return t;
  }();
  return table;
}

}  // namespace plexidune::powerpoint
