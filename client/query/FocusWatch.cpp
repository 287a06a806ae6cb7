#include "client/query/FocusWatch.h"

#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QWidget>

namespace koval::client::query {

class FocusWatch::Filter : public QObject {
 public:
  Filter(QWidget* control, std::function<void()> handler)
      : control_(control), handler_(std::move(handler)) {
    // An editable combo box keeps the keyboard focus itself and hands its focus events to its
    // line edit directly, past any filter on the line edit: the combo is the control to watch.
    control->installEventFilter(this);
  }
  ~Filter() override {
    if (control_) control_->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
      handler_();
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QWidget> control_;
  std::function<void()> handler_;
};

FocusWatch::FocusWatch() = default;

FocusWatch::FocusWatch(QWidget* control, std::function<void()> handler)
    : filter_(std::make_unique<Filter>(control, std::move(handler))) {}

FocusWatch::~FocusWatch() = default;
FocusWatch::FocusWatch(FocusWatch&&) noexcept = default;
FocusWatch& FocusWatch::operator=(FocusWatch&&) noexcept = default;

}  // namespace koval::client::query
