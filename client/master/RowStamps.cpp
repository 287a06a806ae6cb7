/*
 * Holds the change version of each row by table and row id, and sends it along when a cell is
 * stored or a row is checked or deleted, so that a change made on an outdated row can be refused.
 * ReadWithRows fills the versions, Of looks one up for a call, and the version a successful change
 * answers replaces the old one for the next change. ChangedElsewhere relies on the network-fault
 * flag the last call left, so it belongs directly after the refused call.
 */
#include "client/master/RowStamps.h"

#include <algorithm>

#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "common/serverframe/NetworkFault.h"

namespace koval::client::master {

// The versions are asked before the rows: a row changed between the two reads then shows new text
// with an old version and its next store is refused. The other order would pair old text with the
// new version and let the other change be overwritten.
bool RowStamps::ReadWithRows(int32_t tableId, const std::function<bool()>& readRows) {
  std::optional<Variant> read;
  if (ServerAsk<IAlterData> alter("Billcore.AlterData", CreationFailure::Silent()); alter)
    read = alter([&](IAlterData& a) { return a.RowStamps(tableId); });
  if (!readRows()) return false;
  std::erase_if(versions_, [&](const auto& entry) { return entry.first.first == tableId; });
  tablesRead_.erase(tableId);
  if (!read || !read->isIntList()) return true;
  const std::vector<int32_t>& pairs = read->intList();
  // The list alternates id and version: 7, 3, 9, 1 gives row 7 version 3 and row 9 version 1. An
  // odd last entry is passed over.
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) versions_[{tableId, pairs[i]}] = pairs[i + 1];
  tablesRead_.insert(tableId);
  return true;
}

template <class Call>
auto RowStamps::Ask(const ServerAsk<IAlterData>& alter, Call&& call) const {
  // The watcher has to exist before the call runs, and is asked after it.
  const server::NetworkFaultSeen fault;
  auto answer = alter(std::forward<Call>(call));
  unreachable_ = fault.Seen();
  return answer;
}

// A row without an entry in a table that was read counts as version 0, which is distinct from the
// -1 of an unread table.
int32_t RowStamps::Of(int32_t tableId, int32_t rowId) const {
  if (!tablesRead_.count(tableId)) return -1;
  const auto found = versions_.find({tableId, rowId});
  return found == versions_.end() ? 0 : found->second;
}

std::optional<int32_t> RowStamps::StoreCell(const ServerAsk<IAlterData>& alter, int32_t tableId,
                                            const std::string& tableName, int32_t colId,
                                            int32_t rowId, const std::string& text, int32_t type) {
  const std::optional<Variant> answer = Ask(alter, [&](IAlterData& a) {
    return a.AlterStamped(tableId, tableName, colId, rowId, text, type, Of(tableId, rowId));
  });
  if (!answer) return std::nullopt;
  if (!answer->isIntList() || answer->intList().size() != 2) return 0;
  // For an unread table Of answers -1 whatever the map holds, so nothing is entered.
  if (tablesRead_.count(tableId)) versions_[{tableId, rowId}] = answer->intList()[1];
  return answer->intList()[0];
}

bool RowStamps::StoreTyped(const ServerAsk<IAlterData>& alter, int32_t tableId,
                           const FieldDef& field, int32_t rowId, const std::string& text) {
  const bool helpCode = field.IsHelpCode();
  const std::optional<int32_t> saved = StoreCell(alter, tableId, helpCode ? "helpcode" : "aa",
                                                 field.id, rowId, text, field.typeCode);
  // A failed call (a row changed elsewhere among them) has been told by the server.
  if (saved && *saved != 0) return true;
  if (saved && helpCode) Prompt("助记符或条形码不能相同,请从新输入!", ui::MessageIcon::Error);
  return false;
}

bool RowStamps::StoreChosen(const ServerAsk<IAlterData>& alter, int32_t tableId,
                            const FieldDef& field, int32_t rowId, int32_t chosenId) {
  const std::optional<int32_t> saved =
      StoreCell(alter, tableId, "dfdf", field.id, rowId, std::to_string(chosenId), kIntegerCell);
  return saved && *saved != 0;
}

bool RowStamps::MayChange(const ServerAsk<IAlterData>& alter, int32_t tableId,
                          int32_t rowId) const {
  // Only whether the call came through counts; the value it answers is not looked at.
  return Ask(alter,
             [&](IAlterData& a) { return a.CheckRowStamp(tableId, rowId, Of(tableId, rowId)); })
      .has_value();
}

bool RowStamps::ChangedElsewhere(int32_t tableId, int32_t rowId) const {
  if (unreachable_) return false;
  ServerAsk<IAlterData> alter("Billcore.AlterData", CreationFailure::Silent());
  if (!alter) return false;
  const std::optional<Variant> read = alter([&](IAlterData& a) { return a.RowStamps(tableId); });
  if (!read || !read->isIntList()) return false;
  int32_t now = 0;
  const std::vector<int32_t>& pairs = read->intList();
  for (size_t i = 0; i + 1 < pairs.size(); i += 2)
    if (pairs[i] == rowId) now = pairs[i + 1];
  // With 3 read and 4 now the row was changed; a row missing from the new list counts as 0. The -1
  // of an unread table is raised to 0 to compare alike.
  return now != std::max(Of(tableId, rowId), 0);
}

bool RowStamps::DeleteRow(const ServerAsk<IAlterData>& alter, int32_t tableId, int32_t rowId) {
  return Stamped(tableId, rowId, true, [&](int32_t read) -> std::optional<int32_t> {
    if (!Ask(alter, [&](IAlterData& a) { return a.DeleteRowStamped(tableId, rowId, read); }))
      return std::nullopt;
    // The version handed back only signals success, since Stamped erases the entry of a gone row.
    return read;
  });
}

std::string RowStamps::ReadList(int32_t tableId, const std::vector<int32_t>& rowIds) const {
  std::string list;
  // Row 7 at version 3 and row 9 without an entry give "7,3,9,0".
  for (int32_t id : rowIds)
    list += (list.empty() ? "" : ",") + std::to_string(id) + "," + std::to_string(Of(tableId, id));
  return list;
}

bool RowStamps::Stamped(int32_t tableId, int32_t rowId, bool gone,
                        const std::function<std::optional<int32_t>(int32_t read)>& call) {
  const server::NetworkFaultSeen fault;
  const std::optional<int32_t> version = call(Of(tableId, rowId));
  unreachable_ = fault.Seen();
  if (!version) return false;
  if (gone)
    versions_.erase({tableId, rowId});
  else if (tablesRead_.count(tableId))
    versions_[{tableId, rowId}] = *version;
  return true;
}

bool RowStamps::StampedRows(int32_t tableId, int32_t rowId,
                            const std::function<std::optional<Variant>(int32_t read)>& call) {
  const server::NetworkFaultSeen fault;
  const std::optional<Variant> answer = call(Of(tableId, rowId));
  unreachable_ = fault.Seen();
  if (!answer || !answer->isIntList()) return false;
  const std::vector<int32_t>& versions = answer->intList();
  if (tablesRead_.count(tableId))
    for (size_t i = 0; i + 1 < versions.size(); i += 2)
      versions_[{tableId, versions[i]}] = versions[i + 1];
  return true;
}

}  // namespace koval::client::master
