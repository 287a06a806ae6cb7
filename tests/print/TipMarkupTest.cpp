/*
 * Pins the exact markup built for a button's tip and the HTML made from it.
 */
#include "print/TipMarkup.h"

#include <gtest/gtest.h>

namespace koval::pressroom {
namespace {

TEST(TipMarkup, ButtonTipsBecomeRichText) {
  const QString markup = ButtonTipMarkup(QStringLiteral("打印"), QStringLiteral("开始打印"));
  EXPECT_EQ(
      markup,
      QStringLiteral("<b><ct=0x0000FF><al_c>打印</b><br><ct=0x00AA00><hr=100%></ct><br>开始打印"));
  // The colour's bytes change order: 0x0000FF, red in the lowest byte, becomes #ff0000.
  EXPECT_EQ(TipMarkupToHtml(markup),
            QStringLiteral("<b><span style=\"color:#ff0000\"><div align=\"center\">打印</b></div>"
                           "<span style=\"color:#00aa00\"><hr></span><br>开始打印</span>"));
}

TEST(TipMarkup, PlainTextIsEscaped) {
  // The b tags pass through as markup, while the bare ampersand is escaped.
  EXPECT_EQ(TipMarkupToHtml(QStringLiteral("a<b>c</b> & d")), QStringLiteral("a<b>c</b> &amp; d"));
}

}  // namespace
}  // namespace koval::pressroom
