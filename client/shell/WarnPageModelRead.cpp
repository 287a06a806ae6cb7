// What an alarm page reads: the table's grid head from Billcore, the widths saved for the table
// in the session's account set, and the alarm rows of the table's stored tree query.
#include <filesystem>

#include "client/shell/GridWidthFile.h"
#include "client/shell/WarnPageModel.h"
#include "client/widgets/ServerAsk.h"
#include "server/billcore/IShowTable.h"
#include "server/trees/ITreeQuery.h"

namespace koval::client {
namespace {

// The alarm query of a table: every row it raises today.
constexpr const char* kAlarmDate = "2099-01-01";

}  // namespace

void WarnPageModel::ReadHead(int32_t tableId, bool twoHeaderRows) {
  *this = WarnPageModel(*session_);
  ServerAsk<IShowTable> table("billcore.ShowTable");
  if (!table) return;
  const std::optional<Variant> answer =
      table([&](IShowTable& s) { return s.GridHead(tableId, 1); });
  // A head that could not be read leaves the page empty, as an object that cannot be made does.
  if (!answer) return;
  std::optional<PackedGrid> head = PackedGrid::FromVariant(*answer);
  BuildHead(head ? FieldsOf(*head) : std::vector<WarnField>{}, twoHeaderRows);
  const int32_t ztId = session_->ZtId();
  if (ztId <= 0) return;
  std::error_code ignored;
  std::filesystem::create_directories(GridWidthFile::Folder(session_->SoftPath(), ztId), ignored);
  if (auto widths = GridWidthFile::Read(GridWidthFile::Path(session_->SoftPath(), ztId, tableId)))
    ApplySavedWidths(*widths);
}

void WarnPageModel::ReadRows(int32_t tableId) {
  LoadRows({});
  ServerAsk<ITreeQuery> query("billcore.TreeQuery");
  if (!query) return;
  const std::optional<Variant> rows = query([&](ITreeQuery& t) {
    return t.FillData(tableId, Cols() + 1, kAlarmDate, kAlarmDate, 0, "");
  });
  if (rows.has_value() && rows->isString()) LoadRows(rows->str());
}

}  // namespace koval::client
