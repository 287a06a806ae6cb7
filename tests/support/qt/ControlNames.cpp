#include "tests/support/qt/ControlNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include "tests/support/qt/UserInput.h"

namespace koval::test {
namespace {

// The control a part belongs to: a combo's or spin box's own line edit is the box.
QWidget* ControlOf(QWidget* widget) {
  QWidget* parent = widget ? widget->parentWidget() : nullptr;
  if (parent && (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent)))
    return parent;
  return widget;
}

QString NameOf(QWidget* widget) {
  QAccessibleInterface* read = QAccessible::queryAccessibleInterface(widget);
  return read ? read->text(QAccessible::Name).trimmed() : QString();
}

// The class without its namespace.
QString ClassOf(const QWidget& widget) {
  return QString::fromLatin1(widget.metaObject()->className()).section(QStringLiteral("::"), -1);
}

std::string Told(QWidget* widget) {
  return (ClassOf(*widget) + QStringLiteral(": ") + NameOf(widget)).toStdString();
}

bool TakesTab(const QWidget& widget) {
  return (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// A frame's caption is what Qt gives a field inside it that has no name of its own: right for
// the frame's one field, no name at all when the frame holds several.
bool NamedOnlyByItsFrame(const QWidget& window, QWidget* control) {
  const auto* frame = qobject_cast<const QGroupBox*>(control->parentWidget());
  if (!frame || !control->accessibleName().isEmpty() || NameOf(control) != frame->title().trimmed())
    return false;
  // A button is named by its own caption, whichever frame has the same words.
  if (const auto* button = qobject_cast<const QAbstractButton*>(control);
      button && !button->text().isEmpty())
    return false;
  int fields = 0;
  for (QWidget* other : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (other->isVisibleTo(&window) && TakesTab(*other) && ControlOf(other) == other) ++fields;
  return fields > 1;
}

// Blanks read out between two words that are no Latin words or figures.
bool SpacedOut(const QString& name) {
  static const QRegularExpression spacedOut(
      QStringLiteral("[^A-Za-z0-9\\s]\\s{2,}[^A-Za-z0-9\\s]"));
  return spacedOut.match(name).hasMatch();
}

// A name a reader says that is no caption: a combo box named by nothing but the entry it shows
// (on this platform a reader hears a box's value as its name), the blanks that space a caption
// out, its colon or its key ("(D)", "(-)") read out, a button heard by its dots. Empty when the
// name is a caption's words (one blank may part two of them: "产品资料 全部").
QString Misheard(QWidget& widget) {
  const QString name = NameOf(&widget);
  if (auto* box = qobject_cast<QComboBox*>(&widget);
      box && box->accessibleName().trimmed().isEmpty() && name == box->currentText().trimmed())
    return name;
  // A key is any one mark in brackets, "(&-)" as much as "(D)"; "(%)" is a unit.
  static const QRegularExpression marks(
      QStringLiteral("[:：]$|\\(&?[\\x{21}-\\x{24}\\x{26}\\x{27}\\x{2A}-\\x{7E}]\\)"));
  static const QRegularExpression dots(QStringLiteral("^[.…。]+$"));
  if (SpacedOut(name) || marks.match(name).hasMatch() || dots.match(name).hasMatch()) return name;
  return QString();
}

// What a reader hears amiss in the column headings of a list, tree or grid, its hidden headings
// included (a reader walks them): a heading Qt numbers for want of one ("1"), or spaced out.
std::vector<QString> HeadingsMisheard(QAbstractItemView& view) {
  std::vector<QString> misheard;
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view);
  static const QRegularExpression numbered(QStringLiteral("^\\d+$"));
  for (int i = 0; table && i < table->childCount(); ++i) {
    QAccessibleInterface* child = table->child(i);
    if (!child || child->role() != QAccessible::ColumnHeader) continue;
    const QString name = child->text(QAccessible::Name).trimmed();
    if (numbered.match(name).hasMatch() || SpacedOut(name)) misheard.push_back(name);
  }
  return misheard;
}

// A description that is only a dialog's answer the control's name does not say: "选择树" heard
// with "确认", "退出" with "取消" tells the operator the button does what it does not.
QString GainsaidBy(QWidget& widget) {
  QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&widget);
  if (!read) return QString();
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  static const QRegularExpression answer(QStringLiteral("^(确定|确认|取消|OK|Cancel)$"));
  const QString told = read->text(QAccessible::Description).remove(blanks);
  const QString name = read->text(QAccessible::Name).remove(blanks);
  return answer.match(told).hasMatch() && !name.contains(told) ? told : QString();
}

}  // namespace

std::vector<std::string> TabRound(QWidget& window) {
  std::vector<std::string> round;
  QWidget* first = ControlOf(QApplication::focusWidget());
  QWidget* at = first;
  QWidget* told = nullptr;
  for (int step = 0; step < 60 && at && at->window() == &window; ++step) {
    if (at != told) round.push_back(Told(at));
    told = at;
    Press(Qt::Key_Tab);
    at = ControlOf(QApplication::focusWidget());
    if (at == first) break;
  }
  return round;
}

std::vector<std::string> UnnamedControls(const QWidget& window) {
  std::vector<std::string> unnamed;
  const QString title = window.windowTitle().isEmpty()
                            ? QString::fromLatin1(window.metaObject()->className())
                            : window.windowTitle();
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    // A hidden button is still in the tree a reader walks.
    const bool hiddenButton = qobject_cast<QAbstractButton*>(widget) && widget->isHidden();
    if (widget->window() != &window || (!widget->isVisibleTo(&window) && !hiddenButton) ||
        !TakesTab(*widget))
      continue;
    // A part of a box, a tab bar or tab widget whose tabs name its pages, and a widget that
    // hands its focus to another control (that control is checked instead).
    if (ControlOf(widget) != widget || qobject_cast<QTabBar*>(widget) ||
        qobject_cast<QTabWidget*>(widget))
      continue;
    if (QWidget* proxy = widget->focusProxy(); proxy && !widget->isAncestorOf(proxy)) continue;
    const QPoint at = widget->mapTo(&window, QPoint(0, 0));
    const auto told = [&](const QString& what) {
      unnamed.push_back((title + QStringLiteral(": ") + what +
                         QStringLiteral(" %1 at %2,%3")
                             .arg(widget->objectName())
                             .arg(at.x())
                             .arg(at.y()))
                            .toStdString());
    };
    // A box's list, open or not, is heard as a reader would hear it once opened.
    if (auto* box = qobject_cast<QComboBox*>(widget); box && NameOf(box->view()).isEmpty())
      told(ClassOf(*widget) + QStringLiteral("'s list"));
    if (NameOf(widget).isEmpty() || NamedOnlyByItsFrame(window, widget)) {
      told(ClassOf(*widget));
      continue;
    }
    if (const QString misheard = Misheard(*widget); !misheard.isEmpty())
      told(ClassOf(*widget) + QStringLiteral(" heard as \"") + misheard + u'"');
    if (auto* view = qobject_cast<QAbstractItemView*>(widget))
      for (const QString& heading : HeadingsMisheard(*view))
        told(ClassOf(*widget) + QStringLiteral("'s heading heard as \"") + heading + u'"');
    if (const QString gainsaid = GainsaidBy(*widget); !gainsaid.isEmpty())
      told(ClassOf(*widget) + QStringLiteral(" ") + NameOf(widget) + QStringLiteral(" described as \"") +
           gainsaid + u'"');
  }
  // A text on show is heard as it stands: its spacing blanks read out.
  for (QLabel* label : window.findChildren<QLabel*>()) {
    if (label->window() != &window || !label->isVisibleTo(&window)) continue;
    if (const QString name = NameOf(label); SpacedOut(name))
      unnamed.push_back(
          (title + QStringLiteral(": QLabel heard as \"") + name + u'"').toStdString());
  }
  return unnamed;
}

}  // namespace koval::test
