#include "client/shell/SessionReload.h"

#include "client/shell/CTradedeskApp.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "server/session/ICNewInfo.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

// The re-login's own wording when Gatehouse cannot be created.
constexpr const char* kGatehouseFailed = "创建中间层组建失败!";

}  // namespace

bool SessionReload::Read(const std::string& computerName) {
  if (!ReadNames(computerName)) return false;
  theApp.LoginDate = names_.loginDate;
  if (!theApp.ReadSessionRecord()) return Fail(nullptr);
  if (!theApp.ReadSessionRights(computerName,
                                CreationFailure::Text(kGatehouseFailed, MessageIcon::Error)))
    return Fail(nullptr);
  if (!theApp.BuildConsoleGroups()) return Fail(nullptr);
  return true;
}

bool SessionReload::ReadNames(const std::string& computerName) {
  const ServerAsk<ICNewInfo> info("gatehouse.CNewInfo",
                                  CreationFailure::Text(kGatehouseFailed, MessageIcon::Error));
  if (!info) return Fail(nullptr);
  const std::optional<Variant> answer =
      info([&](ICNewInfo& i) { return i.GetTextInfo(computerName); });
  const std::optional<PackedGrid> session =
      answer ? PackedGrid::FromVariant(*answer) : std::nullopt;
  // The login has just stored this workstation's row: without it there is no session.
  if (!session || session->Rows() == 0) return Fail("数据不正确!");
  // Later rows overwrite earlier ones.
  for (int row = 0; row < session->Rows(); ++row)
    names_ = {session->CellString(row, 0), session->CellString(row, 1),
              session->CellString(row, 2)};
  return true;
}

bool SessionReload::Fail(const char* text) {
  // Dropped before the reason is told: the main window repainted under the message reads no
  // title of a session that is gone (which, the server being away, told its own failure too).
  theApp.DropSession();
  if (text) Prompt(text, MessageIcon::Warning);
  return false;
}

}  // namespace koval::client
