#pragma once
// The modules an operator may open, as the session's menus and console show them: built from
// Billcore's module groups and the modules of each group (IShowTitle::Title, ChileTitle),
// keeping only the modules whose table id is among the operator's rights. One pass gives the
// console groups with the items their pages show (OnTheConsole), the popup menus with one
// command per module, the module table that turns a command id back into its module, the
// cell-report tables and the alarm tables.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/shell/ModuleRecord.h"
#include "common/PackedGrid.h"

namespace koval::client {

// The console has buttons for 15 groups, "系统设置" included, and eight places for the modules
// of the group chosen.
inline constexpr int kConsoleGroups = 15;
inline constexpr size_t kConsolePlaces = 8;
inline constexpr std::string_view kSystemGroup = "系统设置";

struct ModuleMenuItem {
  std::string text;
  int32_t commandId = 0;
  bool separatorAfter = false;
};

struct ModuleGroupMenu {
  std::string title;
  std::vector<ModuleMenuItem> items;
};

// Parallel lists: entry k of each describes the same alarm table.
struct AlarmTables {
  std::vector<std::string> names;
  std::vector<int32_t> ids;
  std::vector<int32_t> twoHeaderRows;

  size_t size() const { return ids.size(); }
  bool empty() const { return ids.empty(); }
  void Add(std::string name, int32_t id, int32_t twoHeaders);
  // Keeps the tables `keep` answers true for, in their order.
  void KeepIf(const std::function<bool(int32_t id)>& keep);
};

struct ModuleCatalog {
  std::vector<std::string> groupNames;               // "系统设置" first, at most 15
  std::vector<std::vector<std::string>> groupItems;  // 15 lists: OnTheConsole's modules
  std::vector<std::vector<int32_t>> groupPictures;   // 15 lists: the default for none
  std::vector<std::vector<int32_t>> groupCommands;   // 15 lists: each item's module command
  std::vector<ModuleGroupMenu> menus;                // one per group with a permitted module
  std::vector<ModuleRecord> modules;                 // in command-id order
  std::vector<int32_t> cellReportTableIds;
  AlarmTables alarms;
};

// The module rows of one group, as ChileTitle answers them; nullopt when it answered no grid.
using ModuleRowsReader = std::function<std::optional<PackedGrid>(const std::string& group)>;

// Whether ",<id>," occurs in the session's rights text.
bool RightsAllow(std::string_view rightsText, int32_t tableId);

// Which of a group's menu entries its console page shows, by their places in the menu, given each
// entry's picture (0: none of its own): the modules the menu shows, in its order, up to the
// page's places; when places run short, those with a picture of their own take them first. The
// menu and the console page so never disagree about what an operator may open.
std::vector<size_t> OnTheConsole(const std::vector<int32_t>& pictures,
                                 size_t places = kConsolePlaces);

// The record of module row `row` with its command id.
ModuleRecord ModuleRecordOf(const PackedGrid& rows, int row, int32_t commandId);

// The catalog of the groups, in their order. A group without a permitted module gets no menu
// and no console group; groups beyond the console's fifteenth keep their menus and modules.
ModuleCatalog BuildModuleCatalog(const std::vector<std::string>& groups,
                                 const ModuleRowsReader& modulesOf, std::string_view rightsText);

// The same from Billcore's "billcore.ShowTitle"; nullopt when it cannot be created or one of its
// calls did not complete (the operator has been told). Answers that are no grid count as empty.
std::optional<ModuleCatalog> ReadModuleCatalog(std::string_view rightsText);

// What a module's window is built from now (IShowTable::DefinitionStamp): the empty text once
// the definition is gone; nullopt when it could not be read (the server has told why).
std::optional<std::string> ReadDefinitionStamp(int32_t tableId);

// Whether the alarm text (";" then "%d;" per table) holds the table.
bool AlarmTextHolds(std::string_view alarmText, int32_t tableId);
// The number of rows in a tree query's answer: each row ends with a tab and ";".
int TreeQueryRowCount(std::string_view rows);

}  // namespace koval::client
