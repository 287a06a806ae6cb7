#include "client/widgets/DateField.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>

#include "client/widgets/PartialDate.h"

namespace koval::client {
namespace {

// A date of eight digits and two dashes, each digit as wide as the font's widest.
int DateTextWidth(const QFontMetrics& metrics) {
  int digit = 0;
  for (char c = '0'; c <= '9'; ++c) digit = std::max(digit, metrics.horizontalAdvance(QChar(c)));
  return 8 * digit + 2 * metrics.horizontalAdvance(QChar('-'));
}

// The width of the edit the field lays out at `width`: the style's own place for it, as the
// field computes it (a calendar field as a combo box, with a frame whether it draws one or not).
int EditWidth(const QDateEdit& field, int width, int height) {
  const QRect rect(0, 0, width, height);
  if (field.calendarPopup()) {
    QStyleOptionComboBox option;
    option.initFrom(&field);
    option.rect = rect;
    option.editable = true;
    option.subControls = QStyle::SC_ComboBoxEditField;
    return field.style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &field)
        .width();
  }
  QStyleOptionSpinBox option;
  option.initFrom(&field);
  option.rect = rect;
  option.frame = field.hasFrame();
  option.subControls = QStyle::SC_SpinBoxEditField;
  return field.style()
      ->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, &field)
      .width();
}

// A line edit keeps two pixels on each side of its text and one for the cursor.
constexpr int kEditMargins = 5;

}  // namespace

QSize WholeDateSize(const QDateEdit& field, const QSize& hint) {
  const int needed = DateTextWidth(field.fontMetrics()) + kEditMargins;
  const int overhead = hint.width() - EditWidth(field, hint.width(), hint.height());
  return QSize(std::max(hint.width(), needed + overhead), hint.height());
}

DateField::DateField(QWidget* parent) : QDateEdit(parent) {
  setCalendarPopup(true);
  setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  TakeTypedDates(*this);
}

DateField::DateField(const QDate& date, QWidget* parent) : DateField(parent) {
  setDate(date);
}

}  // namespace koval::client
