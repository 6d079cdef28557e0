// Writes a generated presentation of N slides for the converter's benchmarks: each slide a
// title and a body of a few paragraphs, each with a notes page, so that the work grows with
// N alone. Built by bench/convert_vs_poi.sh from the tests' record builders.
//   make_deck N OUT.ppt
// With --text, a deck that is mostly text, of about MB megabytes: ten slides a megabyte, each
// a title, a long body and long notes of sentences in paragraphs of one to three, stored a
// byte a character as PowerPoint stores Western text.
//   make_deck --text MB OUT.ppt
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ppt/presentation_builder.h"

using namespace plexidune::formats::ppt::testing;

namespace {

ByteVector textBox(std::uint32_t id, const std::u16string& text) {
  return shape({fsp(202, id, 0xA00), clientTextbox({textHeader(), textChars(text)})});
}

std::u16string u16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

ByteVector byteTextBox(std::uint32_t id, const std::string& text) {
  return shape({fsp(202, id, 0xA00), clientTextbox({textHeader(), textBytes(text)})});
}

// About `size` characters of sentences, a paragraph ending after every one to three of them.
std::string sentences(std::size_t size, unsigned seed) {
  static const char* const words[] = {
      "the",   "deck",  "of",    "text", "holds", "many",      "long", "and", "some", "short",
      "words", "slide", "notes", "in",   "each",  "paragraph", "with", "a",   "few",  "more"};
  std::string out;
  out.reserve(size + 80);
  unsigned k = seed;
  while (out.size() < size) {
    const unsigned count = 6 + k % 11;
    for (unsigned w = 0; w < count; ++w) {
      std::string word = words[(k * 7 + w * 13) % 20];
      if (w == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
      out += word;
      out += w + 1 < count ? ' ' : '.';
    }
    out += (k % 3 == 0) ? '\r' : ' ';
    ++k;
  }
  out.resize(size);
  return out;
}

int textDeck(long megabytes, const char* path) {
  const long n = 10 * megabytes;
  DocumentStream s;
  std::vector<ByteVector> slideList, notesList;
  for (long i = 0; i < n; ++i) {
    slideList.push_back(
        slidePersist(static_cast<std::uint32_t>(10 + 2 * i), static_cast<std::uint32_t>(256 + i)));
    notesList.push_back(slidePersist(static_cast<std::uint32_t>(11 + 2 * i),
                                     static_cast<std::uint32_t>(0x10000 + i)));
  }
  s.put(1, containerOf(0x03E8, {documentAtom(1), containerOf(0x0FF0, slideList, 0),
                                containerOf(0x0FF0, notesList, 2)}));
  for (long i = 0; i < n; ++i) {
    const auto seed = static_cast<unsigned>(i);
    s.put(static_cast<std::uint32_t>(10 + 2 * i),
          slideContainer(static_cast<std::uint32_t>(0x10000 + i),
                         drawing({byteTextBox(2, "Slide " + std::to_string(i + 1)),
                                  byteTextBox(3, sentences(80000, seed))})));
    s.put(static_cast<std::uint32_t>(11 + 2 * i),
          notesContainer(static_cast<std::uint32_t>(256 + i),
                         drawing({byteTextBox(2, sentences(24000, seed + 1))})));
  }
  s.saveEdit(1);
  const ByteVector file = compoundFile(s.bytes, currentUser(s.lastEdit));
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--text") {
    const long megabytes = std::strtol(argv[2], nullptr, 10);
    if (megabytes < 1 || megabytes > 1000) return 2;
    return textDeck(megabytes, argv[3]);
  }
  if (argc != 3) {
    std::fputs("usage: make_deck N OUT.ppt | make_deck --text MB OUT.ppt\n", stderr);
    return 2;
  }
  const long n = std::strtol(argv[1], nullptr, 10);
  if (n < 1 || n > 100000) return 2;
  DocumentStream s;
  std::vector<ByteVector> slideList, notesList;
  for (long i = 0; i < n; ++i) {
    slideList.push_back(
        slidePersist(static_cast<std::uint32_t>(10 + 2 * i), static_cast<std::uint32_t>(256 + i)));
    notesList.push_back(slidePersist(static_cast<std::uint32_t>(11 + 2 * i),
                                     static_cast<std::uint32_t>(0x10000 + i)));
  }
  s.put(1, containerOf(0x03E8, {documentAtom(1), containerOf(0x0FF0, slideList, 0),
                                containerOf(0x0FF0, notesList, 2)}));
  for (long i = 0; i < n; ++i) {
    const std::string k = std::to_string(i + 1);
    const auto slideId = static_cast<std::uint32_t>(256 + i);
    s.put(static_cast<std::uint32_t>(10 + 2 * i),
          slideContainer(static_cast<std::uint32_t>(0x10000 + i),
                         drawing({textBox(2, u16("Slide " + k + " of the generated deck")),
                                  textBox(3, u16("First point of slide " + k +
                                                 "\rSecond point, a little longer than the "
                                                 "first\rThird point\rFourth point"))})));
    s.put(static_cast<std::uint32_t>(11 + 2 * i),
          notesContainer(slideId, drawing({textBox(2, u16("Notes of slide " + k))})));
  }
  s.saveEdit(1);
  const ByteVector file = compoundFile(s.bytes, currentUser(s.lastEdit));
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return out ? 0 : 1;
}
