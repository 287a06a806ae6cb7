/*
 * Tries each printable key on a copy of the spin box's text, through the box's own validate(),
 * before the box handles the key. An Invalid answer shows the given words as a tooltip under the
 * field. The key then goes on to the box either way.
 */
#include "client/widgets/NumberTakes.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

namespace koval::client {
namespace {

// Lives as the field's child and watches its keys.
class TakesWatch : public QObject {
 public:
  TakesWatch(QAbstractSpinBox& field, QString takes)
      : QObject(&field), field_(field), takes_(std::move(takes)) {
    field.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &field_ && event->type() == QEvent::KeyPress &&
        Refuses(static_cast<const QKeyEvent&>(*event)))
      QToolTip::showText(field_.mapToGlobal(QPoint(0, field_.height())), takes_, &field_);
    return false;
  }

 private:
  // Whether the field's own check refuses the text the key would make of what it holds.
  bool Refuses(const QKeyEvent& key) const {
    const QString typed = key.text();
    if (typed.isEmpty() || !typed.at(0).isPrint() ||
        (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
      return false;
    // QAbstractSpinBox keeps its lineEdit() protected, so the edit is looked up as a child.
    const QLineEdit* edit = field_.findChild<QLineEdit*>();
    if (!edit) return false;
    QString text = edit->text();
    int at = edit->cursorPosition();
    // Typing replaces a selection: "125" with "25" selected and 7 typed is checked as "17".
    if (edit->hasSelectedText()) {
      at = edit->selectionStart();
      text.remove(at, static_cast<int>(edit->selectedText().size()));
    }
    text.insert(at, typed);
    int position = at + static_cast<int>(typed.size());
    // Intermediate, a text that may still become valid, brings no tooltip.
    return field_.validate(text, position) == QValidator::Invalid;
  }

  QAbstractSpinBox& field_;
  const QString takes_;
};

}  // namespace

void SayWhatItTakes(QAbstractSpinBox& field, const QString& takes) {
  new TakesWatch(field, takes);
}

}  // namespace koval::client
