// The converter on presentations whose numbers sit at the limits of their types: a table
// whose cells are anchored at the ends of the 32-bit range is converted with every row and
// every cell, as one near the origin is.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "converter_run.h"
#include "ppt/presentation_builder.h"
#include "support/corpus.h"

namespace plexidune::testing {
namespace {

namespace ppt = formats::ppt::testing;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct Grid {
  const char* name;
  std::array<std::int32_t, 3> columnLines, rowLines;
};

const Grid kGrids[] = {
    {"origin", {0, 100, 200}, {0, 100, 200}},
    {"lowest", {0, 100, 200}, {kMin, kMin + 100, kMin + 200}},
    {"highest", {kMax - 200, kMax - 100, kMax}, {kMax - 200, kMax - 100, kMax}},
    {"whole", {kMin, 0, kMax}, {kMin, 0, kMax}},
};

// The word in the cell at `row`, `column` of the grid's table: unique in the document.
std::string cellWord(const Grid& grid, int row, int column) {
  return std::string(grid.name) + "r" + std::to_string(row) + "c" + std::to_string(column);
}

// A 2-by-2 table (a group carrying the table property, its cells positioned text shapes).
ppt::ByteVector table(const Grid& grid, std::uint32_t firstId) {
  std::vector<ppt::ByteVector> members{
      ppt::shape({ppt::fsp(0, firstId, 0x201), ppt::fopt({{0x03A0, 1}})})};
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column) {
      const std::string word = cellWord(grid, row, column);
      members.push_back(
          ppt::shape({ppt::fsp(1, ++firstId, 0xA02),
                      ppt::childAnchor(grid.columnLines[column], grid.rowLines[row],
                                       grid.columnLines[column + 1], grid.rowLines[row + 1]),
                      ppt::clientTextbox({ppt::textHeader(), ppt::textBytes(word)})}));
    }
  return ppt::groupOf(members);
}

// One slide for each grid, saved in one edit.
ppt::ByteVector presentation() {
  ppt::DocumentStream stream;
  std::vector<ppt::ByteVector> list;
  for (std::uint32_t i = 0; i < std::size(kGrids); ++i)
    list.push_back(ppt::slidePersist(10 + i, 256 + i));
  stream.put(1,
             ppt::containerOf(0x03E8, {ppt::documentAtom(1), ppt::containerOf(0x0FF0, list, 0)}));
  for (std::uint32_t i = 0; i < std::size(kGrids); ++i)
    stream.put(10 + i, ppt::slideContainer(0, ppt::drawing({table(kGrids[i], 1000 * (i + 1))})));
  stream.saveEdit(1);
  return ppt::compoundFile(stream.bytes, ppt::currentUser(stream.lastEdit));
}

TEST_F(ConverterTest, TablesAnchoredAtTheIntegerLimitsKeepEveryCell) {
  if (!have("catdoc"))
    PLEXIDUNE_MISSING("catdoc is not installed (scripts/deps.sh test installs it)");
  const fs::path ppt = dir_ / "limits.ppt";
  const ppt::ByteVector bytes = presentation();
  std::ofstream(ppt, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  const Outcome o = run(std::string(PLEXIDUNE_CONVERTER) + " " + quote(ppt));
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("OK,All Done."), std::string::npos) << o.out;
  const Outcome text = run("catdoc -d utf-8 " + quote(dir_ / "limits.ppt.Plexidune.doc"));
  ASSERT_EQ(text.status, 0) << text.err;
  for (const Grid& grid : kGrids)
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 2; ++column)
        EXPECT_EQ(occurrences(text.out, cellWord(grid, row, column)), 1)
            << cellWord(grid, row, column) << " in:\n"
            << text.out;
}

}  // namespace
}  // namespace plexidune::testing
