#include "client/widgets/FieldLabel.h"

#include <QFormLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

namespace koval::client {

QString CaptionName(const QString& caption) {
  static const QRegularExpression colons(QStringLiteral("[:：]"));
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  static const QRegularExpression latin(QStringLiteral("[A-Za-z0-9]"));
  static const QRegularExpression key(QStringLiteral("\\(&.\\)|&(?=.)"));
  const QString text = QString(caption).remove(key).remove(colons).trimmed();
  QString name;
  qsizetype from = 0;
  for (QRegularExpressionMatchIterator run = blanks.globalMatch(text); run.hasNext();) {
    const QRegularExpressionMatch gap = run.next();
    name += text.mid(from, gap.capturedStart() - from);
    from = gap.capturedEnd();
    // Only two Latin words keep a blank between them.
    if (latin.match(text.mid(gap.capturedStart() - 1, 1)).hasMatch() &&
        latin.match(text.mid(from, 1)).hasMatch())
      name += u' ';
  }
  return name + text.mid(from);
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
    if (before) QWidget::setTabOrder(before, control);
    before = control;
  }
}

}  // namespace koval::client
