#pragma once
// A page of the style sheet. Its controls are made once; each opening of the sheet starts the
// page afresh the first time it is shown (OnInitDialog moves its values into the controls), and
// the controls' contents go back into the values when the page is left or the sheet is
// confirmed while it shows (UpdateData). A page never shown in an opening keeps its values.
#include <QWidget>

namespace koval::pressroom {

class SheetPage : public QWidget {
 public:
  using QWidget::QWidget;

  virtual void OnInitDialog() = 0;
  // save: the controls into the values (false, after telling the operator, when a control holds
  // what its value cannot take); else the values into the controls.
  virtual bool UpdateData(bool save) = 0;

  bool m_bCreated = false;
};

}  // namespace koval::pressroom
