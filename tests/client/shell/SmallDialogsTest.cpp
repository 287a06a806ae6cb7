#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "client/shell/CHelpDlg.h"
#include "client/shell/ClientToolTip.h"

namespace koval::client {
namespace {

TEST(CHelpDlg, AClickOnThePictureClosesTheNotice) {
  CHelpDlg notice;
  notice.show();
  EXPECT_TRUE(notice.windowFlags() & Qt::FramelessWindowHint);
  QTest::mouseClick(notice.Picture, Qt::LeftButton);
  EXPECT_EQ(notice.result(), QDialog::Accepted);
  EXPECT_FALSE(notice.isVisible());
}

TEST(ClientToolTip, TheTipHasABlueCentredBoldTitleARuleAndALine) {
  const QString tip = ClientToolTipText("确定", "运行<程序>");
  EXPECT_TRUE(
      tip.contains("<div align=\"center\"><b><font color=\"#0000ff\">确定</font></b></div>"));
  EXPECT_TRUE(tip.contains("<hr"));
  EXPECT_TRUE(tip.endsWith("运行&lt;程序&gt;"));
}

}  // namespace
}  // namespace koval::client
