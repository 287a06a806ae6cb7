/*
 * Checks the helpers around the cell report on their own: splitting the service's answers into
 * fields, finding the temp document, and laying out the window.
 */
#include "addins/gridbook/CellReportTexts.h"

#include <gtest/gtest.h>

#include "platform/registry/Registry.h"
#include "tests/support/TempInstall.h"

namespace koval::gridbook {
namespace {

TEST(CellReportTextsTest, AnswersAreTakenApartByTheirFields) {
  auto fetched = ParseBillAnswer(Variant::Text("17;2024-03-05;12;6"));
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->date, "2024-03-05");
  EXPECT_EQ(fetched->number, 12);
  EXPECT_EQ(fetched->author, 6);
  EXPECT_FALSE(ParseBillAnswer(Variant::Int(0)));
  EXPECT_FALSE(ParseBillAnswer(Variant()));
  // All four fields are required; three are refused rather than filled in with defaults.
  EXPECT_FALSE(ParseBillAnswer(Variant::Text("17;2024-03-05;12")));

  // The number is the first field here and the author the third, unlike in the fetch answer above.
  auto saved = ParseSaveAnswer(Variant::Text("8;300;5"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->number, 8);
  EXPECT_EQ(saved->author, 5);
  EXPECT_FALSE(ParseSaveAnswer(Variant::Int(300)));
  EXPECT_FALSE(ParseSaveAnswer(Variant::Text("8;300")));
}

TEST(CellReportTextsTest, TheTempDocumentLiesInTheWorkingFolder) {
  test::TempInstall install{test::TempInstall::Options{
      .writeConnectData = false, .writeSystemSettings = false, .libraries = {}}};
  EXPECT_EQ(TempDocumentPath(), install.folder() / "Pelmarix" / "临时文件.vrd");
  registry::DeleteValue(registry::kProductKey, "FilePath");
  EXPECT_FALSE(TempDocumentPath());
}

TEST(CellReportTextsTest, TheSheetFillsTheWindowBelowTheFieldsWithItsFrameAround) {
  const CellReportLayout layout(QSize(800, 600));
  // The sheet keeps 20 pixels at the sides and bottom: 800 - 40 = 760 wide and 600 - 110 - 20 =
  // 470 high.
  EXPECT_EQ(layout.sheet, QRect(20, 110, 760, 470));
  EXPECT_EQ(layout.frame, QRect(10, 95, 780, 495));
  EXPECT_EQ(layout.rightPicture, QRect(600, 0, 200, 50));
}

}  // namespace
}  // namespace koval::gridbook
