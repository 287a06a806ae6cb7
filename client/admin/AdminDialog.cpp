/*
 * Gives derived dialogs their look and grid layout, and calls their OnInitDialog once, before the
 * base class handles the first show event.
 */
#include "client/admin/AdminDialog.h"

#include <QPushButton>

#include "client/widgets/DialogLook.h"

namespace koval::client {

const QColor AdminDialog::kBackground(212, 208, 220);

AdminDialog::AdminDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
  setWindowTitle(caption);
  SetDialogBackground(*this, kBackground);
}

void AdminDialog::showEvent(QShowEvent* event) {
  if (!initialised_) {
    initialised_ = true;
    OnInitDialog();
  }
  QDialog::showEvent(event);
}

// In a 600 by 400 dialog the grid takes 560 by 290 pixels from (20, 30), and the buttons stand at
// y 350, from x 20, 108 and so on.
void AdminDialog::PlaceGrid(QWidget& grid, QWidget& frame,
                            std::initializer_list<QPushButton*> buttons) {
  const QRect place = rect().adjusted(20, 30, -20, -80);
  grid.setGeometry(place);
  frame.setGeometry(QRect(QPoint(place.left() - 10, 15), place.bottomRight() + QPoint(10, 10)));
  int x = place.left();
  for (QPushButton* button : buttons) {
    button->setGeometry(x, height() - 50, 80, 25);
    x += 88;
  }
}

}  // namespace koval::client
