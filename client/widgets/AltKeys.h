#pragma once
// Alt chords in the client's programs. The keys a window's texts promise ("保存(快捷键 ALT+S)" on a
// tool) run their command from anywhere in that window, an open cell or a field included, and no
// Alt chord types its letter into a cell or a field of any window. A visible button whose
// caption marks the letter (保存(&S)) keeps it: Qt's own mnemonics run before these keys.
//
//   keys_ = new AltKeys(*this);                        // the frame owns it
//   keys_->Promise(AltKeys::PromisedKey(tip), action);
#include <QObject>
#include <QPointer>
#include <map>

class QAction;
class QString;
class QWidget;

namespace koval::client {

class AltKeys : public QObject {
 public:
  // Watches the program's keys for as long as `window` lives (it owns the watcher).
  explicit AltKeys(QWidget& window);
  ~AltKeys() override;
  AltKeys(const AltKeys&) = delete;
  AltKeys& operator=(const AltKeys&) = delete;

  // The command `action` runs on Alt and `key` (Qt::Key_A to Qt::Key_Z, Qt::Key_0 to Qt::Key_9)
  // pressed in the window; nothing for a key of 0.
  void Promise(int key, QAction* action);
  // The key a text promises as "ALT+<letter>" (either case); 0 when it promises none.
  static int PromisedKey(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  std::map<int, QPointer<QAction>> promised_;
};

}  // namespace koval::client
