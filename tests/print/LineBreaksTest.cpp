// Where a text wider than its box may go onto a new line.
#include "print/LineBreaks.h"

#include <gtest/gtest.h>

namespace koval::pressroom {
namespace {

std::vector<std::string> Utf8(const std::vector<QString>& texts) {
  std::vector<std::string> out;
  for (const QString& t : texts) out.push_back(t.toStdString());
  return out;
}

// Half-width units, as the drawers' faces draw them: an ideograph counts two.
double HalfWidths(const QString& text) {
  double units = 0;
  for (char32_t c : text.toStdU32String()) units += c >= 0x2E80 ? 2 : 1;
  return units;
}

TEST(LineBreaks, WordsAndNumbersStayWholeIdeographsStandAlone) {
  const struct {
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"3.33333333", {"3.33333333"}},
      {"-1,234.50", {"-1,234.50"}},
      {"ABC-123 M4", {"ABC-123 ", "M4"}},
      {"销售单", {"销", "售", "单"}},
      {"单号:0001 日期:2024-05-06", {"单", "号:0001 ", "日", "期:2024-05-06"}},
      {"（备注）合计。", {"（备", "注）", "合", "计。"}},
      {"圆钢Φ12", {"圆", "钢", "Φ12"}},
      {"a\r\nb\nc", {"a\r\n", "b\n", "c"}},
      {"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf8(LineBreaks::Pieces(QString::fromUtf8(c.text))), c.pieces) << c.text;
}

TEST(LineBreaks, LinesBreakOnlyBetweenPieces) {
  const struct {
    const char* text;
    double width;
    std::vector<std::string> lines;
  } cases[] = {
      // A number wider than the box keeps its line whole rather than lose its decimals.
      {"3.33333333", 4, {"3.33333333"}},
      {"12 3.33333333 45", 11, {"12", "3.33333333", "45"}},
      {"一段很长的备注", 6, {"一段很", "长的备", "注"}},
      {"数量 12.5 吨", 9, {"数量 12.5", "吨"}},
      {"第一行\n第二行", 100, {"第一行", "第二行"}},
      {"短", 100, {"短"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf8(LineBreaks::Wrap(QString::fromUtf8(c.text), c.width, HalfWidths)), c.lines)
        << c.text;
  EXPECT_EQ(LineBreaks::WidestPiece(QString::fromUtf8("税额 1,234.50 元"), HalfWidths), 8);
}

}  // namespace
}  // namespace koval::pressroom
