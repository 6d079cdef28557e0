// Writes a generated presentation of N slides for the converter's benchmarks: each slide a
// title and a body of a few paragraphs, each with a notes page, so that the work grows with
// N alone. Built by bench/converter_races.sh from the tests' record builders.
//   make_deck N OUT.ppt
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make_deck N OUT.ppt\n", stderr);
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
