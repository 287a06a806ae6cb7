#pragma once
// The in-place editor of the bottom notes grid: Enter, Up and Down, and the keys that would
// leave the text at its edges, go to the parent (the notes page) as key presses of its own,
// which moves the editor to another cell.
#include <QLineEdit>

namespace koval::pressroom {

class CMyedit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CMyedit(QWidget* parent = nullptr);

  enum class KeyAction {
    Forward,          // the parent gets the key
    Default,          // the edit handles it as any edit does
    CollapseToStart,  // the selection becomes an empty one at the start
  };
  // What a key does with a text `length` characters long and the selection [start, end).
  static KeyAction ActionOf(int key, int length, int start, int end);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A key press of the editor's own, sent to its parent.
void ForwardKeyToParent(QWidget& editor, int key);
// Shift, Control, Alt and the like, pressed alone (on the way to a capital or a shortcut): an
// editor keeps them, since the notes page takes any key that reaches it as leaving the cell.
bool IsModifierKey(int key);

}  // namespace koval::pressroom
