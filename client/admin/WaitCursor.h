#pragma once
// The wait cursor around a handler's work: shown while the object lives, or until End.
#include <QApplication>
#include <QCursor>

namespace koval::client {

class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~WaitCursor() { End(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

  void End() {
    if (!shown_) return;
    shown_ = false;
    QApplication::restoreOverrideCursor();
  }

 private:
  bool shown_ = true;
};

}  // namespace koval::client
