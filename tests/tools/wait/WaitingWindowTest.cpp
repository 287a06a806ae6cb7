// The waiting program's window as the program shows it, with each text the programs start it
// with: the text whole in a window that fits the smallest screen; a picture in screens/.
#include "tools/wait/WaitingWindow.h"

#include <gtest/gtest.h>

#include <QTest>

#include "tests/support/qt/SmallScreen.h"

namespace koval::wait {
namespace {

TEST(WaitingWindow, EachTextShowsWholeInAWindowThatFitsTheSmallScreen) {
  const char* const texts[] = {"装载数据", "导入数据", "引入订单", "创建备份", "恢复备份",
                               "删除单据", "细分权限", "建立账套", "结账"};
  for (const char* text : texts) {
    WaitingWindow window(QString::fromUtf8(text));
    window.adjustSize();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << text;
    EXPECT_EQ(test::UnseenOnSmallScreen(window), std::vector<std::string>{}) << text;
    if (text == texts[0]) test::GrabFitting(window, "WaitingWindow");
  }
}

}  // namespace
}  // namespace koval::wait
