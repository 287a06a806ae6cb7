#pragma once
// Drawers painting real pages: a job, a drawer prepared the way the print window prepares it
// (page rectangle, built-in defaults, the job) and pages rendered into an image through a
// device context that also writes what it draws to a paint log.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "print/CDraw.h"
#include "print/DeviceContext.h"
#include "print/PrintJob.h"
#include "tests/support/TempInstall.h"

namespace koval::pressroom::test {

struct RenderedPage {
  PaintLog log;
  QImage image;
  bool known = false;

  std::vector<DrawnText> TextsEqual(const std::string& text) const;
  // The one text drawn exactly so; fails the test when there is none or more than one.
  DrawnText Text(const std::string& text) const;
  bool Has(const std::string& text) const { return !TextsEqual(text).empty(); }
  std::vector<DrawnLine> LinesWithColour(uint32_t colour) const;
  // Lines from (x, y1) down to (x, y2); duplicates drawn by every form's table count once.
  std::vector<DrawnLine> VerticalLinesAt(int x) const;
  bool HasHorizontalLine(int y, int left, int right) const;
};

// The box DrawCellText draws a text in, for a cell and a character height.
Rect TextBox(const Rect& cell, int height);

class DrawerTest : public ::testing::Test {
 protected:
  static constexpr Rect kPage{0, 0, 800, 1100};

  DrawerTest();
  // Rows "r<i>\t<i>\t...", each with the given number of cells.
  static std::string Rows(int count, int cells = 2);
  void Prepare(CDraw& drawer);
  RenderedPage Render(CDraw& drawer, int page, bool guides = false, Rect rect = kPage);

  koval::test::TempInstall install{
      {.writeConnectData = false, .writeSystemSettings = false, .libraries = {}}};
  PrintJob job;
};

}  // namespace koval::pressroom::test
