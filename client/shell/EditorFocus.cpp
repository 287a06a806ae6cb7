#include "client/shell/EditorFocus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace koval::client {

bool LeftEditor(const QWidget& editor, const QFocusEvent& event) {
  if (event.reason() == Qt::PopupFocusReason || event.reason() == Qt::ActiveWindowFocusReason)
    return false;
  // Qt names the widget that takes the focus before it tells the one that loses it.
  const QWidget* now = QApplication::focusWidget();
  if (!now || now->window() != editor.window()) return false;
  // A click on a button that takes no focus (the cell's picker button) or on the window's
  // background hands the focus to a window around the editor: the edit goes on.
  if (event.reason() == Qt::MouseFocusReason && now->isAncestorOf(&editor)) return false;
  return now != &editor && !editor.isAncestorOf(now);
}

}  // namespace koval::client
