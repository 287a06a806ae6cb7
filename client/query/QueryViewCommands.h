#pragma once
// What the views of the query windows share: the wait cursor while a command runs, the routing
// of the commands every query window takes, and the export through the save dialog.
#include <QApplication>
#include <optional>
#include <string>

#include "client/query/QueryCommands.h"
#include "client/query/QueryCommon.h"

namespace koval::client::query {

class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// The commands every query window takes, to the window's handlers: print (0), preview (1) (the
// model tells, and does nothing else, while the printing engine cannot be created), refresh,
// export and query. Nothing for any other command.
template <class Window, class Model>
std::optional<bool> RouteSharedCommand(Window& window, const Model& model, int commandId) {
  switch (command::SharedCommand(commandId)) {
    case command::Shared::Print:
      window.OnPrint(0);
      return true;
    case command::Shared::Preview:
      window.OnPreview(1);
      return true;
    case command::Shared::Refresh:
      window.OnRefresh();
      return true;
    case command::Shared::Export:
      window.OnExport();
      return true;
    case command::Shared::Query:
      window.OnQuery();
      return true;
    case command::Shared::None:
      break;
  }
  return std::nullopt;
}

// The export command: the export right, the save dialog, the file (with the wait cursor).
template <class Model>
bool ExportThroughDialog(QWidget* parent, Model& model) {
  if (!model.MayExport()) return false;
  const std::string path = AskExportPath(parent);
  if (path.empty()) return false;
  WaitCursor wait;
  return model.OnExport(path);
}

}  // namespace koval::client::query
