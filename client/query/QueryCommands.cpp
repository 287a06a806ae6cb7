/*
 * Maps toolbar ids and their context menu twins to one shared action, so a window handles each
 * action once; ids outside that set, kCopyData for example, give None and stay with the window.
 */
#include "client/query/QueryCommands.h"

#include "client/shell/CommandIds.h"

namespace koval::client::query::command {

Shared SharedCommand(int commandId) {
  namespace shell = client::command;
  switch (commandId) {
    case shell::kPrint:
    case kPrintItem:
      return Shared::Print;
    case shell::kPreview:
    case kPreviewItem:
      return Shared::Preview;
    case shell::kRefresh:
    case kRefreshItem:
      return Shared::Refresh;
    case shell::kExport:
      return Shared::Export;
    case shell::kShowQuery:
    case kShowItem:
      return Shared::Query;
    default:
      return Shared::None;
  }
}

}  // namespace koval::client::query::command
