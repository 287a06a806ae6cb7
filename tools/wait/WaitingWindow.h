#pragma once
// The one window of the waiting program: the text and a busy bar, on top of the other windows,
// until the program that started it ends it.
#include <QWidget>

namespace koval::wait {

class WaitingWindow : public QWidget {
  Q_OBJECT

 public:
  explicit WaitingWindow(const QString& text);
};

}  // namespace koval::wait
