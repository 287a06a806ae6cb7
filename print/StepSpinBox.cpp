#include "print/StepSpinBox.h"

#include <QLineEdit>
#include <algorithm>
#include <climits>

namespace koval::pressroom {

StepSpinBox::StepSpinBox(QWidget* parent) : QSpinBox(parent) {
  setRange(INT_MIN, INT_MAX);
}

void StepSpinBox::SetStepRange(int lowest, int highest) {
  lowest_ = lowest;
  highest_ = highest;
}

void StepSpinBox::stepBy(int steps) {
  const long long next = static_cast<long long>(value()) + steps;
  setValue(static_cast<int>(std::clamp<long long>(next, lowest_, highest_)));
}

bool StepSpinBox::Empty() const {
  return lineEdit()->text().trimmed().isEmpty();
}

void StepSpinBox::focusOutEvent(QFocusEvent* event) {
  const bool empty = Empty();
  QSpinBox::focusOutEvent(event);
  // The spin box puts its last value back into an emptied text as it is left.
  if (empty) lineEdit()->clear();
}

}  // namespace koval::pressroom
