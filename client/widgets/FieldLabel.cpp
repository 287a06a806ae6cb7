#include "client/widgets/FieldLabel.h"

#include <QLabel>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

namespace koval::client {

QString CaptionName(const QString& caption) {
  static const QRegularExpression unread(QStringLiteral("[\\s:：]"));
  return QString(caption).remove(unread);
}

void NameByCaption(QWidget& field, const QLabel& caption, QWidget* chooser) {
  const QString name = CaptionName(caption.text());
  field.setAccessibleName(name);
  if (chooser) chooser->setAccessibleName(name + QStringLiteral(" 选择"));
}

}  // namespace koval::client
