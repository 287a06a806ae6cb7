#include "common/PackedGrid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace koval {
namespace {

int32_t IntAt(const std::string& bytes, size_t at) {
  int32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

std::string Ints(std::initializer_list<int32_t> values) {
  std::string out;
  for (int32_t v : values) out.append(reinterpret_cast<const char*>(&v), 4);
  return out;
}

TEST(PackedGrid, LayoutOfATwoByThreeGrid) {
  PackedGridWriter w(3);
  for (const char* t : {"a", "", "ccc", "产品", "x", ""}) w.AddCell(t);
  std::string bytes = w.FinishBytes();
  EXPECT_EQ(IntAt(bytes, 0), 2);
  EXPECT_EQ(IntAt(bytes, 4), 3);
  EXPECT_EQ(IntAt(bytes, 8), 56);  // the first text right after 6 entries
  const int32_t lengths[] = {1, 0, 3, 6, 1, 0};
  int32_t offset = 56;
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(IntAt(bytes, 8 + 8 * i), offset) << i;  // an empty cell points at the next text
    EXPECT_EQ(IntAt(bytes, 12 + 8 * i), lengths[i]) << i;
    offset += lengths[i];
  }
  EXPECT_EQ(bytes.substr(56), "accc产品x");
  EXPECT_EQ(bytes.size(), 56u + 11);
}

TEST(PackedGrid, ReadsBackWhatWasWritten) {
  PackedGridWriter w(2);
  for (const char* t : {"1", "一", "2", "二"}) w.AddCell(t);
  auto grid = PackedGrid::FromVariant(w.Finish());
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->Rows(), 2);
  EXPECT_EQ(grid->Cell(1, 1), "二");
  EXPECT_EQ(grid->Cell(2, 0), "");  // outside the grid
  EXPECT_TRUE(grid->IsTight());
}

// Cells of every length read back whole, around the lengths the writer keeps apart (a byte, or a
// longer entry of its own), across the batches its entries are written in, and across the blocks
// it keeps the texts in (a text longer than any block, texts filling blocks to their ends).
TEST(PackedGrid, CellsOfEveryLengthReadBack) {
  std::vector<std::string> texts;
  for (size_t length : {0, 1, 254, 255, 256, 70000, 3, 255, 0, 3 << 20, 0, 5})
    texts.push_back(std::string(length, static_cast<char>('a' + texts.size())));
  for (int i = 0; i < 3000; ++i) texts.push_back(std::to_string(i * 7919 % 100003));
  for (int i = 0; i < 700; ++i)
    texts.push_back(std::string(1000 + i * 13 % 4096, static_cast<char>('k' + i % 7)));
  PackedGridWriter w(3);
  for (const std::string& text : texts) w.AddCell(text);
  auto grid = PackedGrid::FromVariant(w.Finish());
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->Rows(), static_cast<int>(texts.size() + 2) / 3);
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(grid->Cell(static_cast<int>(i / 3), static_cast<int>(i % 3)), texts[i]) << i;
  EXPECT_TRUE(grid->IsTight());
}

// An answer read where it is kept stays whole; one handed over is taken, not copied.
TEST(PackedGrid, AnAnswerHandedOverIsTakenAndAKeptOneStays) {
  PackedGridWriter w(2);
  for (const char* text : {"甲", "1", "乙", "2"}) w.AddCell(text);
  Variant answer = w.Finish();
  const auto read = PackedGrid::FromVariant(answer);
  ASSERT_TRUE(read);
  EXPECT_EQ(answer, w.Finish());
  const auto taken = PackedGrid::FromVariant(std::move(answer));
  ASSERT_TRUE(taken);
  EXPECT_TRUE(answer.isEmpty());  // NOLINT(bugprone-use-after-move): taken on purpose
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(taken->Cell(r, c), read->Cell(r, c));
}

TEST(PackedGrid, AnEmptyResultIsAValidGrid) {
  auto grid = PackedGrid::FromVariant(PackedGridWriter(5).Finish());
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->Rows(), 0);
  EXPECT_EQ(grid->Columns(), 5);
}

TEST(PackedGrid, APartialLastRowIsPadded) {
  PackedGridWriter w(3);
  w.AddCell("a");
  auto grid = PackedGrid::FromVariant(w.Finish());
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->Rows(), 1);
  EXPECT_EQ(grid->Cell(0, 2), "");
}

TEST(PackedGrid, MalformedBuffersAreRefused) {
  struct Case {
    const char* why;
    std::string bytes;
  } cases[] = {
      {"shorter than the header", std::string("\1\0\0", 3)},
      {"negative rows", Ints({-1, 1})},
      {"entries past the end", Ints({1, 2, 16, 0})},
      {"offset past the end", Ints({1, 1, 64, 1})},
      {"length past the end", Ints({1, 1, 16, 100}) + "ab"},
      {"negative length", Ints({1, 1, 16, -1})},
      {"huge counts", Ints({0x7fffffff, 0x7fffffff})},
  };
  for (const Case& c : cases) EXPECT_FALSE(PackedGrid::Parse(c.bytes)) << c.why;
  EXPECT_FALSE(PackedGrid::FromVariant(Variant()));
  EXPECT_FALSE(PackedGrid::FromVariant(Variant::Int(1)));
}

TEST(PackedGrid, OtherBytesThatParseAreNotTight) {
  // A record can happen to parse; its texts do not fill the buffer back to back.
  std::string bytes = Ints({1, 1, 16, 1}) + "a" + std::string(10, '\0');
  auto grid = PackedGrid::Parse(bytes);
  ASSERT_TRUE(grid);
  EXPECT_FALSE(grid->IsTight());
}

}  // namespace
}  // namespace koval
