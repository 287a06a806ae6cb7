#pragma once
// The look the client's dialogs share: one background colour under every control, labels drawn
// on it without a background of their own.
#include <QColor>
#include <QString>
#include <initializer_list>
#include <utility>

class QPushButton;
class QWidget;

namespace koval::client {

void SetDialogBackground(QWidget& dialog, const QColor& colour);

// Labelled fields, framed when asked, above a row of buttons on the right.
void LayOutFieldsAndButtons(QWidget& dialog,
                            std::initializer_list<std::pair<QString, QWidget*>> fields,
                            std::initializer_list<QPushButton*> buttons, bool framed = false);

}  // namespace koval::client
