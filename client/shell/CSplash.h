#pragma once
// The splash window of the start-up: the product's picture over the new main window, gone after
// a second or at the first key or click, which it takes for itself.
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QEvent;

namespace koval::client {

class CSplash : public QWidget {
  Q_OBJECT

 public:
  static void EnableSplash(bool enable);
  // Shows the splash over `parent` when it is enabled and not showing already.
  static void ShowSplash(QWidget* parent);
  // True when the event is a key press or a mouse button press while the splash shows: the
  // splash goes and the event has no other effect.
  static bool FilterAppMessage(QEvent* event);
  static void HideSplash();
  // The splash on show, or null.
  static CSplash* Window() { return SplashWindow; }

  // The picture the splash shows.
  static QPixmap Bitmap();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  explicit CSplash(QWidget* parent);

  static inline bool SplashEnabled = false;
  static inline QPointer<CSplash> SplashWindow;

  QPixmap bitmap_;
  QTimer timer_;
};

}  // namespace koval::client
