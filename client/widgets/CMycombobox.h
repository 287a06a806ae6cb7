#pragma once
// The in-place combo box of the grid windows: Enter, and the arrow keys while its list is
// closed, go to the parent window; with the list open the arrows move in the list.
#include <QComboBox>

namespace koval::client {

class CMycombobox : public QComboBox {
  Q_OBJECT

 public:
  explicit CMycombobox(QWidget* parent = nullptr);

  static bool Forwards(int key, bool listOpen);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace koval::client
