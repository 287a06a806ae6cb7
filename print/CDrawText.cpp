// Text fitting, box lines and the money grid of the drawers.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/text/Figure.h"
#include "platform/text/Gbk.h"
#include "platform/text/RoundMoney.h"
#include "print/CDraw.h"

namespace koval::pressroom {
namespace {

constexpr std::string_view kUnitCaptions = "十万千百十元角分";
constexpr uint32_t kNegativeColour = 0x0000FF;

std::vector<std::string> Utf8Characters(std::string_view text) {
  std::vector<std::string> characters;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    characters.emplace_back(text.substr(i, n));
    i += n;
  }
  return characters;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The unit captions of the lowest positions, one character a position.
std::string UnitCaptions(int positions) {
  std::vector<std::string> units = Utf8Characters(kUnitCaptions);
  size_t keep = std::min(units.size(), static_cast<size_t>(std::max(0, positions)));
  std::string result;
  for (size_t i = units.size() - keep; i < units.size(); ++i) result += units[i];
  return result;
}

}  // namespace

Point CDraw::DrawCellText(DeviceContext& dc, std::string_view text, Rect cell, FontRecord font,
                          bool draw) {
  const Point corner = cell.BottomRight();
  // No text prints smaller than the smallest size, whatever the setup asks for.
  const int smallest = -SmallestTextHeight();
  int height = std::min(font.font.height, smallest);
  font.font.height = height;
  cell.left += -height / 2;
  cell.top += 2;
  cell.right -= 1;
  cell.bottom -= 2;
  // A column that has no room on this page (it prints on another sheet) draws nothing.
  if (cell.Width() <= 0) return corner;
  int32_t format = font.format;
  bool wrapped = font.fixedSize != 0;
  if (font.fixedSize == 0) {
    // A GBK byte takes half the character height in width; a face that stands in with wider
    // letters is held to its own measure too, so the text always fits.
    const int bytes = static_cast<int>(text::Utf8ToGbk(text).size());
    const double measured =
        height < 0 && !text.empty() ? dc.TextWidth(text, font.font) / double(-height) : 0;
    auto width = [&](int h) { return std::max(-h * bytes / 2.0, -h * measured); };
    while (width(height) > cell.Width() && height < smallest) ++height;
    while (-height > cell.Height() && height < smallest) ++height;
    font.font.height = height;
    // What does not fit on one line at the smallest size wraps, as a wrapping font does.
    wrapped = width(height) > cell.Width();
  }
  if (wrapped && cell.Width() > 0 && !text.empty()) {
    // The text keeps its size and wraps while its lines fit the cell; words and numbers are
    // never broken, and lines are never cut off below the cell: when either would happen, the
    // font gets smaller until the text fits, down to the smallest size.
    int lines = 1;
    int lineHeight = dc.LineHeight(font.font);
    bool wraps = false;
    for (;; font.font.height = ++height) {
      wraps = dc.TextWidth(text, font.font) > cell.Width();
      lines = wraps ? dc.WrappedLineCount(text, font.font, cell.Width()) : 1;
      lineHeight = dc.LineHeight(font.font, wraps);
      const bool fits = dc.WidestWord(text, font.font) <= cell.Width() &&
                        (lines == 1 || lines * lineHeight <= cell.Height());
      if (fits || height >= smallest) break;
    }
    if (wraps) format = TextFormat::kWordBreak | TextFormat::kExternalLeading;
    if (lines * lineHeight < cell.Height()) cell.top += (cell.Height() - lines * lineHeight) / 2;
  }
  if (draw) dc.DrawText(text, cell, format, font.font, font.textColour);
  return corner;
}

int CDraw::CellWidthFor(std::string_view text, const FontRecord& font, int cellHeight) const {
  if (text.empty()) return 0;
  LogFont face = font.font;
  const int height = std::max(std::abs(face.height), SmallestTextHeight());
  face.height = -height;
  // DrawCellText keeps half the height on the left and one unit on the right.
  const int margins = height / 2 + 1;
  const int oneLine = DeviceContext::TextWidth(text, face);
  if (font.fixedSize == 0) {
    const int bytes = static_cast<int>(text::Utf8ToGbk(text).size());
    return std::max((height * bytes + 1) / 2, oneLine) + margins;
  }
  const int lines = (cellHeight - 4) / std::max(1, DeviceContext::LineHeight(face, true));
  if (lines <= 1) return oneLine + margins;
  // The narrowest width whose wrapped lines the cell holds.
  int width = std::max(DeviceContext::WidestWord(text, face), (oneLine + lines - 1) / lines);
  while (width < oneLine && DeviceContext::WrappedLineCount(text, face, width) > lines)
    width += std::max(1, width / 16);
  return std::min(width, oneLine) + margins;
}

void CDraw::DrawBoxLines(DeviceContext& dc, const Rect& rect, Point corner, uint32_t colour,
                         int width, bool left, bool top, bool right, bool bottom) {
  const Point end = corner == Point{-1, -1} ? rect.BottomRight() : corner;
  const Pen pen{colour, width};
  if (left) dc.Line({rect.left, rect.top}, {rect.left, end.y}, pen);
  if (top) dc.Line({rect.left, rect.top}, {end.x, rect.top}, pen);
  if (right) dc.Line({end.x, rect.top}, {end.x, end.y}, pen);
  if (bottom) dc.Line({rect.left, end.y}, {end.x, end.y}, pen);
}

void CDraw::DrawHeadCell(DeviceContext& dc, const Rect& cell, std::string_view caption,
                         bool money) {
  const uint32_t grid = m_page.gridColour;
  if (money && (m_page.financeLines || m_page.unitCaptions)) {
    FontRecord headFont = m_fontHead;
    headFont.fixedSize = 0;
    const int middle = cell.top + cell.Height() / 2;
    const Rect upper{cell.left, cell.top, cell.right, middle};
    const Rect lower{cell.left, middle, cell.right, cell.bottom};
    DrawCellText(dc, caption, upper, headFont, true);
    DrawBoxLines(dc, upper, {-1, -1}, grid, 1, true, true, true, true);
    DrawMoneyCell(dc, m_page.moneyDigits, lower, headFont, "", true, false);
    DrawBoxLines(dc, lower, {-1, -1}, grid, 1, true, true, true, false);
    return;
  }
  DrawCellText(dc, caption, cell, m_fontHead, true);
  DrawBoxLines(dc, cell, {-1, -1}, grid, 1, true, true, true, false);
}

std::string CDraw::FormatMoneyDigits(std::string_view amount, bool head, bool zeroEmpty,
                                     int positions) {
  const bool yuan = StartsWith(amount, "C");
  if (yuan) amount.remove_prefix(1);
  std::string digits;
  if (head) {
    digits = UnitCaptions(positions);
  } else {
    for (char c : text::RoundMoneyText(text::ShownFigure(amount)))
      if (c != '.') digits += c;
    if (zeroEmpty && digits == "000") return "";
  }
  return yuan ? std::string(kYuanSign) + digits : digits;
}

void CDraw::DrawMoneyCell(DeviceContext& dc, int positions, const Rect& cell, FontRecord font,
                          std::string_view text, bool head, bool zeroEmpty) {
  if (positions <= 0 || cell.Width() <= 0) return;
  const int d = cell.Width() / positions;
  if (d < -font.font.height) font.font.height = -((head || zeroEmpty) ? d : 2 * d - 9);
  if (!head) font.font.height -= 4;
  // A money column is at least as wide as its positions at the smallest size.
  font.font.height = std::min(font.font.height, -SmallestTextHeight());

  std::string shown = FormatMoneyDigits(text, head, zeroEmpty, positions);
  uint32_t colour = font.textColour;
  if (!head && m_page.pageNumber && StartsWith(shown, "-")) {
    shown.erase(0, 1);
    colour = kNegativeColour;
  }
  const bool yuan = StartsWith(shown, kYuanSign);
  if (yuan) shown.erase(0, kYuanSign.size());

  const std::vector<std::string> characters = Utf8Characters(shown);
  const int count = std::min(static_cast<int>(characters.size()), positions);
  const int32_t format = head ? 37 : 38;
  for (int j = 0; j < count; ++j) {
    const int right = cell.right - j * d;
    const Rect position{right - d + 1, cell.top + cell.Height() / 3, right - 1, cell.bottom};
    dc.DrawText(characters[characters.size() - 1 - j], position, format, font.font, colour);
  }
  if (yuan) {
    const int highestLeft = cell.right - count * d;
    dc.DrawText(kYuanSign, {cell.left, cell.top + cell.Height() / 3, highestLeft - 1, cell.bottom},
                38, font.font, colour);
  }
}

void CDraw::DrawFinanceLines(DeviceContext& dc, int positions, int left, int top, int right,
                             int bottom) {
  if (positions <= 0) return;
  const int end = bottom - 4 * RowHeight();
  for (int d = positions - 1; d >= 1; --d) {
    const int x = right - d * (right - left) / positions;
    Pen pen{0xC9C9C9, 0};
    if (d == 2)
      pen = Pen{0x000000, 1};
    else if (d >= 5 && (d - 5) % 3 == 0)
      pen = Pen{0xFF0000, 1};
    dc.Line({x, top}, {x, end}, pen);
  }
}

std::string CDraw::FormatThousands(std::string_view amount) {
  if (amount.empty()) return "";
  const bool negative = StartsWith(amount, "-");
  if (negative) amount.remove_prefix(1);
  std::string text(amount);
  if (text.find('.') == std::string::npos) text += ".00";
  const size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string fraction = text.substr(point + 1);
  fraction.resize(2, '0');
  std::string grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  std::string result = grouped + "." + fraction;
  if (result[0] == '.') result = "0" + result;
  return negative ? "-" + result : result;
}

}  // namespace koval::pressroom
