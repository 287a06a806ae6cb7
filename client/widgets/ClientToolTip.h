#pragma once
// The tooltip style of the client's dialogs: a blue, centred, bold title, a green rule and one
// line of text.
#include <QString>

class QWidget;

namespace koval::client {

QString ClientToolTipText(const QString& title, const QString& line);
void SetClientToolTip(QWidget* widget, const QString& title, const QString& line);
// Gives a widget a tip in rich text, and a reader the tip's words without the markup: the title,
// and the line after it when it says more.
void SetTipHeardPlain(QWidget* widget, const QString& html, const QString& title,
                      const QString& line);

}  // namespace koval::client
