#include "client/query/FocusWatch.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace koval::client::query {
namespace {

class FocusWatch : public QObject {
 public:
  FocusWatch(QObject* owner, std::function<void()> handler)
      : QObject(owner), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
      handler_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> handler_;
};

}  // namespace

void OnFocusLost(QWidget* control, std::function<void()> handler) {
  auto* watch = new FocusWatch(control, std::move(handler));
  if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
    combo->lineEdit()->installEventFilter(watch);
  else
    control->installEventFilter(watch);
}

}  // namespace koval::client::query
