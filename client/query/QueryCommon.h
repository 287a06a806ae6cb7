#pragma once
// What the query windows and their dialogs share: the head fields of a bill or query definition,
// the readings of the lookup answers, the fine-right test, dates and the export file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/query/QueryGrid.h"
#include "client/shell/ClientSession.h"
#include "client/widgets/ShownTexts.h"
#include "platform/com/Variant.h"

class QDate;
class QWidget;

namespace koval::client::query {

inline constexpr std::string_view kEditKind = "编辑框";
inline constexpr std::string_view kComboKind = "组合框";
inline constexpr std::string_view kNoRight = "您没有操作此功能的权限!";
inline constexpr std::string_view kDatesReversed = "起始时间不能大于结束时间!";
inline constexpr std::string_view kAll = "全部";

// The head fields of a definition (IBillTable::BillHead, one entry per row in its order) with
// what the operator chose for each.
struct HeadFieldList {
  std::vector<int32_t> ids;            // column 0, l_id: the head column is ll_<id>
  std::vector<int32_t> states;         // column 1, l_State: 0 takes no part as a condition
  std::vector<std::string> names;      // column 2, l_Name
  std::vector<std::string> kinds;      // column 3, l_property: "编辑框" or "组合框"
  std::vector<int32_t> sourceTables;   // column 4, l_tableSouceID (0 = free text)
  std::vector<int32_t> sourceFields;   // column 5, l_FliedID
  std::vector<std::string> dataNames;  // column 7, L_FliedDataName
  std::vector<int32_t> chosenIds;      // 0 = none
  std::vector<int32_t> chosenDetail;   // 1 when the chosen item is a detail item
  std::vector<std::string> texts;      // the chosen item's text

  // Empties the lists and fills them from a BillHead answer (a non-grid answer gives no rows).
  void Load(const Variant& answer);
  size_t Count() const { return ids.size(); }
  // Whether field k exists and is shown as a condition.
  bool Shown(size_t k) const { return k < Count() && k < states.size() && states[k] != 0; }
};

// A lookup answer of ITree::HelpCodeNew: "id\tname\tdetail flag"; nullopt for an empty one.
struct HelpCodeItem {
  int32_t id = 0;
  std::string name;
  int32_t detail = 0;
};
std::optional<HelpCodeItem> ReadHelpCode(const Variant& answer);

// The (id, text) rows of an IShowTable::FillCombobox answer.
std::vector<std::pair<int32_t, std::string>> ReadComboRows(const Variant& answer);

// A fine right: 0 is free, any other id must be among the session operator's. Tells the operator
// "您没有操作此功能的权限!" when it is refused.
bool CheckRight(const ClientSession& session, int32_t rightId);
// A right id that no operator holds: what a window keeps when its rights could not be read, so
// that its guarded commands refuse rather than run unchecked.
inline constexpr int32_t kRightUnread = -1;

// The fine rights "查询", "打印" and "导出" of a module (IShowTitle::SingleSmallPurview); each
// that cannot be read (the object not created, the call failed) is kRightUnread.
struct FineRights {
  int32_t query = kRightUnread;
  int32_t print = kRightUnread;
  int32_t exportFile = kRightUnread;
};
FineRights ReadFineRights(int32_t tableId);

// A width file written on close: "%d;" per column; `failure` is told when it cannot be made.
bool SaveWidthFile(const std::string& path, const std::vector<int>& widths,
                   const std::string& failure);

// The print and preview refusals while a bill or a bill of material is being edited; empty when
// EditState allows. `action` is "打印" or "预览".
std::string EditStateRefusal(int editState, std::string_view action);

// The export file of a query window: the title, the period line (start, TAB, end, TAB), then the
// grid's rows, columns `firstCol` on joined by TAB; every line closed by CR LF, in the client's
// code page (GBK). False, and no file left behind, when the file cannot be created or a write or
// its closing fails.
bool WriteExportFile(const std::string& path, std::string_view title, std::string_view start,
                     std::string_view end, const GridRows& rows, int firstCol);

// An export as the windows make it: writes the file; tells "创建文件失败或文件正被使用!" (with
// the given icon) when it could not, else "导出成功!" and logs "执行导出%s操作". False when
// nothing was written.
bool ExportGrid(ClientSession& session, const std::string& path, const std::string& title,
                std::string_view start, std::string_view end, const GridRows& rows, int firstCol,
                bool failureIsError);

// The save dialog of the exports ("存放文件夹", "*.xls", asking before it replaces a file);
// empty when the operator cancels.
std::string AskExportPath(QWidget* parent);


}  // namespace koval::client::query
