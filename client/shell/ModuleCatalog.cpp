/*
 * Turns the server's module groups into the menus, console pages, module table and alarm lists of
 * one operator. ReadModuleCatalog fetches the groups and hands BuildModuleCatalog a reader that
 * asks for each group's rows; the builder filters them by rights and numbers what remains. A call
 * that does not complete discards the whole catalog, whereas an answer that is no grid merely
 * leaves its group empty. The remaining functions work on delimited text or ask for one table's
 * definition stamp.
 */
#include "client/shell/ModuleCatalog.h"

#include <algorithm>
#include <iterator>

#include "client/shell/ConsolePictures.h"
#include "client/shell/SystemItems.h"
#include "client/widgets/ServerAsk.h"
#include "server/billcore/IShowTable.h"
#include "server/billcore/IShowTitle.h"

namespace koval::client {
namespace {

constexpr int32_t kCellReportKind = 15;
// The alarm window runs a table's tree-query procedure: only tree queries (with and without
// detail) can raise alarms, whatever other definition carries the alarm flag.
constexpr int32_t kTreeQueryKinds[] = {8, 9};

bool IsTreeQuery(int32_t kind) {
  return std::find(std::begin(kTreeQueryKinds), std::end(kTreeQueryKinds), kind) !=
         std::end(kTreeQueryKinds);
}
// A menu separator follows every fifth row of a group's answer, counted over all its rows.
constexpr int kRowsPerMenuBlock = 5;

}  // namespace

// Appends to all three lists together, which keeps their indexes parallel; adding to one list
// alone would break KeepIf.
void AlarmTables::Add(std::string name, int32_t id, int32_t twoHeaders) {
  names.push_back(std::move(name));
  ids.push_back(id);
  twoHeaderRows.push_back(twoHeaders);
}

void AlarmTables::KeepIf(const std::function<bool(int32_t id)>& keep) {
  AlarmTables kept;
  for (size_t k = 0; k < size(); ++k)
    if (keep(ids[k])) kept.Add(names[k], ids[k], twoHeaderRows[k]);
  *this = std::move(kept);
}

// Picks in two passes, pictured entries first, then sorts the indexes back into menu order. For
// pictures {0, 7, 0, 9} and three places, the passes choose 1, 3 and then 0, and the result is 0,
// 1, 3.
std::vector<size_t> OnTheConsole(const std::vector<int32_t>& pictures, size_t places) {
  std::vector<size_t> chosen;
  for (bool pictured : {true, false})
    for (size_t k = 0; k < pictures.size() && chosen.size() < places; ++k)
      if ((pictures[k] != 0) == pictured) chosen.push_back(k);
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

// The commas on both sides keep table 12 from matching inside 112. The text must therefore begin
// and end with a comma, or its first or last id is not found.
bool RightsAllow(std::string_view rightsText, int32_t tableId) {
  return rightsText.find("," + std::to_string(tableId) + ",") != std::string_view::npos;
}

// Columns 1 and 8, the menu text and the picture, are not stored here; BuildModuleCatalog reads
// them itself.
ModuleRecord ModuleRecordOf(const PackedGrid& rows, int row, int32_t commandId) {
  ModuleRecord record;
  record.CommandId = commandId;
  record.TableId = rows.IntCell(row, 0);
  record.Kind = rows.IntCell(row, 2);
  record.SourceTableId = rows.IntCell(row, 3);
  record.Name = rows.CellString(row, 4);
  record.DoubleGridHead = rows.IntCell(row, 5);
  record.DoublePrint = rows.CellString(row, 6);
  record.DoublePrintData = rows.CellString(row, 7);
  record.ShowBom = rows.IntCell(row, 9);
  record.Warn = rows.IntCell(row, 11);
  record.SelectDetail = rows.IntCell(row, 12);
  record.ShowChart = rows.IntCell(row, 13);
  return record;
}

ModuleCatalog BuildModuleCatalog(const std::vector<std::string>& groups,
                                 const ModuleRowsReader& modulesOf, std::string_view rightsText) {
  ModuleCatalog catalog;
  // All the lists exist from the start, so a console group that is never filled still has an empty
  // list at its index.
  catalog.groupItems.assign(kConsoleGroups, {});
  catalog.groupPictures.assign(kConsoleGroups, {});
  catalog.groupCommands.assign(kConsoleGroups, {});
  catalog.groupNames.emplace_back(kSystemGroup);
  for (const SystemItem& item : kSystemItems) {
    catalog.groupItems[0].emplace_back(item.name);
    catalog.groupPictures[0].push_back(item.picture);
  }

  // Advances only for permitted modules and across group borders, so modules[k] has command id
  // 10001 + k, even for groups beyond the console.
  int32_t nextCommand = 10001;
  for (const std::string& group : groups) {
    ModuleGroupMenu menu{group, {}};
    std::vector<int32_t> pictures;  // of the menu's entries
    if (std::optional<PackedGrid> rows = modulesOf(group)) {
      for (int r = 0; r < rows->Rows(); ++r) {
        const int32_t tableId = rows->IntCell(r, 0);
        if (!RightsAllow(rightsText, tableId)) continue;
        pictures.push_back(rows->IntCell(r, 8));
        // The row number counts refused rows too. If the fifth row is refused, its separator goes
        // with it, and the next possible one follows row ten.
        menu.items.push_back(
            {rows->CellString(r, 1), nextCommand, (r + 1) % kRowsPerMenuBlock == 0});
        ModuleRecord record = ModuleRecordOf(*rows, r, nextCommand);
        if (record.Kind == kCellReportKind) catalog.cellReportTableIds.push_back(tableId);
        if (record.Warn == 1 && IsTreeQuery(record.Kind))
          catalog.alarms.Add(record.Name, tableId, record.DoubleGridHead);
        catalog.modules.push_back(std::move(record));
        ++nextCommand;
      }
    }
    // Skipping before the group is named keeps an empty group from using up a console place.
    if (menu.items.empty()) continue;
    // Index 0 belongs to the system group, so the first group with a permitted module gets 1 and
    // at most fourteen such groups reach the console.
    const size_t index = catalog.groupNames.size();
    if (index < static_cast<size_t>(kConsoleGroups)) {
      catalog.groupNames.push_back(group);
      for (size_t k : OnTheConsole(pictures)) {
        catalog.groupItems[index].push_back(menu.items[k].text);
        catalog.groupPictures[index].push_back(pictures[k] != 0 ? pictures[k]
                                                                : kDefaultConsolePicture);
        catalog.groupCommands[index].push_back(menu.items[k].commandId);
      }
    }
    catalog.menus.push_back(std::move(menu));
  }
  return catalog;
}

std::optional<ModuleCatalog> ReadModuleCatalog(std::string_view rightsText) {
  const ServerAsk<IShowTitle> titles("billcore.ShowTitle");
  if (!titles) return std::nullopt;
  std::vector<std::string> groups;
  const std::optional<Variant> titleAnswer = titles([](IShowTitle& t) { return t.Title(); });
  if (!titleAnswer) return std::nullopt;
  // A completed call without a grid leaves the group list empty, and the catalog then holds only
  // the system group.
  if (std::optional<PackedGrid> answer = PackedGrid::FromVariant(*titleAnswer))
    for (int r = 0; r < answer->Rows(); ++r) groups.push_back(answer->CellString(r, 0));
  // A group whose modules could not be read would look like a group without modules.
  bool failed = false;
  ModuleCatalog catalog = BuildModuleCatalog(
      groups,
      [&titles, &failed](const std::string& group) -> std::optional<PackedGrid> {
        const std::optional<Variant> rows =
            titles([&](IShowTitle& t) { return t.ChileTitle(group); });
        // Once set, the flag stays set: later groups are still asked, but their rows are ignored
        // because the catalog is dropped anyway. It also guards the dereference of an empty answer
        // below.
        if (!rows) failed = true;
        return failed ? std::nullopt : PackedGrid::FromVariant(*rows);
      },
      rightsText);
  if (failed) return std::nullopt;
  return catalog;
}

bool AlarmTextHolds(std::string_view alarmText, int32_t tableId) {
  return alarmText.find(";" + std::to_string(tableId) + ";") != std::string_view::npos;
}

// Counts the row endings without parsing cells, stepping past both characters each time; text
// without an ending gives 0.
int TreeQueryRowCount(std::string_view rows) {
  int count = 0;
  for (size_t at = rows.find("\t;"); at != std::string_view::npos; at = rows.find("\t;", at + 2))
    ++count;
  return count;
}

std::optional<std::string> ReadDefinitionStamp(int32_t tableId) {
  ServerAsk<IShowTable> shower("billcore.ShowTable", CreationFailure::Text("创建中间层组件失败!"));
  if (!shower) return std::nullopt;
  const std::optional<Variant> stamp =
      shower([&](IShowTable& s) { return s.DefinitionStamp(tableId); });
  // An answer that is not text counts as unreadable, while an empty text passes through as a valid
  // stamp.
  if (!stamp || !stamp->isString()) return std::nullopt;
  return stamp->str();
}

}  // namespace koval::client
