#pragma once
// Runs a handler when a control loses the keyboard focus (the kill-focus notifications of the
// condition controls). Opening a combo box's list is no leaving of it.
//
// The handler runs only while the FocusWatch lives. A window keeps it among its members (in the
// row of controls it watches), so it ends with them, before the window's children go: a control
// that goes while it has the keys loses them as it goes, and its window's members are gone by
// then. Whoever deletes a watched control before its window goes ends the watch first.
#include <QPointer>
#include <functional>
#include <memory>

class QWidget;

namespace koval::client::query {

class FocusWatch {
 public:
  FocusWatch();
  FocusWatch(QWidget* control, std::function<void()> handler);
  ~FocusWatch();
  FocusWatch(FocusWatch&&) noexcept;
  FocusWatch& operator=(FocusWatch&&) noexcept;

 private:
  class Filter;
  std::unique_ptr<Filter> filter_;
};

}  // namespace koval::client::query
