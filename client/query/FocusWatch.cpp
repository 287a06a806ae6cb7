#include "client/query/FocusWatch.h"

#include <QEvent>
#include <QFocusEvent>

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
  // An editable combo box keeps the keyboard focus itself and hands its focus events to its line
  // edit directly, past any filter on the line edit: the combo is the control to watch.
  control->installEventFilter(new FocusWatch(control, std::move(handler)));
}

}  // namespace koval::client::query
