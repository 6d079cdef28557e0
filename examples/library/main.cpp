// An outside program built on libplexidune: prints a presentation's slides (their texts,
// tables and notes) and writes its Word document where it is told.
//
//   plexidune-example [--memory] DECK DOCUMENT
//
// With --memory the deck is read into memory first and opened from there.
#include <plexidune/plexidune.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  bool memory = argc > 1 && std::string(argv[1]) == "--memory";
  if (argc != (memory ? 4 : 3)) {
    std::cerr << "usage: plexidune-example [--memory] DECK DOCUMENT\n";
    return 2;
  }
  const std::string deckPath = argv[memory ? 2 : 1];
  const std::string documentPath = argv[memory ? 3 : 2];

  plexidune::Opened opened;
  if (memory) {
    std::ifstream in(deckPath, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    opened = plexidune::Deck::fromBytes(bytes, deckPath);
  } else {
    opened = plexidune::Deck::open(deckPath);
  }
  if (!opened) {
    std::cerr << opened.reason << '\n';
    return 1;
  }
  const plexidune::Deck& deck = *opened.deck;
  std::cout << "libplexidune " << plexidune::version() << '\n';
  for (const plexidune::Slide& slide : deck.slides()) {
    std::cout << "slide " << slide.number << '\n';
    for (const std::string& text : slide.texts) std::cout << "  text: " << text << '\n';
    for (const plexidune::Table& table : slide.tables)
      for (int row = 0; row < table.rows; ++row)
        for (int column = 0; column < table.columns; ++column)
          std::cout << "  cell " << row + 1 << "," << column + 1 << ": " << table.cell(row, column)
                    << '\n';
    if (!slide.notes.empty()) std::cout << "  notes: " << slide.notes << '\n';
  }

  plexidune::ConvertOptions options;
  options.format = plexidune::Format::Doc;
  options.document = documentPath;
  const plexidune::Conversion done = deck.convert(options);
  if (!done) {
    std::cerr << done.reason << '\n';
    return 1;
  }
  std::cout << done.message << ": " << done.slides << " slides, " << done.bytes << " bytes in "
            << done.document << '\n';
  return 0;
}
