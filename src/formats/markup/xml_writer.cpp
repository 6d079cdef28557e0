// Escaping by character: the text is walked once, character by character.
#include "formats/markup/xml_writer.h"

#include "formats/common/utf8.h"

namespace plexidune::formats {
namespace {

void appendCharacter(std::string& out, char32_t c, bool inAttribute) {
  switch (c) {
    case U'&':
      out += "&amp;";
      return;
    case U'<':
      out += "&lt;";
      return;
    case U'>':
      out += "&gt;";
      return;
    case U'"':
      if (inAttribute) {
        out += "&quot;";
        return;
      }
      break;
    case U'\t':
    case U'\n':
      // Kept in text; an attribute's reader would turn them into spaces, so they go as
      // references.
      if (inAttribute) {
        out += c == U'\t' ? "&#9;" : "&#10;";
        return;
      }
      break;
    default:
      break;
  }
  if (c < 0x20 && c != U'\t' && c != U'\n')
    c = U' ';
  else if (c == 0xFFFE || c == 0xFFFF)
    c = 0xFFFD;
  appendUtf8(out, c);
}

}  // namespace

void appendEscaped(std::string& out, std::u16string_view text, bool inAttribute) {
  forEachCharacter(text, [&](char32_t c) { appendCharacter(out, c, inAttribute); });
}

void appendEscaped(std::string& out, std::string_view utf8, bool inAttribute) {
  // The caller's own UTF-8 (names, numbers): only the markup's characters need escaping.
  for (char c : utf8) {
    if (c == '&' || c == '<' || c == '>' || (inAttribute && c == '"'))
      appendCharacter(out, static_cast<unsigned char>(c), inAttribute);
    else
      out += c;
  }
}

void XmlWriter::declaration(bool standalone) {
  out_ += standalone ? "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
}

void XmlWriter::tag(std::string_view name, std::initializer_list<Attribute> attributes) {
  out_ += '<';
  out_ += name;
  for (const auto& [attribute, value] : attributes) {
    out_ += ' ';
    out_ += attribute;
    out_ += "=\"";
    appendEscaped(out_, value, true);
    out_ += '"';
  }
}

XmlWriter& XmlWriter::start(std::string_view name, std::initializer_list<Attribute> attributes) {
  tag(name, attributes);
  out_ += '>';
  return *this;
}

XmlWriter& XmlWriter::empty(std::string_view name, std::initializer_list<Attribute> attributes) {
  tag(name, attributes);
  out_ += "/>";
  return *this;
}

XmlWriter& XmlWriter::end(std::string_view name) {
  out_ += "</";
  out_ += name;
  out_ += '>';
  return *this;
}

XmlWriter& XmlWriter::text(std::u16string_view text) {
  appendEscaped(out_, text);
  return *this;
}

XmlWriter& XmlWriter::text(std::string_view utf8) {
  appendEscaped(out_, utf8);
  return *this;
}

XmlWriter& XmlWriter::raw(std::string_view markup) {
  out_ += markup;
  return *this;
}

}  // namespace plexidune::formats
