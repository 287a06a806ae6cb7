#include "tests/support/qt/UserInput.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextEdit>
#include <QWindow>
#include <limits>
#include <vector>

#include "platform/ui/qt/FlexGrid.h"

namespace koval::test {
namespace {

std::string Str(const QString& text) {
  return text.toStdString();
}

QString CaptionOf(const QWidget& widget) {
  if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
  if (auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
  if (auto* group = qobject_cast<const QGroupBox*>(&widget)) return group->title();
  return {};
}

bool IsInput(const QWidget& widget) {
  if (qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget) ||
      qobject_cast<const QTextEdit*>(&widget))
    return true;
  // The line edit inside a combo or spin box is part of that control, not a field of its own.
  if (!qobject_cast<const QLineEdit*>(&widget)) return false;
  const QWidget* parent = widget.parentWidget();
  return !(qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent));
}

QRect GlobalRect(const QWidget& widget) {
  return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// The centre of the widget; of a check box or radio button, the centre of its box and text,
// where a click takes (the widget may be wider).
QPoint Aim(const QWidget& widget, QPoint at) {
  if (at != QPoint(-1, -1)) return at;
  if (auto* check = qobject_cast<const QCheckBox*>(&widget)) {
    QStyleOptionButton option;
    option.initFrom(check);
    option.text = check->text();
    return check->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, check).center();
  }
  if (auto* radio = qobject_cast<const QRadioButton*>(&widget)) {
    QStyleOptionButton option;
    option.initFrom(radio);
    option.text = radio->text();
    return radio->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, radio).center();
  }
  return widget.rect().center();
}

// Input goes to the top-level window under the point, through the window system's queue, as
// the X server would deliver it: popups, focus, double-click timing and context menus all take
// part.
void MouseAt(QTest::MouseAction action, QWidget* widget, Qt::MouseButton button, QPoint at,
             Qt::KeyboardModifiers modifiers = {}) {
  ASSERT_TRUE(widget) << "nothing to click";
  ASSERT_TRUE(widget->isVisible()) << "the widget to click is not shown";
  QWindow* window = widget->window()->windowHandle();
  ASSERT_TRUE(window) << "the widget's window is not on screen";
  // A window shown a moment ago is aimed at as the screen shows it: laid out, and exposed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  if (!window->isExposed()) ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  const QPoint local = window->mapFromGlobal(widget->mapToGlobal(Aim(*widget, at)));
  QTest::mouseEvent(action, window, button, modifiers, local);
}

QWidget* CellTarget(ui::FlexGrid& grid, int row, int col, QPoint* at) {
  const QRect cell = grid.CellRect(row, col);
  const QRect viewport = grid.viewport()->geometry();
  if (cell.isEmpty()) {
    ADD_FAILURE() << "cell (" << row << ", " << col << ") has no place in the grid";
    return nullptr;
  }
  // Heading rows and the marker column are drawn by the grid's headers, around the viewport.
  QWidget* target = grid.viewport();
  if (row < grid.FixedRows() && grid.horizontalHeader()->isVisible())
    target = grid.horizontalHeader()->viewport();
  else if (grid.FixedCols() > 0 && col == 0 && grid.verticalHeader()->isVisible())
    target = grid.verticalHeader()->viewport();
  const QPoint centre = target->mapFrom(&grid, cell.center());
  if (!target->rect().contains(centre) ||
      (target == grid.viewport() && !viewport.intersects(cell))) {
    ADD_FAILURE() << "cell (" << row << ", " << col << ") is not in view";
    return nullptr;
  }
  *at = centre;
  return target;
}

void SendText(const QString& text) {
  QObject* focus = QGuiApplication::focusObject();
  ASSERT_TRUE(focus) << "nothing has the focus to take \"" << Str(text) << "\"";
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QCoreApplication::sendEvent(focus, &commit);
}

bool NeedsShift(QChar c) {
  static const QString shifted = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
  return c.isUpper() || shifted.contains(c);
}

}  // namespace

void ShowOnDesktop(QWidget& window, QSize size) {
  if (size.isValid()) window.resize(size);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << "the window never appeared";
  window.raise();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << "the window never got the focus";
}

QString ReadableCaption(const QString& caption) {
  static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)"));
  QString text = caption;
  text.remove(mnemonic);
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text.trimmed();
}

QWidget* Shown(QWidget& root, const QString& caption) {
  const QString wanted = ReadableCaption(caption);
  QList<QWidget*> found;
  QList<QWidget*> widgets = root.findChildren<QWidget*>();
  widgets.prepend(&root);
  for (QWidget* widget : widgets)
    if (widget->isVisible() && ReadableCaption(CaptionOf(*widget)) == wanted) found.append(widget);
  if (found.size() != 1) {
    ADD_FAILURE() << found.size() << " widgets show \"" << Str(caption) << "\"";
    return nullptr;
  }
  return found.front();
}

QAbstractButton* Button(QWidget& root, const QString& caption) {
  auto* button = qobject_cast<QAbstractButton*>(Shown(root, caption));
  if (!button) ADD_FAILURE() << "no button \"" << Str(caption) << "\"";
  return button;
}

QWidget* FieldBeside(QWidget& root, const QString& caption) {
  QWidget* label = Shown(root, caption);
  if (!label) return nullptr;
  const QRect at = GlobalRect(*label);
  QWidget* best = nullptr;
  int bestDistance = std::numeric_limits<int>::max();
  bool bestOnLine = false;
  for (QWidget* widget : root.findChildren<QWidget*>()) {
    if (!widget->isVisible() || !IsInput(*widget)) continue;
    const QRect field = GlobalRect(*widget);
    const bool onLine = field.left() >= at.right() - 2 && field.top() <= at.center().y() &&
                        field.bottom() >= at.center().y();
    const bool below =
        field.top() >= at.bottom() - 2 && field.left() <= at.right() && field.right() >= at.left();
    if (!onLine && !below) continue;
    const int distance = onLine ? field.left() - at.right() : field.top() - at.bottom();
    if ((onLine && !bestOnLine) || (onLine == bestOnLine && distance < bestDistance)) {
      best = widget;
      bestDistance = distance;
      bestOnLine = onLine;
    }
  }
  if (!best) ADD_FAILURE() << "no field beside \"" << Str(caption) << "\"";
  return best;
}

void Click(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers) {
  MouseAt(QTest::MouseClick, widget, Qt::LeftButton, at, modifiers);
}

void DoubleClick(QWidget* widget, QPoint at) {
  MouseAt(QTest::MouseDClick, widget, Qt::LeftButton, at);
}

void RightClick(QWidget* widget, QPoint at) {
  MouseAt(QTest::MouseClick, widget, Qt::RightButton, at);
}

void ClickCell(ui::FlexGrid& grid, int row, int col, Qt::KeyboardModifiers modifiers) {
  QPoint at;
  if (QWidget* target = CellTarget(grid, row, col, &at)) Click(target, at, modifiers);
}

void DoubleClickCell(ui::FlexGrid& grid, int row, int col) {
  QPoint at;
  if (QWidget* target = CellTarget(grid, row, col, &at)) DoubleClick(target, at);
}

void RightClickCell(ui::FlexGrid& grid, int row, int col) {
  QPoint at;
  if (QWidget* target = CellTarget(grid, row, col, &at)) RightClick(target, at);
}

void OpenBranch(QTreeView& tree, const QModelIndex& branch) {
  if (tree.isExpanded(branch)) return;
  // Where the wheel would bring it, then a click on the sign left of its text.
  tree.scrollTo(branch);
  const QRect item = tree.visualRect(branch);
  ASSERT_TRUE(tree.viewport()->rect().intersects(item)) << "the branch is not in view";
  Click(tree.viewport(), QPoint(item.left() - tree.indentation() / 2, item.center().y()));
  ASSERT_TRUE(tree.isExpanded(branch)) << "the branch did not open";
}

void OpenBranches(QTreeView& tree, const QModelIndex& index) {
  std::vector<QModelIndex> closed;
  for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
    if (!tree.isExpanded(above)) closed.insert(closed.begin(), above);
  for (const QModelIndex& branch : closed) OpenBranch(tree, branch);
  tree.scrollTo(index);
}

void ClickItem(QAbstractItemView& view, const QModelIndex& index) {
  const QRect item = view.visualRect(index);
  ASSERT_TRUE(view.viewport()->rect().intersects(item)) << "the item is not in view";
  Click(view.viewport(), item.center());
}

void DoubleClickItem(QAbstractItemView& view, const QModelIndex& index) {
  const QRect item = view.visualRect(index);
  ASSERT_TRUE(view.viewport()->rect().intersects(item)) << "the item is not in view";
  DoubleClick(view.viewport(), item.center());
}

void ScrollToEnd(QAbstractScrollArea& view, Qt::Orientation orientation) {
  QScrollBar* bar =
      orientation == Qt::Horizontal ? view.horizontalScrollBar() : view.verticalScrollBar();
  ASSERT_TRUE(bar->isVisible()) << "the view has no such scroll bar";
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = orientation;
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.pageStep = bar->pageStep();
  option.singleStep = bar->singleStep();
  const QRect arrow =
      bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar);
  // Just before the far arrow lies the trough, until the slider reaches it.
  const QPoint at = orientation == Qt::Horizontal ? QPoint(arrow.left() - 2, arrow.center().y())
                                                  : QPoint(arrow.center().x(), arrow.top() - 2);
  for (int clicks = 0; clicks < 100 && bar->value() < bar->maximum(); ++clicks) Click(bar, at);
  ASSERT_EQ(bar->value(), bar->maximum()) << "the view did not scroll to its end";
}

QWidget* FocusWidget() {
  return QApplication::focusWidget();
}

// The window the keys reach: the one with the focus, once the window system has given it back
// (a message box just closed hands it back a moment later).
QWindow* KeyWindow() {
  QTest::qWaitFor([] { return QGuiApplication::focusWindow() != nullptr; }, 2000);
  return QGuiApplication::focusWindow();
}

void Type(const QString& text) {
  for (const QChar c : text) {
    QWindow* window = KeyWindow();
    ASSERT_TRUE(window) << "no window has the focus to take \"" << Str(text) << "\"";
    // Chinese arrives from the input method as committed text; the rest as keys.
    if (c.unicode() >= 0x80) {
      SendText(QString(c));
      continue;
    }
    const char ascii = static_cast<char>(c.unicode());
    const Qt::KeyboardModifiers modifiers = NeedsShift(c) ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::sendKeyEvent(QTest::Click, window, QTest::asciiToKey(ascii), QString(c), modifiers);
  }
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWindow* window = KeyWindow();
  ASSERT_TRUE(window) << "no window has the focus to take the key";
  QTest::keyClick(window, key, modifiers);
}

QAbstractItemView* OpenList(QWidget& widget) {
  auto* combo = qobject_cast<QComboBox*>(&widget);
  if (!combo) {
    ADD_FAILURE() << "not a combo box";
    return nullptr;
  }
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = combo->isEditable();
  const QRect arrow =
      combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
  Click(combo, arrow.isValid() ? arrow.center() : QPoint(-1, -1));
  QAbstractItemView* list = combo->view();
  if (!list || !list->isVisible() || !QTest::qWaitForWindowExposed(list->window())) {
    ADD_FAILURE() << "the combo's list did not open";
    return nullptr;
  }
  return list;
}

void ChooseInCombo(QWidget& widget, const QString& text) {
  auto* combo = qobject_cast<QComboBox*>(&widget);
  ASSERT_TRUE(combo) << "not a combo box";
  const int entry = combo->findText(text);
  ASSERT_GE(entry, 0) << "\"" << Str(text) << "\" is not in the list";
  QAbstractItemView* list = OpenList(*combo);
  ASSERT_TRUE(list);
  const QModelIndex index =
      combo->model()->index(entry, combo->modelColumn(), combo->rootModelIndex());
  // Where a person would scroll a long list with the wheel; this changes only what the list shows.
  list->scrollTo(index);
  const QRect item = list->visualRect(index);
  // A move first, as the pointer travels there: the list ignores a release that comes with no
  // move right after it opened.
  MouseAt(QTest::MouseMove, list->viewport(), Qt::NoButton, item.center());
  Click(list->viewport(), item.center());
  Settle();
}

void ChooseInMenu(QMenu& menu, const QString& text) {
  const QString wanted = ReadableCaption(text);
  for (QAction* action : menu.actions()) {
    if (ReadableCaption(action->text()) != wanted) continue;
    ASSERT_TRUE(action->isEnabled()) << "\"" << Str(text) << "\" is disabled";
    const QRect item = menu.actionGeometry(action);
    MouseAt(QTest::MouseMove, &menu, Qt::NoButton, item.center());
    Click(&menu, item.center());
    Settle();
    return;
  }
  FAIL() << "the menu offers no \"" << Str(text) << "\"";
}

void ChooseInMenuBar(QMenuBar& bar, const QString& menu, const QString& text) {
  const QString wanted = ReadableCaption(menu);
  for (QAction* action : bar.actions()) {
    if (ReadableCaption(action->text()) != wanted || !action->menu()) continue;
    Click(&bar, bar.actionGeometry(action).center());
    QMenu* open = OpenMenu();
    ASSERT_TRUE(open) << "the menu \"" << Str(menu) << "\" did not open";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(open));
    ChooseInMenu(*open, text);
    return;
  }
  FAIL() << "the menu bar has no menu \"" << Str(menu) << "\"";
}

QMenu* OpenMenu() {
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void Settle() {
  for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
}

}  // namespace koval::test
