#pragma once
// The faces a page setup names are those of the platform the setups were first made on ("宋体",
// "黑体", "楷体_GB2312"), which are not installed here. The drawers size texts by the rule that a
// Latin letter or digit is half as wide as an ideograph, as it is in those faces, so the face
// that stands in for one must keep that rule: an installed face is used as it stands; a Chinese
// face that is not installed takes the first installed CJK face with half-width Latin letters,
// then any installed CJK face; anything else goes to the system's own substitution.
#include <QString>
#include <QStringList>
#include <string_view>

#include "print/FontRecord.h"

namespace koval::pressroom {

class FontFaces {
 public:
  // The installed family that draws the record's face.
  static QString Resolved(const LogFont& font);
  // Whether the face is one of the Chinese faces (named in Chinese, a Chinese face's Latin name,
  // or asked for with a CJK character set).
  static bool IsChineseFace(std::string_view faceUtf8, uint8_t charSet);
  // The installed CJK families in the order they stand in for Chinese faces; the first ones draw
  // Latin letters and digits at half the width of an ideograph.
  static const QStringList& CjkStandIns();
};

}  // namespace koval::pressroom
