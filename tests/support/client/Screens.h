#pragma once
// A picture of a window for a reader without a display: the widget as it paints itself,
// written as "<build folder>/screens/<name>.png" (the test programs live in <build folder>/bin).
//
//   test::GrabScreen(dialog, "CWarnDlg");
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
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

// What the X server shows now at `place` (in `widget`'s coordinates) of the screen the widget is
// on: what a person sees there, whatever the widget would paint if asked.
inline QImage OnScreen(const QWidget& widget, const QRect& place) {
  QScreen* screen = widget.screen();
  const QPoint corner = widget.mapToGlobal(place.topLeft()) - screen->geometry().topLeft();
  return screen->grabWindow(0, corner.x(), corner.y(), place.width(), place.height()).toImage();
}

// Waits, with a deadline, until the X server shows `widget` as the widget paints itself when
// asked now, and answers whether it came to: a part of the screen a repaint never reached stays
// different. What was seen last goes to screens/<name>_shown.png and <name>_drawn.png.
inline bool AwaitShownAsDrawn(QWidget& widget, const std::string& name) {
  QImage shown, drawn;
  const bool agree = QTest::qWaitFor(
      [&] {
        shown = OnScreen(widget, widget.rect()).convertToFormat(QImage::Format_RGB32);
        drawn = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        return shown == drawn;
      },
      5000);
  const QString folder = ScreensFolder();
  EXPECT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
  const QString file = folder + QStringLiteral("/") + QString::fromStdString(name);
  EXPECT_TRUE(shown.save(file + "_shown.png", "PNG")) << file.toStdString();
  EXPECT_TRUE(drawn.save(file + "_drawn.png", "PNG")) << file.toStdString();
  return agree;
}

}  // namespace koval::test
