#pragma once
// The client's date fields: a date written "yyyy-MM-dd" with a calendar to pick from, never laid
// out so narrow that a whole date does not show.
#include <QDate>
#include <QDateEdit>
#include <QSize>

namespace koval::client {

// `hint` widened so the field's edit has room for any "yyyy-MM-dd" date in its font.
QSize WholeDateSize(const QDateEdit& field, const QSize& hint);

class DateField : public QDateEdit {
  Q_OBJECT

 public:
  // The date QDateEdit starts with, or the one given.
  explicit DateField(QWidget* parent = nullptr);
  DateField(const QDate& date, QWidget* parent);

  QSize sizeHint() const override { return WholeDateSize(*this, QDateEdit::sizeHint()); }
  QSize minimumSizeHint() const override {
    return WholeDateSize(*this, QDateEdit::minimumSizeHint());
  }
};

}  // namespace koval::client
