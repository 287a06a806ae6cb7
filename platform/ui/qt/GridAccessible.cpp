#include "platform/ui/qt/GridAccessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/ui/qt/FlexGrid.h"
#include "platform/ui/qt/WrappedAccessible.h"

namespace koval::ui {
namespace {

// Set while a factory asks Qt for a widget's own object, which it then wraps.
bool askingQt = false;

// Qt's table object of the grid, with the grid's viewport listed after its cells and headers
// while controls lie over the cells.
class GridAccessible : public WrappedAccessible {
 public:
  GridAccessible(FlexGrid& grid, QAccessibleInterface& table)
      : WrappedAccessible(table), grid_(&grid) {}

  bool isValid() const override { return grid_ && Inner().isValid(); }
  int childCount() const override { return Inner().childCount() + (Covered() ? 1 : 0); }
  QAccessibleInterface* child(int index) const override {
    if (index < Inner().childCount()) return Inner().child(index);
    return index == Inner().childCount() && Covered() ? Viewport() : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child && Covered() && child->object() == grid_->viewport()) return Inner().childCount();
    return Inner().indexOfChild(child);
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (QWidget* control = ControlAt(QPoint(x, y)))
      return QAccessible::queryAccessibleInterface(control);
    return Inner().childAt(x, y);
  }
  QAccessibleInterface* focusChild() const override {
    // The control over a cell that has the keyboard, or the one that holds it (a list's text).
    const QWidget* focus = QApplication::focusWidget();
    for (QWidget* control : Controls())
      if (focus && (focus == control || control->isAncestorOf(focus)))
        return QAccessible::queryAccessibleInterface(control);
    return Inner().focusChild();
  }

 private:
  // The controls laid over the cells now on show.
  QList<QWidget*> Controls() const {
    QList<QWidget*> shown;
    if (!grid_) return shown;
    for (QWidget* control : grid_->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (control->isVisible()) shown << control;
    return shown;
  }
  bool Covered() const { return !Controls().isEmpty(); }
  QAccessibleInterface* Viewport() const {
    return QAccessible::queryAccessibleInterface(grid_->viewport());
  }
  QWidget* ControlAt(QPoint global) const {
    for (QWidget* control : Controls())
      if (control->rect().contains(control->mapFromGlobal(global))) return control;
    return nullptr;
  }

  QPointer<FlexGrid> grid_;
};

QAccessibleInterface* GridFactory(const QString&, QObject* object) {
  auto* grid = qobject_cast<FlexGrid*>(object);
  if (!grid || askingQt) return nullptr;
  QAccessibleInterface* table = WrappedAccessible::QtObjectOf(*grid, askingQt);
  return table ? new GridAccessible(*grid, *table) : nullptr;
}

// Qt's combo box object, named by the name the program gave the box where it gave one: on Linux
// Qt names a combo box by its value, and leaves its label to a relation the in-place editor's
// lists have none of.
class NamedComboAccessible : public WrappedAccessible {
 public:
  NamedComboAccessible(QComboBox& box, QAccessibleInterface& own)
      : WrappedAccessible(own), box_(&box) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && box_ && !box_->accessibleName().isEmpty())
      return box_->accessibleName();
    return Inner().text(t);
  }

 private:
  QPointer<QComboBox> box_;
};

// Qt's object of a button, which says it has the keyboard only when it has it itself: a picker
// beside an in-place edit hands the keyboard to the edit as its focus proxy, where Qt's object
// would say the button has it too, and a reader must hear the keyboard on the edit alone.
class ButtonAccessible : public WrappedAccessible {
 public:
  ButtonAccessible(QAbstractButton& button, QAccessibleInterface& own)
      : WrappedAccessible(own), button_(&button) {}

  QAccessible::State state() const override {
    QAccessible::State state = Inner().state();
    state.focused = button_ && QApplication::focusWidget() == button_;
    return state;
  }

 private:
  QPointer<QAbstractButton> button_;
};

QAccessibleInterface* ButtonFactory(const QString&, QObject* object) {
  auto* button = qobject_cast<QAbstractButton*>(object);
  if (!button || askingQt) return nullptr;
  QAccessibleInterface* own = WrappedAccessible::QtObjectOf(*button, askingQt);
  return own ? new ButtonAccessible(*button, *own) : nullptr;
}

QAccessibleInterface* ComboFactory(const QString&, QObject* object) {
  auto* box = qobject_cast<QComboBox*>(object);
  if (!box || askingQt) return nullptr;
  QAccessibleInterface* own = WrappedAccessible::QtObjectOf(*box, askingQt);
  return own ? new NamedComboAccessible(*box, *own) : nullptr;
}

}  // namespace

void InstallGridAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&GridFactory);
    QAccessible::installFactory(&ComboFactory);
    QAccessible::installFactory(&ButtonFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace koval::ui
