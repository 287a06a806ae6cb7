// The installed faces that stand in for the faces the page setups name.
#include "print/FontFaces.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include "print/DeviceContext.h"

namespace koval::pressroom {
namespace {

LogFont Face(const char* name, uint8_t charSet) {
  LogFont font;
  font.height = -12;
  font.weight = 400;
  font.charSet = charSet;
  font.SetFaceName(name);
  return font;
}

TEST(FontFaces, ChineseFacesTakeACjkFaceWithHalfWidthDigits) {
  ASSERT_FALSE(FontFaces::CjkStandIns().isEmpty())
      << "no CJK face installed (scripts/install-deps.sh installs fonts-noto-cjk)";
  for (const LogFont& font : {Face("宋体", 134), Face("黑体", 134), Face("楷体_GB2312", 134),
                              Face("SimSun", 0), Face("Arial", 134)}) {
    const QString family = FontFaces::Resolved(font);
    EXPECT_EQ(family, FontFaces::CjkStandIns().front()) << font.FaceName();
    // The face is the one that draws, not a family the system quietly swaps for another.
    const QFont drawn = DeviceContext::ToQFont(font);
    EXPECT_EQ(QFontInfo(drawn).family(), family) << font.FaceName();
    // The rule the drawers size texts by: a digit or Latin letter half an ideograph wide.
    const QFontMetricsF metrics(drawn);
    const double ideograph = metrics.horizontalAdvance(QStringLiteral("宋"));
    for (const char* latin : {"0", "8", "N", "."})
      EXPECT_NEAR(metrics.horizontalAdvance(QString::fromLatin1(latin)) * 2, ideograph, 0.5)
          << font.FaceName() << " " << latin;
  }
}

TEST(FontFaces, InstalledFacesAndOtherLatinFacesAreLeftAlone) {
  const QStringList families = QFontDatabase::families();
  ASSERT_FALSE(families.isEmpty());
  const QString installed = families.front();
  EXPECT_EQ(FontFaces::Resolved(Face(installed.toUtf8().constData(), 134)), installed);
  EXPECT_EQ(FontFaces::Resolved(Face("Courier New", 0)), "Courier New");
  EXPECT_TRUE(FontFaces::IsChineseFace("仿宋_GB2312", 0));
  EXPECT_TRUE(FontFaces::IsChineseFace("NSimSun", 0));
  EXPECT_FALSE(FontFaces::IsChineseFace("Courier New", 0));
}

}  // namespace
}  // namespace koval::pressroom
