/*
 * Builds a print job, prepares a drawer for it and renders one page into an image while each drawn
 * text and line goes to a paint log. Tests then query that log by text, colour or position instead
 * of comparing pixels. The constructor fills the shared job, a test adjusts it, and Prepare comes
 * before Render.
 */
#include "tests/print/DrawerFixture.h"

#include <QPainter>
#include <algorithm>

namespace koval::pressroom::test {

std::vector<DrawnText> RenderedPage::TextsEqual(const std::string& text) const {
  std::vector<DrawnText> found;
  for (const DrawnText& drawn : log.texts)
    if (drawn.text == text) found.push_back(drawn);
  return found;
}

DrawnText RenderedPage::Text(const std::string& text) const {
  std::vector<DrawnText> found = TextsEqual(text);
  EXPECT_EQ(found.size(), 1u) << "text \"" << text << "\"";
  // EXPECT_EQ records a failure but does not return, so the empty case is handled here: front() on
  // an empty vector is undefined.
  return found.empty() ? DrawnText{} : found.front();
}

std::vector<DrawnLine> RenderedPage::LinesWithColour(uint32_t colour) const {
  std::vector<DrawnLine> found;
  for (const DrawnLine& line : log.lines)
    if (line.pen.colour == colour) found.push_back(line);
  return found;
}

std::vector<DrawnLine> RenderedPage::VerticalLinesAt(int x) const {
  std::vector<DrawnLine> found;
  for (const DrawnLine& line : log.lines) {
    if (line.from.x != x || line.to.x != x) continue;
    auto same = [&](const DrawnLine& other) {
      return other.from == line.from && other.to == line.to;
    };
    // Only the end points are compared, in order: the same line in another pen is dropped, while
    // one drawn upwards is kept.
    if (std::none_of(found.begin(), found.end(), same)) found.push_back(line);
  }
  return found;
}

// Direction does not matter, but the extent must match exactly: a line from 160 to 60 matches left
// 60 and right 160, a longer one does not.
bool RenderedPage::HasHorizontalLine(int y, int left, int right) const {
  return std::any_of(log.lines.begin(), log.lines.end(), [&](const DrawnLine& line) {
    return line.from.y == y && line.to.y == y && std::min(line.from.x, line.to.x) == left &&
           std::max(line.from.x, line.to.x) == right;
  });
}

Rect TextBox(const Rect& cell, int height) {
  // For the cell {60, 126, 780, 148} and height 12 this gives {66, 128, 779, 146}.
  return {cell.left + height / 2, cell.top + 2, cell.right - 1, cell.bottom - 2};
}

DrawerTest::DrawerTest() {
  job.Mode = 1;
  job.Title = "销售单";
  job.Today = "2024-05-06";
  job.AccountSet = 1;
  job.Heads = "品名\t数量\t";
  job.SetAlignments("1,2");
  job.SetHeaderItems("", "");
}

std::string DrawerTest::Rows(int count, int cells) {
  std::string rows;
  for (int i = 0; i < count; ++i) {
    rows += "r" + std::to_string(i) + "\t";
    for (int c = 1; c < cells; ++c) rows += std::to_string(i) + "\t";
    // The row closer is TAB and semicolon together, so the last cell needs its own TAB before it:
    // Rows(1) gives "r0\t0\t\t;".
    rows += "\t;";
  }
  return rows;
}

void DrawerTest::Prepare(CDraw& drawer) {
  drawer.m_rcPage = kPage;
  drawer.LoadSettings(0, "");
  // The pages here are of the default's rows per form, as an operator keeps them.
  drawer.m_bRowsFollowPaper = false;
  drawer.m_strTitle = job.Title;
  // A fixed clock keeps printed times predictable, such as 9:05.
  drawer.SetClock([] { return TimeOfDay{9, 5}; });
  drawer.PrepareJob();
}

RenderedPage DrawerTest::Render(CDraw& drawer, int page, bool guides, Rect rect) {
  RenderedPage rendered;
  rendered.image = QImage(rect.right + 20, rect.bottom + 20, QImage::Format_RGB32);
  rendered.image.fill(Qt::white);
  QPainter painter(&rendered.image);
  DeviceContext dc(painter);
  // The recorder is attached before DrawPage, or the log would miss what is drawn.
  dc.SetRecorder(&rendered.log);
  rendered.known = drawer.DrawPage(dc, page, rect.left, rect.top, rect.right, rect.bottom, guides);
  return rendered;
}

}  // namespace koval::pressroom::test
