#include "print/FontFaces.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <algorithm>
#include <array>

namespace koval::pressroom {
namespace {

// Half-width Latin letters first, as the Chinese faces of the setups have them; the proportional
// faces after them still draw every ideograph.
constexpr std::array kPreferredStandIns = {
    "Noto Sans Mono CJK SC", "Noto Sans Mono CJK TC",  "Noto Sans Mono CJK JP",
    "Noto Sans Mono CJK KR", "WenQuanYi Zen Hei Mono", "Noto Sans CJK SC",
    "Noto Serif CJK SC",     "WenQuanYi Zen Hei",      "AR PL UMing CN",
};

// Latin names of the Chinese faces of the platform the setups come from.
constexpr std::array kChineseLatinNames = {
    "simsun",   "nsimsun",         "simhei",          "kaiti",   "kaiti_gb2312",
    "fangsong", "fangsong_gb2312", "microsoft yahei", "mingliu", "pmingliu"};

// The character sets of the platform's logical fonts that ask for a CJK face.
constexpr std::array<uint8_t, 4> kCjkCharSets = {128, 129, 134, 136};

bool HasNonAscii(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

QString InstalledFamily(const QString& face) {
  for (const QString& family : QFontDatabase::families())
    if (family.compare(face, Qt::CaseInsensitive) == 0) return family;
  return {};
}

}  // namespace

bool FontFaces::IsChineseFace(std::string_view faceUtf8, uint8_t charSet) {
  if (HasNonAscii(faceUtf8)) return true;
  if (std::find(kCjkCharSets.begin(), kCjkCharSets.end(), charSet) != kCjkCharSets.end())
    return true;
  const QString lower = QString::fromUtf8(faceUtf8.data(), faceUtf8.size()).toLower();
  return std::any_of(kChineseLatinNames.begin(), kChineseLatinNames.end(),
                     [&](const char* name) { return lower == QLatin1String(name); });
}

const QStringList& FontFaces::CjkStandIns() {
  static const QStringList installed = [] {
    QStringList found;
    for (const char* name : kPreferredStandIns)
      if (QString family = InstalledFamily(QString::fromLatin1(name)); !family.isEmpty())
        found << family;
    return found;
  }();
  return installed;
}

QString FontFaces::Resolved(const LogFont& font) {
  // Asked for every text of every page: the answer for a face and character set is kept.
  static QMutex mutex;
  static QHash<QString, QString> known;
  const std::string face = font.FaceName();
  const QString key = QString::fromStdString(face) + QChar(0) + QString::number(font.charSet);
  QMutexLocker lock(&mutex);
  if (auto it = known.constFind(key); it != known.constEnd()) return *it;

  QString family = InstalledFamily(QString::fromStdString(face));
  if (family.isEmpty() && IsChineseFace(face, font.charSet) && !CjkStandIns().isEmpty())
    family = CjkStandIns().front();
  if (family.isEmpty()) family = QString::fromStdString(face);
  known.insert(key, family);
  return family;
}

}  // namespace koval::pressroom
