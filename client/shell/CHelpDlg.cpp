/*
 * Fills a popup window with one label and closes it, as accepted, when a mouse button is released
 * over that label.
 */
#include "client/shell/CHelpDlg.h"

#include <QEvent>
#include <QLabel>

namespace koval::client {

CHelpDlg::CHelpDlg(QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), Picture(new QLabel(this)) {
  setStyleSheet(QStringLiteral("CHelpDlg { border: 1px solid black; }"));
  resize(300, 325);
  Picture->move(0, 0);
  Picture->resize(size());
  // A plain label has no click signal, so its events are watched by the dialog.
  Picture->installEventFilter(this);
}

bool CHelpDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Picture && event->type() == QEvent::MouseButtonRelease) {
    accept();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace koval::client
