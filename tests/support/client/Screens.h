#pragma once
// A picture of a window for a reader without a display: the widget as it paints itself,
// written as "<build folder>/screens/<name>.png" (the test programs live in <build folder>/bin).
//
//   test::GrabScreen(dialog, "CWarnDlg");
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <string>

namespace koval::test {

inline QString ScreensFolder() {
  return QDir(QCoreApplication::applicationDirPath())
      .absoluteFilePath(QStringLiteral("../screens"));
}

// Grabs `widget` (shown, or laid out as it would be) and saves it; a picture that cannot be
// written fails the test.
inline void GrabScreen(QWidget& widget, const std::string& name) {
  const QString folder = ScreensFolder();
  ASSERT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
  const QPixmap picture = widget.grab();
  ASSERT_FALSE(picture.isNull()) << name;
  const QString file = folder + QStringLiteral("/") + QString::fromStdString(name) + ".png";
  EXPECT_TRUE(picture.save(file, "PNG")) << file.toStdString();
}

}  // namespace koval::test
