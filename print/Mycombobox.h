#pragma once
// The drop-down editors of the bottom notes grid: while the list is closed, Enter and the arrow
// keys go to the parent (the notes page) as key presses of its own, as the text editor's do.
#include <QComboBox>

namespace koval::pressroom {

class Mycombobox : public QComboBox {
  Q_OBJECT

 public:
  explicit Mycombobox(QWidget* parent = nullptr);

  static bool Forwards(int key, bool listOpen);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace koval::pressroom
