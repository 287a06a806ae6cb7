#include "platform/ui/qt/GridAccessible.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>
#include <QString>
#include <QTableView>
#include <QTreeView>
#include <QWidget>
#include <map>
#include <utility>

#include "platform/ui/qt/RowHeading.h"
#include "platform/ui/qt/SpokenWords.h"
#include "platform/ui/qt/WrappedAccessible.h"

namespace koval::ui {
namespace {

// Set while a factory asks Qt for a widget's own object, which it then wraps.
bool askingQt = false;

class GridAccessible;

// A child of the view (a cell, a row's heading) as Qt's object of it says it, asked anew each time:
// Qt makes its objects anew when the view's rows or columns change, while a reader knows an
// object by its id for as long as the view lives.
class ViewChildAccessible : public QAccessibleInterface {
 public:
  explicit ViewChildAccessible(const GridAccessible& grid) : grid_(grid) {}

  bool isValid() const override {
    QAccessibleInterface* own = Own();
    return own && own->isValid();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return Ask(&QAccessibleInterface::window, static_cast<QWindow*>(nullptr));
  }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    QAccessibleInterface* own = Own();
    return own ? own->relations(match)
               : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
  }
  QAccessibleInterface* parent() const override;
  QString text(QAccessible::Text t) const override {
    QAccessibleInterface* own = Own();
    return own ? own->text(t) : QString();
  }
  void setText(QAccessible::Text t, const QString& text) override {
    if (QAccessibleInterface* own = Own()) own->setText(t, text);
  }
  QRect rect() const override { return Ask(&QAccessibleInterface::rect, QRect()); }
  QAccessible::Role role() const override {
    return Ask(&QAccessibleInterface::role, QAccessible::Cell);
  }
  QAccessible::State state() const override {
    return Ask(&QAccessibleInterface::state, QAccessible::State());
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    QAccessibleInterface* own = Own();
    return own ? own->interface_cast(type) : nullptr;
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  // Qt's own object of the child now; null when the view no longer has it.
  virtual QAccessibleInterface* Own() const = 0;

 protected:
  template <typename T>
  T Ask(T (QAccessibleInterface::*question)() const, T none) const {
    QAccessibleInterface* own = Own();
    return own ? (own->*question)() : none;
  }

  const GridAccessible& grid_;
};

// A cell, which says it has the keyboard only while the view itself has it: Qt's cell says so
// whenever it is current, so under an open editor, or in a list or tree of a window the operator
// has left, a reader would hear two objects with the keyboard.
class CellAccessible : public ViewChildAccessible {
 public:
  CellAccessible(const GridAccessible& grid, int row, int column)
      : ViewChildAccessible(grid), row_(row), column_(column) {}

  QAccessible::State state() const override;
  QAccessibleInterface* Own() const override;

 private:
  int row_, column_;
};

// A row's heading, heard by the row it heads ("第3行") or by what the view's model names it for a
// reader (the totals, "合计"); the row the window marks current (its heading shows "★") is said to
// be so by the description, where Qt would read out the mark itself.
class RowHeaderAccessible : public ViewChildAccessible {
 public:
  RowHeaderAccessible(const GridAccessible& grid, int row) : ViewChildAccessible(grid), row_(row) {}

  QString text(QAccessible::Text t) const override;
  QAccessible::Role role() const override { return QAccessible::RowHeader; }
  QAccessibleInterface* Own() const override;

 private:
  int row_;
};

// A column's heading, heard by its words without the blanks that space it out ("库    存" is 库存).
// A hidden heading Qt numbers for want of one ("1") is heard by the view's name: a reader still
// walks it.
class ColumnHeaderAccessible : public ViewChildAccessible {
 public:
  ColumnHeaderAccessible(const GridAccessible& grid, int column)
      : ViewChildAccessible(grid), column_(column) {}

  QString text(QAccessible::Text t) const override;
  QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
  QAccessibleInterface* Own() const override;

 private:
  int column_;
};

// The corner over the rows' headings, heard as the heading of the column those headings are
// (kCornerHeading): Qt says the corner without a name.
class CornerAccessible : public ViewChildAccessible {
 public:
  explicit CornerAccessible(const GridAccessible& grid) : ViewChildAccessible(grid) {}

  QString text(QAccessible::Text t) const override;
  QAccessible::Role role() const override;
  QAccessibleInterface* Own() const override;
};

// The combo box whose list `view` is; null for a view of its own.
const QComboBox* BoxOf(const QAbstractItemView& view) {
  for (const QObject* up = view.parent(); up; up = up->parent())
    if (const auto* box = qobject_cast<const QComboBox*>(up))
      return box->view() == &view ? box : nullptr;
  return nullptr;
}

// Qt's object of an item view (a grid, table, list or tree), with the viewport listed after its
// cells and headers while controls lie over the cells, its cells as CellAccessible says them and
// its rows' headings as RowHeaderAccessible does.
class GridAccessible : public WrappedAccessible {
 public:
  GridAccessible(QAbstractItemView& grid, QAccessibleInterface& table)
      : WrappedAccessible(table), grid_(&grid) {}
  ~GridAccessible() override {
    if (!QCoreApplication::instance()) return;
    for (const auto& [at, id] : cells_) QAccessible::deleteAccessibleInterface(id);
    for (const auto& [row, id] : headers_) QAccessible::deleteAccessibleInterface(id);
    for (const auto& [column, id] : columns_) QAccessible::deleteAccessibleInterface(id);
    if (corner_) QAccessible::deleteAccessibleInterface(corner_);
  }

  bool isValid() const override { return grid_ && Inner().isValid(); }
  // A combo box's open list is heard by the box's name where it has none of its own: Qt names it
  // by nothing, and it is the box the operator chooses in.
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && grid_ && grid_->accessibleName().isEmpty())
      if (const QComboBox* box = BoxOf(*grid_); box && !box->accessibleName().isEmpty())
        return box->accessibleName();
    return Inner().text(t);
  }
  int childCount() const override { return Inner().childCount() + (Covered() ? 1 : 0); }
  QAccessibleInterface* child(int index) const override {
    if (index == 0 && HasCorner()) return Corner();
    if (index < Inner().childCount()) return Said(Inner().child(index));
    return index == Inner().childCount() && Covered() ? Viewport() : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child && Covered() && child->object() == grid_->viewport()) return Inner().childCount();
    if (corner_ && QAccessible::accessibleInterface(corner_) == child) return 0;
    for (const auto& [at, id] : cells_)
      if (QAccessible::accessibleInterface(id) == child)
        return Inner().indexOfChild(static_cast<const CellAccessible*>(child)->Own());
    for (const auto& [row, id] : headers_)
      if (QAccessible::accessibleInterface(id) == child) return HeaderIndex(row);
    for (const auto& [column, id] : columns_)
      if (QAccessible::accessibleInterface(id) == child) return ColumnIndex(column);
    return Inner().indexOfChild(child);
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (QWidget* control = ControlAt(QPoint(x, y)))
      return QAccessible::queryAccessibleInterface(control);
    return Said(Inner().childAt(x, y));
  }
  QAccessibleInterface* focusChild() const override {
    // The control over a cell that has the keyboard, or the one that holds it (a list's text).
    const QWidget* focus = QApplication::focusWidget();
    for (QWidget* control : Controls())
      if (focus && (focus == control || control->isAncestorOf(focus)))
        return QAccessible::queryAccessibleInterface(control);
    return Said(Inner().focusChild());
  }

  // Qt's table object.
  QAccessibleInterface& Table() const { return Inner(); }
  // Qt lists a table's corner first, before the column headings.
  bool HasCorner() const {
    const auto* table = qobject_cast<const QTableView*>(grid_.data());
    return table && table->verticalHeader() && table->horizontalHeader() &&
           Inner().childCount() > 0;
  }
  const QAbstractItemView* Grid() const { return grid_; }
  // Where Qt lists the heading of model row `row` among the table's children: the corner and
  // the column headings come first, then each row's heading before its cells.
  int HeaderIndex(int row) const {
    return grid_ && grid_->model() ? (row + 1) * (grid_->model()->columnCount() + 1) : -1;
  }
  // Where Qt lists the heading of column `column`: after a table's corner.
  int ColumnIndex(int column) const {
    return column + (qobject_cast<const QTableView*>(grid_.data()) ? 1 : 0);
  }

 private:
  // A cell of Qt's as CellAccessible says it, a row's heading as RowHeaderAccessible does and a
  // column's as ColumnHeaderAccessible does, one object each for as long as the view lives (a
  // reader knows an object by its id); other children as Qt says them.
  QAccessibleInterface* Said(QAccessibleInterface* own) const {
    if (own && own->role() == QAccessible::RowHeader && grid_ && grid_->model()) {
      const int row = Inner().indexOfChild(own) / (grid_->model()->columnCount() + 1) - 1;
      if (row < 0) return own;
      return OneOf(headers_, row, [&] { return new RowHeaderAccessible(*this, row); });
    }
    if (own && own->role() == QAccessible::ColumnHeader && grid_ && grid_->model()) {
      const int column = Inner().indexOfChild(own) - ColumnIndex(0);
      if (column < 0 || column >= grid_->model()->columnCount()) return own;
      return OneOf(columns_, column, [&] { return new ColumnHeaderAccessible(*this, column); });
    }
    QAccessibleTableCellInterface* cell = own ? own->tableCellInterface() : nullptr;
    // A cell of rows or columns gone meanwhile has no place left to be asked by.
    if (!cell || cell->rowIndex() < 0 || cell->columnIndex() < 0) return own;
    const std::pair<int, int> at(cell->rowIndex(), cell->columnIndex());
    return OneOf(cells_, at, [&] { return new CellAccessible(*this, at.first, at.second); });
  }
  // The object kept for `key` in `ids`, made by `make` the first time it is asked for.
  template <class Key, class Make>
  static QAccessibleInterface* OneOf(std::map<Key, QAccessible::Id>& ids, const Key& key,
                                     Make make) {
    auto found = ids.find(key);
    if (found == ids.end())
      found = ids.emplace(key, QAccessible::registerAccessibleInterface(make())).first;
    return QAccessible::accessibleInterface(found->second);
  }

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

  QAccessibleInterface* Corner() const {
    if (!corner_) corner_ = QAccessible::registerAccessibleInterface(new CornerAccessible(*this));
    return QAccessible::accessibleInterface(corner_);
  }

  QPointer<QAbstractItemView> grid_;
  mutable QAccessible::Id corner_ = 0;
  mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
  mutable std::map<int, QAccessible::Id> headers_;
  mutable std::map<int, QAccessible::Id> columns_;
};

QAccessibleInterface* RowHeaderAccessible::Own() const {
  const QAbstractItemView* view = grid_.Grid();
  if (!view || !view->model() || row_ >= view->model()->rowCount()) return nullptr;
  return grid_.Table().child(grid_.HeaderIndex(row_));
}

QString RowHeaderAccessible::text(QAccessible::Text t) const {
  const QAbstractItemView* view = grid_.Grid();
  if (!view || !view->model() || row_ >= view->model()->rowCount()) return {};
  const QAbstractItemModel& rows = *view->model();
  if (t == QAccessible::Name) {
    const QString named = rows.headerData(row_, Qt::Vertical, Qt::AccessibleTextRole).toString();
    if (!named.isEmpty()) return named;
    const QVariant totals = view->property(kTotalsRow);
    if (totals.isValid() && totals.toInt() == row_) return TotalsHeard();
    return RowHeard(row_, rows.headerData(row_, Qt::Vertical).toString());
  }
  if (t == QAccessible::Description) {
    const QString told =
        rows.headerData(row_, Qt::Vertical, Qt::AccessibleDescriptionRole).toString();
    return told.isEmpty() ? RowHeadingTold(rows.headerData(row_, Qt::Vertical).toString()) : told;
  }
  return {};
}

QAccessibleInterface* ColumnHeaderAccessible::Own() const {
  const QAbstractItemView* view = grid_.Grid();
  if (!view || !view->model() || column_ >= view->model()->columnCount()) return nullptr;
  QAccessibleInterface* own = grid_.Table().child(grid_.ColumnIndex(column_));
  return own && own->role() == QAccessible::ColumnHeader ? own : nullptr;
}

QString ColumnHeaderAccessible::text(QAccessible::Text t) const {
  const QString said = ViewChildAccessible::text(t);
  if (t != QAccessible::Name) return said;
  const QAbstractItemView* view = grid_.Grid();
  const auto* tree = qobject_cast<const QTreeView*>(view);
  const auto* table = qobject_cast<const QTableView*>(view);
  const bool hidden =
      (tree && tree->isHeaderHidden()) || (table && table->horizontalHeader()->isHidden());
  if (hidden && said == QString::number(column_ + 1) && view)
    if (QAccessibleInterface* named =
            QAccessible::queryAccessibleInterface(const_cast<QAbstractItemView*>(view)))
      return named->text(QAccessible::Name);
  return SpokenWords(said);
}

QAccessibleInterface* CornerAccessible::Own() const {
  return grid_.HasCorner() ? grid_.Table().child(0) : nullptr;
}

QString CornerAccessible::text(QAccessible::Text t) const {
  const auto* table = qobject_cast<const QTableView*>(grid_.Grid());
  if (t != QAccessible::Name || !table || table->verticalHeader()->isHidden()) return {};
  return table->property(kCornerHeading).toString();
}

QAccessible::Role CornerAccessible::role() const {
  return text(QAccessible::Name).isEmpty() ? Ask(&QAccessibleInterface::role, QAccessible::Pane)
                                           : QAccessible::ColumnHeader;
}

QAccessibleInterface* CellAccessible::Own() const {
  QAccessibleTableInterface* table = grid_.Table().tableInterface();
  if (!table || row_ >= table->rowCount() || column_ >= table->columnCount()) return nullptr;
  return table->cellAt(row_, column_);
}

QAccessibleInterface* ViewChildAccessible::parent() const {
  return QAccessible::queryAccessibleInterface(const_cast<QAbstractItemView*>(grid_.Grid()));
}

QAccessible::State CellAccessible::state() const {
  QAccessibleInterface* cell = Own();
  if (!cell) return {};
  QAccessible::State state = cell->state();
  const QWidget* focus = QApplication::focusWidget();
  state.focused = state.focused && focus && focus == grid_.Grid();
  return state;
}

QAccessibleInterface* GridFactory(const QString&, QObject* object) {
  auto* grid = qobject_cast<QAbstractItemView*>(object);
  if (!grid || askingQt ||
      !(qobject_cast<QTableView*>(grid) || qobject_cast<QTreeView*>(grid) ||
        qobject_cast<QListView*>(grid)))
    return nullptr;
  QAccessibleInterface* table = WrappedAccessible::QtObjectOf(*grid, askingQt);
  return table ? new GridAccessible(*grid, *table) : nullptr;
}

// Qt's combo box object, named by the name the program gave the box where it gave one: on Linux
// Qt names a combo box by its value, and leaves its label to a relation the in-place editor's
// lists have none of. A list that is typed into (a bill head's, a grid's in-place one) leaves the
// keyboard to its text, where the focus leads a reader: Qt's object would say the box has it
// too, and a reader would hear the field twice.
class NamedComboAccessible : public WrappedAccessible {
 public:
  NamedComboAccessible(QComboBox& box, QAccessibleInterface& own)
      : WrappedAccessible(own), box_(&box) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && box_ && !box_->accessibleName().isEmpty())
      return box_->accessibleName();
    return Inner().text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State state = Inner().state();
    if (box_ && box_->lineEdit()) state.focused = false;
    return state;
  }

 private:
  QPointer<QComboBox> box_;
};

// Qt's object of the text of a list that is typed into, named by the box's name where the text
// has none of its own: Qt names it by nothing, and the text is where the keyboard is.
class ComboTextAccessible : public WrappedAccessible {
 public:
  ComboTextAccessible(QLineEdit& text, QAccessibleInterface& own)
      : WrappedAccessible(own), text_(&text) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && text_ && text_->accessibleName().isEmpty())
      if (const auto* box = qobject_cast<const QComboBox*>(text_->parentWidget()))
        if (box->lineEdit() == text_ && !box->accessibleName().isEmpty())
          return box->accessibleName();
    return Inner().text(t);
  }

 private:
  QPointer<QLineEdit> text_;
};

QAccessibleInterface* ComboTextFactory(const QString&, QObject* object) {
  auto* text = qobject_cast<QLineEdit*>(object);
  if (!text || askingQt || !qobject_cast<QComboBox*>(text->parentWidget())) return nullptr;
  QAccessibleInterface* own = WrappedAccessible::QtObjectOf(*text, askingQt);
  return own ? new ComboTextAccessible(*text, *own) : nullptr;
}

// Qt's object of a caption on show (a button's, a text's), heard by its words: Qt reads out the
// blanks that space a caption out ("确   定", "第 1 页，共 3 页                打印纸尺寸") and its
// key.
template <class Widget>
class SpokenAccessible : public WrappedAccessible {
 public:
  SpokenAccessible(Widget& widget, QAccessibleInterface& own)
      : WrappedAccessible(own), widget_(&widget) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget_ && widget_->accessibleName().isEmpty())
      return SpokenWords(Inner().text(t));
    return Inner().text(t);
  }

 protected:
  QPointer<Widget> widget_;
};

// A button, which says it has the keyboard only when it has it itself: a picker beside an
// in-place edit hands the keyboard to the edit as its focus proxy, where Qt's object would say the
// button has it too, and a reader must hear the keyboard on the edit alone. A tip that is only a
// dialog's answer its caption does not say (选择树 tipped "确认", 退出 "取消") is no description:
// a reader would hear the button do what it does not.
class ButtonAccessible : public SpokenAccessible<QAbstractButton> {
 public:
  using SpokenAccessible::SpokenAccessible;

  QString text(QAccessible::Text t) const override {
    // Qt drops the key's "&" before the words are heard: "预览上页(&-)" would be "预览上页(-)".
    if (t == QAccessible::Name && widget_ && widget_->accessibleName().isEmpty() &&
        !widget_->text().isEmpty())
      return SpokenWords(widget_->text());
    if (t == QAccessible::Description) {
      static const QRegularExpression answer(QStringLiteral("^(确定|确认|取消)$"));
      const QString told = SpokenWords(Inner().text(t));
      if (answer.match(told).hasMatch() && !text(QAccessible::Name).contains(told))
        return QString();
    }
    return SpokenAccessible::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State state = Inner().state();
    state.focused = widget_ && QApplication::focusWidget() == widget_;
    return state;
  }
};

// A tab of a tab bar, which says it has the keyboard only while its bar has it: Qt's tab says so
// whenever it is the bar's current one, so with the keyboard in a page's window (a designer's
// cell editor opened from the page) a reader would hear the tab as well.
class TabAccessible : public WrappedAccessible {
 public:
  TabAccessible(QTabBar& bar, QAccessibleInterface& own) : WrappedAccessible(own), bar_(&bar) {}

  bool Wraps(const QAccessibleInterface* own) const { return &Inner() == own; }

  QAccessible::State state() const override {
    QAccessible::State state = Inner().state();
    state.focused = state.focused && bar_ && bar_->hasFocus();
    return state;
  }

 private:
  QPointer<QTabBar> bar_;
};

// A tab bar whose tabs are heard through TabAccessible; its scroll buttons are Qt's.
class TabBarAccessible : public WrappedAccessible {
 public:
  TabBarAccessible(QTabBar& bar, QAccessibleInterface& own) : WrappedAccessible(own), bar_(&bar) {}
  ~TabBarAccessible() override {
    if (!QCoreApplication::instance()) return;
    for (const auto& [tab, id] : tabs_) QAccessible::deleteAccessibleInterface(id);
  }

  QAccessibleInterface* child(int index) const override {
    QAccessibleInterface* own = Inner().child(index);
    if (!own || own->object() || !bar_) return own;
    // Qt makes a tab's object anew when the tabs change: the wrapper follows it.
    auto at = tabs_.find(index);
    if (at != tabs_.end()) {
      auto* tab = static_cast<TabAccessible*>(QAccessible::accessibleInterface(at->second));
      if (tab && tab->Wraps(own)) return tab;
      if (tab) QAccessible::deleteAccessibleInterface(at->second);
      tabs_.erase(at);
    }
    auto* tab = new TabAccessible(*bar_, *own);
    tabs_[index] = QAccessible::registerAccessibleInterface(tab);
    return tab;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (const auto& [index, id] : tabs_)
      if (QAccessible::accessibleInterface(id) == child) return index;
    return Inner().indexOfChild(child);
  }
  QAccessibleInterface* focusChild() const override {
    return bar_ && bar_->hasFocus() ? child(bar_->currentIndex()) : nullptr;
  }

 private:
  QPointer<QTabBar> bar_;
  mutable std::map<int, QAccessible::Id> tabs_;
};

// Qt's own object of `object`, where it is a Widget, as Wrapper says it.
template <class Widget, class Wrapper>
QAccessibleInterface* WrapQtObject(const QString&, QObject* object) {
  auto* widget = qobject_cast<Widget*>(object);
  if (!widget || askingQt) return nullptr;
  QAccessibleInterface* own = WrappedAccessible::QtObjectOf(*widget, askingQt);
  return own ? new Wrapper(*widget, *own) : nullptr;
}

}  // namespace

void InstallGridAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&GridFactory);
    QAccessible::installFactory(&WrapQtObject<QComboBox, NamedComboAccessible>);
    QAccessible::installFactory(&ComboTextFactory);
    QAccessible::installFactory(&WrapQtObject<QAbstractButton, ButtonAccessible>);
    QAccessible::installFactory(&WrapQtObject<QTabBar, TabBarAccessible>);
    QAccessible::installFactory(&WrapQtObject<QLabel, SpokenAccessible<QLabel>>);
    return true;
  }();
  (void)installed;
}

}  // namespace koval::ui
