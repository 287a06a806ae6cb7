/*
 * Draws a start-up picture and keeps at most one window showing it, tracked by a static pointer.
 * EnableSplash must come before ShowSplash, which otherwise does nothing. The timer and the
 * application's event filter both end the splash through HideSplash.
 */
#include "client/shell/CSplash.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace koval::client {

void CSplash::EnableSplash(bool enable) {
  SplashEnabled = enable;
}

void CSplash::ShowSplash(QWidget* parent) {
  if (!SplashEnabled || SplashWindow) return;
  SplashWindow = new CSplash(parent);
  SplashWindow->show();
  // Paints at once instead of waiting for the event loop to deliver a paint event.
  SplashWindow->repaint();
}

CSplash::CSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      bitmap_(Bitmap()) {
  setAttribute(Qt::WA_DeleteOnClose);
  setCursor(Qt::ArrowCursor);
  setFixedSize(bitmap_.size());
  // On a 1920 x 1040 area at 0,0 the centres are 959,519 and 199,119, so the window moves to
  // 760,400.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  timer_.setSingleShot(true);
  // The timer is a member, so it cannot fire after its splash is destroyed.
  connect(&timer_, &QTimer::timeout, &CSplash::HideSplash);
  timer_.start(1000);
}

QPixmap CSplash::Bitmap() {
  QPixmap picture(400, 240);
  QPainter painter(&picture);
  QLinearGradient sky(0, 0, 0, picture.height());
  sky.setColorAt(0, QColor(236, 240, 252));
  sky.setColorAt(1, QColor(151, 151, 193));
  painter.fillRect(picture.rect(), sky);
  QFont title(QStringLiteral("隶书"));
  title.setPixelSize(40);
  title.setBold(true);
  painter.setFont(title);
  painter.setPen(QColor(40, 40, 110));
  painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Koval运行平台"));
  painter.setPen(QColor(40, 40, 110));
  // The outline falls on column 399 and row 239; without the adjustment its right and bottom edges
  // would lie outside the picture.
  painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
  return picture;
}

bool CSplash::FilterAppMessage(QEvent* event) {
  if (!SplashWindow) return false;
  // A message box or dialog that came up over the splash takes the key or click it is given (the
  // splash goes all the same): its button answered on the first click, not the second.
  const bool takes = !QApplication::activeModalWidget();
  switch (event->type()) {
    // The splash stays up here: hiding it now would let the KeyPress that follows through to the
    // main window.
    case QEvent::ShortcutOverride:
      // No shortcut may act on a key the splash takes.
      if (takes) event->accept();
      return takes;
    case QEvent::KeyPress:
      HideSplash();
      return takes;
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: {
      const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
      if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton)
        return false;
      HideSplash();
      return takes;
    }
    default:
      return false;
  }
}

void CSplash::HideSplash() {
  if (!SplashWindow) return;
  QWidget* owner = SplashWindow->parentWidget();
  SplashWindow->close();
  // Delete-on-close defers the deletion, so the pointer is cleared by hand to let ShowSplash and
  // the filter see at once that the splash is gone.
  SplashWindow = nullptr;
  if (owner) owner->update();
}

void CSplash::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, bitmap_);
}

}  // namespace koval::client
