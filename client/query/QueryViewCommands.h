#pragma once
// What the views of the query windows share: the wait cursor while a command runs, the routing
// of the commands every query window takes, and the export through the save dialog.
#include <QApplication>
#include <optional>
#include <string>

#include "client/query/PrintRequest.h"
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

// Whether a query window can carry out a shared command now: print and preview only while the
// printing engine can be created; nothing (the routing table's matter) for any other command.
inline std::optional<bool> SharedCommandAvailable(int commandId) {
  const command::Shared shared = command::SharedCommand(commandId);
  if (shared != command::Shared::Print && shared != command::Shared::Preview) return std::nullopt;
  return PrintEngineAvailable();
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
