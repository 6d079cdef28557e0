// Writes XML (and HTML) into a string: elements, attributes and text, every character
// escaped as the markup needs it. The formats that store markup build their parts with it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace plexidune::formats {

using Attribute = std::pair<std::string_view, std::string_view>;

// Appends `text` to `out` as character data (or, with `inAttribute`, as an attribute value
// in double quotes): & < > (and ") escaped; the control characters markup cannot hold
// become spaces, the two non-characters it cannot hold and unpaired surrogates U+FFFD.
void appendEscaped(std::string& out, std::u16string_view text, bool inAttribute = false);
void appendEscaped(std::string& out, std::string_view utf8, bool inAttribute = false);

class XmlWriter {
 public:
  // Starts the text with the XML declaration (standalone="yes" when asked).
  void declaration(bool standalone = true);

  XmlWriter& start(std::string_view name, std::initializer_list<Attribute> attributes = {});
  XmlWriter& empty(std::string_view name, std::initializer_list<Attribute> attributes = {});
  XmlWriter& end(std::string_view name);
  XmlWriter& text(std::u16string_view text);
  XmlWriter& text(std::string_view utf8);
  // Markup the caller has made itself, written as it is.
  XmlWriter& raw(std::string_view markup);

  std::string& str() { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void tag(std::string_view name, std::initializer_list<Attribute> attributes);
  std::string out_;
};

}  // namespace plexidune::formats
