#pragma once
// Qt's own accessible object of a widget, wrapped to change part of what it says: every question
// not overridden goes to Qt's object, which the wrapper lets go of with itself. A factory makes
// the wrapper of an object once Qt has made its own (QtObjectOf asks Qt while the factory stays
// out of the way).
//
//   QAccessibleInterface* own = WrappedAccessible::QtObjectOf(*widget, asking);
//   return own ? new MyWrapper(*widget, *own) : nullptr;
#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>

namespace koval::ui {

class WrappedAccessible : public QAccessibleInterface {
 public:
  explicit WrappedAccessible(QAccessibleInterface& inner)
      : inner_(inner), innerId_(QAccessible::uniqueId(&inner)) {}
  ~WrappedAccessible() override {
    // Qt keeps its object in its cache, which lets go of it only when the application ends.
    if (QCoreApplication::instance()) QAccessible::deleteAccessibleInterface(innerId_);
  }
  WrappedAccessible(const WrappedAccessible&) = delete;
  WrappedAccessible& operator=(const WrappedAccessible&) = delete;

  // Qt's own object of `object`, asked while `asking` keeps the factory that wraps it out of the
  // way.
  static QAccessibleInterface* QtObjectOf(QObject& object, bool& asking) {
    asking = true;
    QAccessibleInterface* own = QAccessible::queryAccessibleInterface(&object);
    asking = false;
    return own;
  }

  bool isValid() const override { return inner_.isValid(); }
  QObject* object() const override { return inner_.object(); }
  QWindow* window() const override { return inner_.window(); }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    return inner_.relations(match);
  }
  QAccessibleInterface* parent() const override { return inner_.parent(); }
  QString text(QAccessible::Text t) const override { return inner_.text(t); }
  void setText(QAccessible::Text t, const QString& text) override { inner_.setText(t, text); }
  QRect rect() const override { return inner_.rect(); }
  QAccessible::Role role() const override { return inner_.role(); }
  QAccessible::State state() const override { return inner_.state(); }
  QColor foregroundColor() const override { return inner_.foregroundColor(); }
  QColor backgroundColor() const override { return inner_.backgroundColor(); }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return inner_.interface_cast(type);
  }
  void virtual_hook(int id, void* data) override { inner_.virtual_hook(id, data); }
  int childCount() const override { return inner_.childCount(); }
  QAccessibleInterface* child(int index) const override { return inner_.child(index); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return inner_.indexOfChild(child);
  }
  QAccessibleInterface* childAt(int x, int y) const override { return inner_.childAt(x, y); }
  QAccessibleInterface* focusChild() const override { return inner_.focusChild(); }

 protected:
  QAccessibleInterface& Inner() const { return inner_; }

 private:
  QAccessibleInterface& inner_;
  QAccessible::Id innerId_;
};

}  // namespace koval::ui
