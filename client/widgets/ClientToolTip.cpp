/*
 * Builds a tip's rich text from escaped words and sets it on a widget together with a plain
 * description for screen readers.
 */
#include "client/widgets/ClientToolTip.h"

#include <QWidget>

namespace koval::client {

QString ClientToolTipText(const QString& title, const QString& line) {
  return QStringLiteral(
             "<div align=\"center\"><b><font color=\"#0000ff\">%1</font></b></div>"
             "<hr style=\"background-color:#00aa00;color:#00aa00\"/>%2")
      .arg(title.toHtmlEscaped(), line.toHtmlEscaped());
}

void SetClientToolTip(QWidget* widget, const QString& title, const QString& line) {
  SetTipHeardPlain(widget, ClientToolTipText(title, line), title, line);
}

void SetTipHeardPlain(QWidget* widget, const QString& html, const QString& title,
                      const QString& line) {
  widget->setToolTip(html);
  widget->setAccessibleDescription(line.isEmpty() || line == title ? title : title + ": " + line);
}

}  // namespace koval::client
