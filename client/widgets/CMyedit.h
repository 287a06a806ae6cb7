#pragma once
// The in-place cell editor of the grid windows: Enter and the navigation keys that would leave
// the text go to the parent window, which moves the editor to the next cell.
#include <QLineEdit>

namespace koval::client {

class CMyedit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CMyedit(QWidget* parent = nullptr);

  enum class KeyAction {
    Forward,          // the parent gets the key
    Default,          // the edit handles it as any edit does
    CollapseToStart,  // the selection becomes an empty one at the start; nothing else
  };
  // What a key does with the text `length` characters long and the selection [start, end).
  static KeyAction ActionOf(int key, int length, int start, int end);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// Hands a key to the immediate parent as a key press of its own, as the in-place editors do.
void ForwardKeyToParent(QWidget& editor, int key);

}  // namespace koval::client
