/*
 * Looks up the module of a definition in the catalog and keeps a copy, on which the window check
 * and the missing-window text then depend, so Load comes before both. The session's login date
 * uses none of this state: it is asked of the middle tier by computer name.
 */
#include "designer/preview/PreviewModel.h"

#include "client/shell/CModuleWindow.h"
#include "client/shell/ModuleCatalog.h"
#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "designer/shell/DesignerCommon.h"
#include "platform/system/ComputerName.h"
#include "server/session/ICNewInfo.h"

namespace koval::designer {

bool PreviewModel::Load(int32_t tableId) {
  // Cleared first, so a failed reload cannot leave the previous definition's module looking
  // loaded.
  loaded_ = false;
  record_ = {};
  // The implementer previews every definition: the rights text names the one asked for.
  const std::optional<client::ModuleCatalog> catalog =
      client::ReadModuleCatalog("," + std::to_string(tableId) + ",");
  if (!catalog) return false;
  // Table 12 gives the rights text ",12,"; the id is compared again here, so another module in the
  // catalog is not taken for it.
  for (const client::ModuleRecord& record : catalog->modules)
    if (record.TableId == tableId) {
      record_ = record;
      loaded_ = true;
      return true;
    }
  TellReadFailed();
  return false;
}

std::optional<std::string> PreviewModel::SessionLoginDate() {
  ServerAsk<ICNewInfo> info(
      "gatehouse.cnewinfo",
      client::CreationFailure::Text("创建中间层组件失败", ui::MessageIcon::Warning));
  if (!info) return std::nullopt;
  const std::optional<Variant> answer =
      info([&](ICNewInfo& c) { return c.GetTextInfo(sys::ComputerName()); });
  const std::optional<PackedGrid> grid = !answer ? std::nullopt : PackedGrid::FromVariant(*answer);
  if (!grid || grid->Rows() == 0) {
    TellReadFailed();
    return std::nullopt;
  }
  // The last row counts: of three rows, the cell at row 2, column 2 is returned.
  return grid->CellString(grid->Rows() - 1, 2);
}

bool PreviewModel::WindowAvailable() const {
  return loaded_ && client::HasModuleWindow(record_.Kind);
}

std::string PreviewModel::MissingWindowText() const {
  return client::WindowNotBuiltText(record_.Name);
}

}  // namespace koval::designer
