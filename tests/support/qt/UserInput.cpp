#include "tests/support/qt/UserInput.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWindow>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/qt/FlexGrid.h"
#include "tests/support/qt/PastTheMoment.h"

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

// Where a label's text stands, which a person reads the field beside it from: a label placed
// wider than its text may reach under the field.
QRect CaptionRect(const QWidget& widget) {
  const QRect all = GlobalRect(widget);
  const auto* label = qobject_cast<const QLabel*>(&widget);
  if (!label || label->text().isEmpty()) return all;
  const int text = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin();
  if (text >= all.width()) return all;
  const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
  QRect shown = all;
  if (align & Qt::AlignRight)
    shown.setLeft(all.right() - text);
  else if (align & Qt::AlignHCenter)
    shown = QRect(all.center().x() - text / 2, all.top(), text, all.height());
  else
    shown.setWidth(text);
  return shown;
}

// Where a person aims: the middle of the widget; on a check box or radio button, the middle of
// its mark and caption, which alone take the click (the widget may be laid out much wider).
QPoint Aim(const QWidget& widget, QPoint at) {
  if (at != QPoint(-1, -1)) return at;
  const bool check = qobject_cast<const QCheckBox*>(&widget);
  if (check || qobject_cast<const QRadioButton*>(&widget)) {
    QStyleOptionButton option;
    option.initFrom(&widget);
    option.text = static_cast<const QAbstractButton&>(widget).text();
    const QRect clickable = widget.style()->subElementRect(
        check ? QStyle::SE_CheckBoxClickRect : QStyle::SE_RadioButtonClickRect, &option, &widget);
    if (clickable.isValid()) return clickable.center();
  }
  return widget.rect().center();
}

// The keys go to the window: it is made the X server's focus window, and Qt has heard so (Qt's
// own idea of the active window may run ahead of the server's, or lag behind it). The server may
// give the focus to a window shown a moment later instead, so it is asked again every half second.
bool GiveKeysTo(QWidget& top) {
  QWindow* window = top.windowHandle();
  if (!window) return false;
  const auto focused = [window] { return QGuiApplication::focusWindow() == window; };
  if (focused()) return true;
  for (const QDeadlineTimer deadline(20000); !deadline.hasExpired();) {
    top.activateWindow();
    if (QTest::qWaitFor(focused, 500)) return true;
  }
  return false;
}

// A press in a window that has not the focus gives it the focus first, as a desktop's
// click-to-focus does (the test's X server runs no window manager): after a dialog closes, a
// click on the main window makes it take the keys again. Popups and windows under a modal
// dialog are left as they are.
void FocusByClick(QWidget& top) {
  if (top.isActiveWindow() || top.windowType() == Qt::Popup || top.windowType() == Qt::ToolTip)
    return;
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &top) return;
  EXPECT_TRUE(GiveKeysTo(top)) << "the clicked window did not take the focus";
}

// Input goes to the top-level window under the point, through the window system's queue, as
// the X server would deliver it: popups, focus, double-click timing and context menus all take
// part.
void MouseAt(QTest::MouseAction action, QWidget* widget, Qt::MouseButton button, QPoint at,
             Qt::KeyboardModifiers modifiers = {}) {
  ASSERT_TRUE(widget) << "nothing to click";
  ASSERT_TRUE(widget->isVisible()) << "the widget to click is not shown";
  if (action != QTest::MouseMove && action != QTest::MouseRelease) FocusByClick(*widget->window());
  QWindow* window = widget->window()->windowHandle();
  ASSERT_TRUE(window) << "the widget's window is not on screen";
  // A window shown a moment ago is aimed at as the screen shows it: laid out, and exposed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  if (!window->isExposed()) ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  // A list or menu still opening (a busy desktop takes its time to give it its final size) is
  // pressed once the point is on it, as a person waits for it to open; a drag may end off it.
  const auto local = [&] { return window->mapFromGlobal(widget->mapToGlobal(Aim(*widget, at))); };
  const auto onWindow = [&] { return QRect(QPoint(), window->size()).contains(local()); };
  if (action != QTest::MouseMove && action != QTest::MouseRelease && !onWindow())
    ASSERT_TRUE(QTest::qWaitFor(onWindow, 10000)) << "the point to click is off its window";
  QTest::mouseEvent(action, window, button, modifiers, local());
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

// With a screen reader linked, Qt's accessibility bridge holds each key until the reader has
// been told of it, while clicks and input-method text go straight on; a person sees a key act
// before the next input, so a key is given only once it has reached a widget, pressed and let go.
class KeyReached : public QObject {
 public:
  explicit KeyReached(int key) : key_(key) { qApp->installEventFilter(this); }
  ~KeyReached() override { qApp->removeEventFilter(this); }
  KeyReached(const KeyReached&) = delete;
  KeyReached& operator=(const KeyReached&) = delete;

  void Await() const {
    if (!QAccessible::isActive()) return;
    if (!QTest::qWaitFor([this] { return pressed_ && released_; }, 10000))
      ADD_FAILURE() << "the key " << key_ << " never reached a widget";
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        watched->isWidgetType() && static_cast<const QKeyEvent*>(event)->key() == key_)
      (event->type() == QEvent::KeyPress ? pressed_ : released_) = true;
    return false;
  }

 private:
  int key_;
  bool pressed_ = false;
  bool released_ = false;
};

void SendText(const QString& text) {
  QObject* focus = QGuiApplication::focusObject();
  ASSERT_TRUE(focus) << "nothing has the focus to take \"" << Str(text) << "\"";
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QCoreApplication::sendEvent(focus, &commit);
}

// The window that has the focus, once one has: the one a closed dialog came over gets it back,
// and a window just shown may take a moment on a busy desktop.
QWindow* FocusedWindow() {
  // A modal dialog keeps the keys while it is up, as a desktop keeps it in front of the window
  // it came over; a list open over it (a completion's, a combo's) has them meanwhile.
  if (QWidget* modal = QApplication::activeModalWidget();
      modal && modal->isVisible() && !QApplication::activePopupWidget())
    GiveKeysTo(*modal);
  // The X server hands the focus over in its own time after a window or a list closes (long on a
  // busy machine), and a key pressed meanwhile would go nowhere: the callers fail on none.
  const auto focused = [] {
    const QWindow* window = QGuiApplication::focusWindow();
    return window && window->isVisible();
  };
  return QTest::qWaitFor(focused, 10000) ? QGuiApplication::focusWindow() : nullptr;
}

bool NeedsShift(QChar c) {
  static const QString shifted = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
  return c.isUpper() || shifted.contains(c);
}

// After a popup closes, the X server gives the focus back to the window below it a moment later.
void WaitUntilActiveAgain(QWidget& widget) {
  QWidget* window = widget.window();
  if (!window->isVisible()) return;
  EXPECT_TRUE(QTest::qWaitFor([window] {
    return window->isActiveWindow() && !QApplication::activePopupWidget();
  })) << "the window did not get the focus back after its list closed";
  AwaitInputHandled();
}

}  // namespace

void ShowOnDesktop(QWidget& window, QSize size) {
  if (size.isValid()) window.resize(size);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << "the window never appeared";
  window.raise();
  ASSERT_TRUE(GiveKeysTo(window)) << "the window never got the focus";
}

void ResizeOnDesktop(QWidget& window, QSize size) {
  window.resize(size);
  const QSize allowed = size.expandedTo(window.minimumSize()).boundedTo(window.maximumSize());
  ASSERT_TRUE(QTest::qWaitFor([&window, allowed] {
    return window.size() == allowed && window.windowHandle() &&
           window.windowHandle()->geometry().size() == allowed;
  })) << "the window never took the size "
      << allowed.width() << "x" << allowed.height();
  AwaitInputHandled();
}

void AwaitActive(QWidget& window) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << "the window never appeared";
  ASSERT_TRUE(GiveKeysTo(window)) << "the window never got the focus";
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
  const QRect at = CaptionRect(*label);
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

void ClickBox(QAbstractButton& box) {
  QStyleOptionButton option;
  option.initFrom(&box);
  const QStyle::SubElement indicator = qobject_cast<QRadioButton*>(&box)
                                           ? QStyle::SE_RadioButtonIndicator
                                           : QStyle::SE_CheckBoxIndicator;
  const QRect at = box.style()->subElementRect(indicator, &option, &box);
  Click(&box, at.isValid() ? at.center() : QPoint(-1, -1));
}

// A point of the widget's window off the widget, where the pointer can step aside; none when the
// widget covers its window.
static std::optional<QPoint> BesideWidget(QWidget& widget) {
  QWidget& window = *widget.window();
  const QRect covered(widget.mapTo(&window, QPoint()), widget.size());
  const QRect face = window.rect().adjusted(1, 1, -2, -2);
  for (const QPoint corner :
       {face.topLeft(), face.topRight(), face.bottomLeft(), face.bottomRight()})
    if (!covered.contains(corner)) return corner;
  return std::nullopt;
}

void Hover(QWidget* widget, QPoint at) {
  MouseAt(QTest::MouseMove, widget, Qt::NoButton, at);
  // The window server may tell of its own pointer after the move (a window shown under it took
  // the pointer from the widget), and Qt then tells no widget of a pointer that moves onto the
  // one it left: the pointer steps off the widget and back until the widget has it, as a hand
  // settles the pointer where it wants it.
  ASSERT_TRUE(QTest::qWaitFor([&, guard = QPointer<QWidget>(widget)] {
    if (!guard || guard->underMouse()) return true;
    if (const auto beside = BesideWidget(*guard))
      MouseAt(QTest::MouseMove, guard->window(), Qt::NoButton, *beside);
    MouseAt(QTest::MouseMove, guard, Qt::NoButton, at);
    return guard->underMouse();
  })) << "the widget never had the pointer over it";
  AwaitInputHandled();
}

void Drag(QWidget* widget, QPoint from, QPoint to) {
  MouseAt(QTest::MouseMove, widget, Qt::NoButton, from);
  MouseAt(QTest::MousePress, widget, Qt::LeftButton, from);
  // The pointer travels: a few steps on the way, as a hand moves it.
  constexpr int kSteps = 4;
  for (int step = 1; step <= kSteps; ++step)
    MouseAt(QTest::MouseMove, widget, Qt::LeftButton, from + (to - from) * step / kSteps);
  MouseAt(QTest::MouseRelease, widget, Qt::LeftButton, to);
  AwaitInputHandled();
}

void Wheel(QWidget* widget, int delta, QPoint at) {
  ASSERT_TRUE(widget && widget->isVisible()) << "the widget to turn the wheel over is not shown";
  const QPoint local = Aim(*widget, at);
  QWheelEvent event(local, widget->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(widget, &event);
  AwaitInputHandled();
}

void ClickCell(ui::FlexGrid& grid, int row, int col, Qt::KeyboardModifiers modifiers) {
  QPoint at;
  if (QWidget* target = CellTarget(grid, row, col, &at)) Click(target, at, modifiers);
}

void DoubleClickCell(ui::FlexGrid& grid, int row, int col) {
  QPoint at;
  if (QWidget* target = CellTarget(grid, row, col, &at)) DoubleClick(target, at);
}

void ClickCellBeforeFocus(ui::FlexGrid& grid, int row, int col) {
  QPoint at;
  QWidget* target = CellTarget(grid, row, col, &at);
  if (!target) return;
  QWidget& top = *target->window();
  ASSERT_FALSE(top.isActiveWindow()) << "the window has the keys already";
  QWindow* window = top.windowHandle();
  ASSERT_TRUE(window && window->isExposed()) << "the window is not on screen";
  QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(target->mapToGlobal(at)));
  if (!QApplication::activeModalWidget())
    EXPECT_TRUE(GiveKeysTo(top)) << "the window never took the keys";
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

// An item is aimed at in the middle of what shows of it (a long label may run on past the view's
// right edge).
void ClickItem(QAbstractItemView& view, const QModelIndex& index) {
  const QRect item = view.visualRect(index).intersected(view.viewport()->rect());
  ASSERT_FALSE(item.isEmpty()) << "the item is not in view";
  Click(view.viewport(), item.center());
}

void DoubleClickItem(QAbstractItemView& view, const QModelIndex& index) {
  const QRect item = view.visualRect(index).intersected(view.viewport()->rect());
  ASSERT_FALSE(item.isEmpty()) << "the item is not in view";
  DoubleClick(view.viewport(), item.center());
}

void GiveFocusBackTo(QWidget* window) {
  if (!window || !window->isVisible()) return;
  // Under another modal dialog that is still up, the desktop keeps the focus there.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) return;
  GiveKeysTo(*window);
}

namespace {

QScrollBar* ShownBar(QAbstractScrollArea& view, Qt::Orientation orientation) {
  QScrollBar* bar =
      orientation == Qt::Horizontal ? view.horizontalScrollBar() : view.verticalScrollBar();
  EXPECT_TRUE(bar->isVisible()) << "the view has no such scroll bar";
  return bar->isVisible() ? bar : nullptr;
}

QRect BarPart(const QScrollBar& bar, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.orientation = bar.orientation();
  option.minimum = bar.minimum();
  option.maximum = bar.maximum();
  option.sliderPosition = bar.sliderPosition();
  option.sliderValue = bar.value();
  option.pageStep = bar.pageStep();
  option.singleStep = bar.singleStep();
  return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

}  // namespace

void ScrollToEnd(QAbstractScrollArea& view, Qt::Orientation orientation) {
  QScrollBar* bar = ShownBar(view, orientation);
  if (!bar) return;
  const QRect arrow = BarPart(*bar, QStyle::SC_ScrollBarAddLine);
  // Just before the far arrow lies the trough, until the slider reaches it.
  const QPoint at = orientation == Qt::Horizontal ? QPoint(arrow.left() - 2, arrow.center().y())
                                                  : QPoint(arrow.center().x(), arrow.top() - 2);
  for (int clicks = 0; clicks < 100 && bar->value() < bar->maximum(); ++clicks) Click(bar, at);
  ASSERT_EQ(bar->value(), bar->maximum()) << "the view did not scroll to its end";
}

bool ScrollOneStep(QAbstractScrollArea& view, Qt::Orientation orientation) {
  QScrollBar* bar = ShownBar(view, orientation);
  if (!bar || bar->value() >= bar->maximum()) return false;
  const int before = bar->value();
  Click(bar, BarPart(*bar, QStyle::SC_ScrollBarAddLine).center());
  return bar->value() > before;
}

void DragSliderToEnd(QAbstractScrollArea& view, Qt::Orientation orientation) {
  QScrollBar* bar = ShownBar(view, orientation);
  if (!bar) return;
  const QPoint from = BarPart(*bar, QStyle::SC_ScrollBarSlider).center();
  const QRect groove = BarPart(*bar, QStyle::SC_ScrollBarGroove);
  // The slider is let go at the trough's far end, where it stops.
  const QPoint to = orientation == Qt::Horizontal ? QPoint(groove.right(), from.y())
                                                  : QPoint(from.x(), groove.bottom());
  Drag(bar, from, to);
}

QWidget* FocusWidget() {
  // Where the keys would go once the desktop has given the focus back after a box or dialog.
  FocusedWindow();
  return QApplication::focusWidget();
}

void Type(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    QWindow* window = FocusedWindow();
    ASSERT_TRUE(window) << "no window has the focus to take \"" << Str(text) << "\"";
    // Chinese arrives from the input method as committed text, a word at a time; the rest as
    // keys.
    if (c.unicode() >= 0x80) {
      qsizetype end = i + 1;
      while (end < text.size() && text[end].unicode() >= 0x80) ++end;
      SendText(text.mid(i, end - i));
      i = end - 1;
      continue;
    }
    const char ascii = static_cast<char>(c.unicode());
    const Qt::KeyboardModifiers modifiers = NeedsShift(c) ? Qt::ShiftModifier : Qt::NoModifier;
    const KeyReached reached(QTest::asciiToKey(ascii));
    QTest::sendKeyEvent(QTest::Click, window, QTest::asciiToKey(ascii), QString(c), modifiers);
    reached.Await();
  }
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWindow* window = FocusedWindow();
  ASSERT_TRUE(window) << "no window has the focus to take the key";
  const KeyReached reached(key);
  QTest::keyClick(window, key, modifiers);
  reached.Await();
}

void PressButtonKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  // The buttons that go down for the key, told as they go: a button stays down only a tenth of a
  // second, which on a busy machine may pass while the key's release is still being handled, and
  // a look at which buttons are down afterwards would then find none.
  QList<QPointer<QAbstractButton>> pressed;
  QObject watch;
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
      QObject::connect(button, &QAbstractButton::pressed, &watch,
                       [&pressed, button] { pressed.append(button); });
  Press(key, modifiers);
  ASSERT_FALSE(pressed.isEmpty()) << "no button took the key";
  for (const QPointer<QAbstractButton>& button : pressed)
    ASSERT_TRUE(QTest::qWaitFor([&] { return !button || !button->isDown(); }))
        << "the button stayed down";
  AwaitInputHandled();
}

void ReplaceText(QWidget& field, const QString& text) {
  // A date field takes typed digits section by section, moving on as each fills: a double click
  // on its first section selects it, and the digits follow.
  if (qobject_cast<QDateTimeEdit*>(&field)) {
    DoubleClick(&field, {8, field.height() / 2});
    QString digits = text;
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    Type(digits);
    return;
  }
  Click(&field);
  ASSERT_TRUE(QTest::qWaitFor(
      [&field] { return field.hasFocus() || field.isAncestorOf(QApplication::focusWidget()); },
      2000))
      << "the click gave the field no focus";
  Press(Qt::Key_A, Qt::ControlModifier);
  Type(text);
}

void ClickDateSection(QWidget& field, int section) {
  auto* date = qobject_cast<QDateTimeEdit*>(&field);
  ASSERT_TRUE(date) << "not a date field";
  auto* line = date->findChild<QLineEdit*>();
  ASSERT_TRUE(line) << "the date field has no text";
  // The character that starts the section: the first digit of the section-th run of digits.
  const QString text = line->text();
  int start = -1, runs = 0;
  for (int i = 0; i < text.size() && start < 0; ++i)
    if (text[i].isDigit() && (i == 0 || !text[i - 1].isDigit()) && runs++ == section) start = i;
  ASSERT_GE(start, 0) << "no section " << section << " in " << Str(text);
  const int y = line->height() / 2;
  for (int x = 0; x < line->width(); ++x)
    if (line->cursorPositionAt(QPoint(x, y)) == start + 1) {
      // Past the first digit's middle, before the second's: inside the section.
      Click(&field, line->mapTo(&field, QPoint(x, y)));
      return;
    }
  ADD_FAILURE() << "section " << section << " of " << Str(text) << " is not in view";
}

namespace {

// Where a person clicks to open a combo's list: its arrow, or its middle when the style draws none.
QPoint ArrowOf(QComboBox& combo) {
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  option.editable = combo.isEditable();
  const QRect arrow =
      combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &combo);
  return arrow.isValid() ? arrow.center() : QPoint(-1, -1);
}

}  // namespace

QAbstractItemView* OpenList(QWidget& widget) {
  auto* combo = qobject_cast<QComboBox*>(&widget);
  if (!combo) {
    ADD_FAILURE() << "not a combo box";
    return nullptr;
  }
  Click(combo, ArrowOf(*combo));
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
  ChooseInCombo(widget, entry);
}

namespace {

// Whether the application lost the desktop's activation while it was watched. A desktop closes
// every open list then, as it closes menus when a person turns to another window; on the tests'
// display, which runs no window manager, a busy machine can deliver the focus's return to the
// application too late for the toolkit, which takes the application for left meanwhile.
class DeactivationWatch {
 public:
  DeactivationWatch() {
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &context_,
                     [this](Qt::ApplicationState state) {
                       if (state != Qt::ApplicationActive) seen_ = true;
                     });
  }
  bool Seen() const { return seen_; }

 private:
  QObject context_;  // the connection goes with the watch
  bool seen_ = false;
};

enum class EntryClick { Clicked, ListClosed, NotShown };

// One attempt at choosing the entry in the combo's open list; a list that closed before the
// entry was clicked has taken nothing.
EntryClick ClickEntryOfOpenList(QComboBox& combo, QAbstractItemView& list, int entry) {
  const QModelIndex index =
      combo.model()->index(entry, combo.modelColumn(), combo.rootModelIndex());
  // Where a person would scroll a long list with the wheel; this changes only what the list shows.
  list.scrollTo(index);
  // An entry's place may reach past the list's edge, where nothing of it is shown to aim at.
  QWidget* viewport = list.viewport();
  const QRect item = list.visualRect(index).intersected(viewport->rect());
  if (item.isEmpty()) return EntryClick::NotShown;
  // The list takes a release near the press that opened it for the end of that click until the
  // pointer has travelled away from it, as a person's hand does on the way to an entry. The
  // pointer stays on the entry's row: over a row cut by the list's edge the list would scroll.
  const QPoint opened = viewport->mapFromGlobal(combo.mapToGlobal(Aim(combo, ArrowOf(combo))));
  const QPoint left(item.left() + 2, item.center().y()), right(item.right() - 2, item.center().y());
  for (const QPoint at :
       {(left - opened).manhattanLength() > (right - opened).manhattanLength() ? left : right,
        item.center()}) {
    MouseAt(QTest::MouseMove, viewport, Qt::NoButton, at);
    if (!list.isVisible()) return EntryClick::ListClosed;
  }
  Click(viewport, item.center());
  return EntryClick::Clicked;
}

}  // namespace

void ChooseInCombo(QWidget& widget, int entry) {
  auto* combo = qobject_cast<QComboBox*>(&widget);
  ASSERT_TRUE(combo) << "not a combo box";
  ASSERT_TRUE(entry >= 0 && entry < combo->count()) << "the list has no entry " << entry;
  QAbstractItemView* list = nullptr;
  for (int attempt = 1;; ++attempt) {
    DeactivationWatch watch;
    list = OpenList(*combo);
    ASSERT_TRUE(list);
    const EntryClick click = ClickEntryOfOpenList(*combo, *list, entry);
    if (click == EntryClick::Clicked) break;
    ASSERT_TRUE(click != EntryClick::NotShown) << "the entry is not shown in the open list";
    // A list the desktop closed is opened again, as a person opens it again; one that closed
    // while the application kept the desktop closed by the window's own doing.
    ASSERT_TRUE(watch.Seen()) << "the combo's list closed before its entry was clicked";
    ASSERT_LT(attempt, 3) << "the desktop closed the combo's list " << attempt << " times";
    std::fprintf(stderr,
                 "The desktop closed the combo's list (the application lost the focus); "
                 "it is opened again.\n");
  }
  // The list flashes the chosen entry before it closes; the next key goes where the focus is once
  // the list has gone, as a person sees it go.
  ASSERT_TRUE(QTest::qWaitFor(
      [list] { return !list->isVisible() && !QApplication::activePopupWidget(); }, 10000))
      << "the combo's list did not close";
  EXPECT_EQ(combo->currentIndex(), entry) << "the entry was not taken";
  WaitUntilActiveAgain(*combo);
}

QMenu* OpenMenuBarMenu(QMenuBar& bar, const QString& text) {
  const QString wanted = ReadableCaption(text);
  for (QAction* action : bar.actions()) {
    if (ReadableCaption(action->text()) != wanted) continue;
    Click(&bar, bar.actionGeometry(action).center());
    if (!QTest::qWaitFor([action] { return OpenMenu() && OpenMenu() == action->menu(); }, 10000)) {
      ADD_FAILURE() << "\"" << Str(text) << "\" opened no menu";
      return nullptr;
    }
    return OpenMenu();
  }
  ADD_FAILURE() << "the menu bar has no \"" << Str(text) << "\"";
  return nullptr;
}

void ChooseInMenu(QMenu& menu, const QString& text) {
  const QString wanted = ReadableCaption(text);
  for (QAction* action : menu.actions()) {
    if (ReadableCaption(action->text()) != wanted) continue;
    ASSERT_TRUE(action->isEnabled()) << "\"" << Str(text) << "\" is disabled";
    const QRect item = menu.actionGeometry(action);
    MouseAt(QTest::MouseMove, &menu, Qt::NoButton, item.center());
    // What the item does may end the window, its menu and the item with it.
    QPointer<QMenu> open(&menu);
    const QPointer<QMenu> submenu = action->menu();
    Click(&menu, item.center());
    if (submenu) {
      ASSERT_TRUE(QTest::qWaitFor([&submenu] { return !submenu || OpenMenu() == submenu; }))
          << "\"" << Str(text) << "\" opened no submenu";
      return;
    }
    // The item acts as the menu closes; what it queued runs once the menu is gone.
    ASSERT_TRUE(QTest::qWaitFor([&open] { return !open || !open->isVisible(); }))
        << "the menu stayed open after \"" << Str(text) << "\" was clicked";
    AwaitInputHandled();
    return;
  }
  FAIL() << "the menu offers no \"" << Str(text) << "\"";
}

void ChooseTab(QTabWidget& tabs, const QString& caption) {
  const QString wanted = ReadableCaption(caption);
  QTabBar* bar = tabs.tabBar();
  for (int i = 0; i < bar->count(); ++i)
    if (ReadableCaption(bar->tabText(i)) == wanted) {
      // The tab comes to the front as the button goes down, or a page that may not be left yet
      // says why in a box answered meanwhile.
      Click(bar, bar->tabRect(i).center());
      AwaitInputHandled();
      return;
    }
  FAIL() << "no tab \"" << Str(caption) << "\"";
}

QMenu* OpenMenu() {
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void ChooseInMenuBar(QMenuBar& bar, const QString& menu, const QString& item) {
  QMenu* open = OpenMenuBarMenu(bar, menu);
  ASSERT_TRUE(open);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(open));
  ChooseInMenu(*open, item);
}

void ScrollIntoView(QAbstractItemView& view, const QModelIndex& index) {
  view.scrollTo(index);
  ASSERT_TRUE(QTest::qWaitFor([&view, &index] {
    return view.viewport()->rect().intersects(view.visualRect(index));
  })) << "the item did not come into view";
  AwaitInputHandled();
}

void AwaitInputHandled() {
  ASSERT_TRUE(AwaitPostedCalls()) << "the calls the input queued never ran";
}

QScreen* SmallScreen() {
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->size() == QSize(1024, 768)) return screen;
  ADD_FAILURE() << "the desktop has no screen of 1024×768";
  return nullptr;
}

void ShowOnSmallScreen(QWidget& window) {
  QScreen* screen = SmallScreen();
  if (!screen) return;
  // A window moves to another screen of the X server as a new window.
  window.hide();
  window.setScreen(screen);
  // The test's X server has no window manager to place the window.
  if (qobject_cast<QMainWindow*>(&window)) {
    window.setGeometry(screen->availableGeometry());
  } else {
    QRect place(QPoint(0, 0), window.size());
    place.moveCenter(screen->geometry().center());
    window.setGeometry(place);
  }
  ShowOnDesktop(window);
}

}  // namespace koval::test
