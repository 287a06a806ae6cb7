// What an alarm page reads: the table's grid head from Billcore, the widths saved for the table
// in the session's account set, and the alarm rows of the table's stored tree query.
#include <filesystem>

#include "client/shell/GridWidthFile.h"
#include "client/shell/WarnPageModel.h"
#include "client/widgets/ServerObject.h"
#include "server/billcore/IShowTable.h"
#include "server/trees/ITreeQuery.h"

namespace koval::client {
namespace {

// The alarm query of a table: every row it raises today.
constexpr const char* kAlarmDate = "2099-01-01";

}  // namespace

void WarnPageModel::ReadHead(int32_t tableId, bool twoHeaderRows) {
  *this = WarnPageModel(*session_);
  auto table = CreateServerObject<IShowTable>("billcore.ShowTable");
  if (!table) return;
  const Variant answer = table->GridHead(tableId, 1);
  // A head that could not be read leaves the page empty, as an object that cannot be made does.
  if (table.Failed()) return;
  std::optional<PackedGrid> head = PackedGrid::FromVariant(answer);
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
  auto query = CreateServerObject<ITreeQuery>("billcore.TreeQuery");
  if (!query) return;
  const Variant rows = query->FillData(tableId, Cols() + 1, kAlarmDate, kAlarmDate, 0, "");
  if (!query.Failed() && rows.isString()) LoadRows(rows.str());
}

}  // namespace koval::client
