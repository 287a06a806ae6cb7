/*
 * Watches key presses across the whole application and picks out Alt chords. PromisedKey turns a
 * tool's text into a key, Promise stores the action under it, and eventFilter triggers that action
 * when the chord lands in the owning window. Other chords are swallowed only where a text widget
 * would receive them.
 */
#include "client/widgets/AltKeys.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>

namespace koval::client {
namespace {

// An editable combo box is tested itself because it holds the focus for its inner edit.
bool TakesText(const QWidget* widget) {
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
         qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

}  // namespace

AltKeys::AltKeys(QWidget& window) : QObject(&window), window_(window) {
  qApp->installEventFilter(this);
}

AltKeys::~AltKeys() {
  qApp->removeEventFilter(this);
}

void AltKeys::Promise(int key, QAction* action) {
  // A second promise of the same key replaces the first.
  if (key != 0 && action) promised_[key] = action;
}

int AltKeys::PromisedKey(const QString& text) {
  static const QRegularExpression promise(QStringLiteral("ALT\\+([A-Z0-9])"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = promise.match(text);
  if (!match.hasMatch()) return 0;
  // For "alt+s" the letter becomes 'S', 18 past 'A', and Qt::Key_A + 18 is Qt::Key_S.
  const QChar letter = match.captured(1).at(0).toUpper();
  return letter.isDigit() ? Qt::Key_0 + letter.digitValue() : Qt::Key_A + (letter.unicode() - 'A');
}

bool AltKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto& key = static_cast<const QKeyEvent&>(*event);
  const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
  // Ctrl+Alt passes through: Windows reports AltGr that way, and some layouts type characters with
  // it.
  if (!(held & Qt::AltModifier) || (held & (Qt::ControlModifier | Qt::MetaModifier))) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // A key goes on to the parents its receiver leaves it to: it is judged once, where it lands.
  const QWidget* focus = QApplication::focusWidget();
  if (!widget || (focus && widget != focus)) return false;
  if (widget->window() == window_.window()) {
    // A destroyed action leaves a null QPointer and its chord counts as unpromised; a disabled one
    // still uses up the chord.
    if (auto found = promised_.find(key.key()); found != promised_.end() && found->second) {
      if (found->second->isEnabled()) found->second->trigger();
      return true;
    }
  }
  return TakesText(widget);
}

}  // namespace koval::client
