/*
 * Tells typing apart from other input and answers it where a cell or list takes none. The two
 * factories wrap a window's rule in a callback that returns true once the typing has been refused;
 * the sound form goes through the worded one with an empty text, which Tell turns into a beep. A
 * list gets an event filter instead, which swallows such events before the list sees them.
 */
#include "client/widgets/RefusedTyping.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <utility>

#include "client/widgets/Prompt.h"

namespace koval::client {
namespace {

void Tell(const std::string& why) {
  if (why.empty())
    QApplication::beep();
  else
    Prompt(why, ui::MessageIcon::Warning);
}

// Keeps every text typed on the list it is installed on from the list's search for a row.
class SoundOnTyping : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsTyping(*event)) return QObject::eventFilter(watched, event);
    Tell({});
    return true;
  }
};

}  // namespace

bool IsTyping(const QEvent& event) {
  // A word still being composed has no commit string yet and does not count.
  if (event.type() == QEvent::InputMethod)
    return !static_cast<const QInputMethodEvent&>(event).commitString().isEmpty();
  if (event.type() != QEvent::KeyPress) return false;
  const auto& key = static_cast<const QKeyEvent&>(event);
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  // Enter, Tab and Escape carry unprintable text and arrows none, so they keep working as keys.
  return !key.text().isEmpty() && key.text().front().isPrint();
}

std::function<bool(int row, int col)> TypingRefusedWith(
    std::function<std::optional<std::string>(int row, int col)> why) {
  return [why = std::move(why)](int row, int col) {
    const std::optional<std::string> refusal = why(row, col);
    if (!refusal) return false;
    Tell(*refusal);
    return true;
  };
}

std::function<bool(int row, int col)> TypingRefusedBySound(
    std::function<bool(int row, int col)> takesNone) {
  return TypingRefusedWith(
      [takesNone = std::move(takesNone)](int row, int col) -> std::optional<std::string> {
        if (!takesNone(row, col)) return std::nullopt;
        return std::string();
      });
}

void RefuseTypingOn(QAbstractItemView& list) {
  // The list is the filter's parent, so the filter is deleted with it.
  list.installEventFilter(new SoundOnTyping(&list));
}

}  // namespace koval::client
