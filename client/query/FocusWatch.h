#pragma once
// Runs a handler when a control loses the keyboard focus (the kill-focus notifications of the
// condition controls). An editable combo box's focus sits in its line edit, so both are watched.
#include <QObject>
#include <functional>

class QWidget;

namespace koval::client::query {

void OnFocusLost(QWidget* control, std::function<void()> handler);

}  // namespace koval::client::query
