#pragma once
// A number field whose arrows keep within a range while any whole number can be typed: typed
// values are checked (or not) by the dialog that reads them, as an edit with an up-down control
// beside it behaves. A field the operator empties stays empty when it is left, for the dialog to
// refuse, instead of taking back its old value unseen.
#include <QSpinBox>

namespace koval::pressroom {

class StepSpinBox : public QSpinBox {
  Q_OBJECT

 public:
  explicit StepSpinBox(QWidget* parent = nullptr);

  void SetStepRange(int lowest, int highest);
  void stepBy(int steps) override;
  // Whether the operator left the field without a number.
  bool Empty() const;

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

 private:
  int lowest_ = 0;
  int highest_ = 100;
};

}  // namespace koval::pressroom
