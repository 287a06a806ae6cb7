#pragma once
// What the query windows (bill query, tree query, account book) share of their keys: Enter moves
// on to the next control and the window never closes itself (Escape does nothing).
#include "client/shell/CModuleWindow.h"

class QKeyEvent;

namespace koval::client {

class QueryWindow : public CModuleWindow {
 public:
  using CModuleWindow::CModuleWindow;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace koval::client
