#include "platform/ui/qt/GridAccessible.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/ui/qt/FlexGrid.h"

namespace koval::ui {
namespace {

// Set while the factory asks Qt for a grid's own table object, which it then wraps.
bool askingQt = false;

// Qt's table object of the grid, with the grid's viewport listed after its cells and headers
// while controls lie over the cells.
class GridAccessible : public QAccessibleInterface {
 public:
  GridAccessible(FlexGrid& grid, QAccessibleInterface& table)
      : grid_(&grid), table_(table), tableId_(QAccessible::uniqueId(&table)) {}
  ~GridAccessible() override {
    // Qt keeps its table object in its cache, which lets go of it only when the application ends.
    if (QCoreApplication::instance()) QAccessible::deleteAccessibleInterface(tableId_);
  }
  GridAccessible(const GridAccessible&) = delete;
  GridAccessible& operator=(const GridAccessible&) = delete;

  bool isValid() const override { return grid_ && table_.isValid(); }
  QObject* object() const override { return table_.object(); }
  QWindow* window() const override { return table_.window(); }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    return table_.relations(match);
  }
  QAccessibleInterface* parent() const override { return table_.parent(); }
  QString text(QAccessible::Text t) const override { return table_.text(t); }
  void setText(QAccessible::Text t, const QString& text) override { table_.setText(t, text); }
  QRect rect() const override { return table_.rect(); }
  QAccessible::Role role() const override { return table_.role(); }
  QAccessible::State state() const override { return table_.state(); }
  QColor foregroundColor() const override { return table_.foregroundColor(); }
  QColor backgroundColor() const override { return table_.backgroundColor(); }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return table_.interface_cast(type);
  }
  void virtual_hook(int id, void* data) override { table_.virtual_hook(id, data); }

  int childCount() const override { return table_.childCount() + (Covered() ? 1 : 0); }
  QAccessibleInterface* child(int index) const override {
    if (index < table_.childCount()) return table_.child(index);
    return index == table_.childCount() && Covered() ? Viewport() : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child && Covered() && child->object() == grid_->viewport()) return table_.childCount();
    return table_.indexOfChild(child);
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (QWidget* control = ControlAt(QPoint(x, y)))
      return QAccessible::queryAccessibleInterface(control);
    return table_.childAt(x, y);
  }
  QAccessibleInterface* focusChild() const override {
    // The control over a cell that has the keyboard, or the one that holds it (a list's text).
    const QWidget* focus = QApplication::focusWidget();
    for (QWidget* control : Controls())
      if (focus && (focus == control || control->isAncestorOf(focus)))
        return QAccessible::queryAccessibleInterface(control);
    return table_.focusChild();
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
  QAccessibleInterface& table_;
  QAccessible::Id tableId_;
};

QAccessibleInterface* GridFactory(const QString&, QObject* object) {
  auto* grid = qobject_cast<FlexGrid*>(object);
  if (!grid || askingQt) return nullptr;
  askingQt = true;
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
  askingQt = false;
  return table ? new GridAccessible(*grid, *table) : nullptr;
}

}  // namespace

void InstallGridAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&GridFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace koval::ui
