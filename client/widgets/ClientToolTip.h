#pragma once
// The tooltip style of the client's dialogs: a blue, centred, bold title, a green rule and one
// line of text.
#include <QString>

class QWidget;

namespace koval::client {

QString ClientToolTipText(const QString& title, const QString& line);
void SetClientToolTip(QWidget* widget, const QString& title, const QString& line);

}  // namespace koval::client
