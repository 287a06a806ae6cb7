#pragma once
// The ground of the finance link's dialogs: solid RGB(212, 208, 220), as the modal dialogs of the
// month-end and administration windows have it.
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace koval::client {

inline void SetDialogGround(QWidget& dialog) {
  QPalette ground = dialog.palette();
  ground.setColor(QPalette::Window, QColor(212, 208, 220));
  dialog.setPalette(ground);
  dialog.setAutoFillBackground(true);
}

}  // namespace koval::client
