#pragma once
// A push button that hides itself as soon as it loses the keyboard focus: a button shown for one
// moment's choice (beside an in-place editor) that goes when the operator moves on.
#include <QPushButton>

namespace koval::client {

class CFocusButton : public QPushButton {
  Q_OBJECT

 public:
  using QPushButton::QPushButton;

 protected:
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace koval::client
