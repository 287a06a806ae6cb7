#pragma once
// What the query windows (bill query, tree query, account book) share of their look and keys: the
// white title band with the query's name over the window, and Enter moving on to the next control
// while the window never closes itself (Escape does nothing).
#include <QPainter>
#include <string>

#include "client/shell/CModuleWindow.h"

class QKeyEvent;

namespace koval::client {

class QueryWindow : public CModuleWindow {
 public:
  using CModuleWindow::CModuleWindow;

 protected:
  // The band `bandHeight` pixels high with `title` centred in it.
  void PaintTitleBand(QPainter& painter, const std::string& title, int bandHeight);
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace koval::client
