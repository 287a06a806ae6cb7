#pragma once
// Runs a handler when a control loses the keyboard focus (the kill-focus notifications of the
// condition controls). Opening a combo box's list is no leaving of it.
#include <QObject>
#include <functional>

class QWidget;

namespace koval::client::query {

void OnFocusLost(QWidget* control, std::function<void()> handler);

}  // namespace koval::client::query
