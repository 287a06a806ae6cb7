#pragma once
// Digits typed into a date field after a click replace the section clicked (the year, the month
// or the day), as they replace a section reached by the keyboard: a click leaves only a caret,
// and a digit put beside the section's own digits makes no date, so it was dropped.
#include <QObject>
#include <QPointer>

class QDateTimeEdit;
class QLineEdit;

namespace koval::client {

class DateSectionTyping : public QObject {
 public:
  // Lives as the field's child, watching the field and its text.
  explicit DateSectionTyping(QDateTimeEdit& field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Selects the section the caret stands in.
  void SelectSectionAtCaret();

  QDateTimeEdit& field_;
  QPointer<QLineEdit> text_;
  // A click put the caret; the next key decides whether it types over the section.
  bool clicked_ = false;
};

}  // namespace koval::client
