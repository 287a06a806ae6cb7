/*
 * Derives accessible names from visible captions and sets the tab order of controls. The naming
 * functions that start from a caption go through CaptionName, so fields, their choosers and lists
 * are cleaned by the same rule; NameRange takes its name as given.
 */
#include "client/widgets/FieldLabel.h"

#include "platform/ui/qt/SpokenWords.h"

#include <QFormLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

namespace koval::client {

QString CaptionName(const QString& caption) {
  // Matches the ASCII and the full-width colon, and is compiled once for all calls.
  static const QRegularExpression colons(QStringLiteral("[:：]"));
  return ui::SpokenWords(QString(caption).remove(colons));
}

void NameByCaption(QWidget& field, const QLabel& caption, QWidget* chooser) {
  const QString name = CaptionName(caption.text());
  field.setAccessibleName(name);
  if (chooser) chooser->setAccessibleName(name + QStringLiteral(" 选择"));
}

void NameFormFields(const QFormLayout& form) {
  for (int row = 0; row < form.rowCount(); ++row) {
    QLayoutItem* label = form.itemAt(row, QFormLayout::LabelRole);
    QLayoutItem* field = form.itemAt(row, QFormLayout::FieldRole);
    const auto* caption = label ? qobject_cast<const QLabel*>(label->widget()) : nullptr;
    // Rows without a label, or whose field is a layout instead of a widget, are passed over and
    // keep the names they have.
    if (caption && field && field->widget()) NameByCaption(*field->widget(), *caption);
  }
}

void NameRange(QWidget& from, QWidget& to, const QString& name) {
  from.setAccessibleName(name + QStringLiteral(" 起"));
  to.setAccessibleName(name + QStringLiteral(" 止"));
}

void NameList(QWidget& list, const QString& window, const QString& lists) {
  list.setAccessibleName(CaptionName(window) + u' ' + CaptionName(lists));
}

void TabInOrder(std::initializer_list<QWidget*> controls) {
  TabInOrder(std::vector<QWidget*>(controls));
}

void TabInOrder(const std::vector<QWidget*>& controls) {
  QWidget* before = nullptr;
  for (QWidget* control : controls) {
    // Links neighbours in pairs: a, b, c gives a to b, then b to c.
    if (before) QWidget::setTabOrder(before, control);
    before = control;
  }
}

}  // namespace koval::client
