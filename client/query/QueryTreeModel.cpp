// The tree query window's model: initialisation, the grids, the runs, the head condition and the
// category tree. Print, export, layout files and the grid commands are in
// QueryTreeModelCommands.cpp.
#include "client/query/QueryTreeModel.h"

#include "client/query/LayoutFiles.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "client/widgets/WaitingProgram.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/billcore/IShowTable.h"
#include "server/period/IMonthSettle.h"
#include "server/trees/ITree.h"
#include "server/trees/ITreeQuery.h"

namespace koval::client::query {
namespace {

// Handed to the head conditions both when the fields load and when their combo fills.
constexpr char kCreationFailed[] = "创建中间层组件失败!";
constexpr char kMarkSomething[] = "请在左侧树型列表中选择要显示的项!";

}  // namespace

bool QueryTreeModel::TwoHeaderRows() const {
  return session_.TwoHeaderRows();
}

// BuildGrids sets m_nTreeTableID from the definition, so the reset to 0 comes before it and the
// test for a category tree after it. Opened on 17 March, the window starts with 1 March to 17
// March.
void QueryTreeModel::OnInitDialog(const QDate& today) {
  m_dtStart = QDate(today.year(), today.month(), 1);
  m_dtEnd = today;
  m_nTreeDetailFlag = m_nFirstHeadId = m_nTreeTableID = 0;
  BuildGrids();
  if (m_nTreeTableID != 0) LoadCategoryTree();
  LoadHeadFields();
  ReadRights();
}

void QueryTreeModel::ReadRights() {
  const FineRights rights = ReadFineRights(m_nTableID);
  m_nRightQuery = rights.query;
  m_nRightPrint = rights.print;
  m_nRightExport = rights.exportFile;
}

// Without the service this returns early, and the columns, the grids and m_nTreeTableID stay as
// they were.
void QueryTreeModel::BuildGrids() {
  ServerAsk<IShowTable> tables("Billcore.ShowTable");
  if (!tables) return;
  const std::optional<Variant> head =
      tables([&](IShowTable& s) { return s.GridHead(m_nTableID, 1); });
  // When the call gives no answer, default columns replace the old ones, so the grids are not laid
  // out by another module's definition.
  columns_ = !head ? TreeQueryColumns() : ReadTreeQueryColumns(*head);
  m_nTreeTableID = columns_.treeTableId;
  LayOutTreeQueryGrids(summary_, detail_, columns_, TwoHeaderRows());
  const LayoutFiles files = LayoutFiles::Of(session_);
  // Saved widths and the frozen column count belong to a positive ztId; without one the grids keep
  // the widths just laid out.
  if (files.ztId() <= 0) return;
  EnsureFolder(files.Folder());
  ApplyWidths(summary_, ReadWidths(files.WidthFile(files.Name(m_nTableID))));
  ApplyWidths(detail_, ReadWidths(files.WidthFile(files.Name(m_nTableID, "-detail"))));
  EnsureFolder(files.FixFolder());
  if (auto fixed = ReadFixedColumns(files.FixColFile(m_nTableID))) {
    // The count is applied only while the summary grid keeps a column to scroll: of 6 columns, 5
    // can be frozen but 6 are not. m_nFixedCols takes the count either way.
    if (summary_.Cols() > *fixed) {
      summary_.SetFixedCols(*fixed);
      detail_.SetFixedCols(*fixed);
    }
    m_nFixedCols = *fixed;
  }
}

void QueryTreeModel::LoadCategoryTree() {
  m_nSummaryMarkedRow = m_nDetailMarkedRow = 0;
  ServerAsk<ITree> tree("Billcore.Tree");
  if (!tree) return;
  const std::optional<Variant> answer =
      tree([&](ITree& t) { return t.ShowTreeDlgNew(m_nTreeTableID, 2, m_nTableID, 0); });
  if (!answer || !categories_.Load(*answer)) return;
  // The value -2 turns off the category picker and the head condition, and keeps DetailTreeID on
  // the tree's own table.
  if (categories_.FlatList()) m_nTreeDetailFlag = -2;
}

void QueryTreeModel::LoadHeadFields() {
  conditions_.Load(m_nTableID, kCreationFailed);
  if (conditions_.IsCombo(0)) conditions_.FillCombo(0, kCreationFailed);
}

void QueryTreeModel::ReloadForTable() {
  // Kept before BuildGrids overwrites it, to tell below whether the new module runs over another
  // tree.
  const int32_t tree = m_nTreeTableID;
  BuildGrids();
  // Another module reads its own head field and rights; its category tree too when it runs
  // over another tree.
  LoadHeadFields();
  ReadRights();
  if (m_nTreeTableID != tree) {
    // Emptied first, so a load that fails leaves no categories of the former tree. The flag is
    // cleared here because LoadCategoryTree sets it to -2 for a flat list but does not set it
    // back.
    categories_ = CategoryTree();
    m_nTreeDetailFlag = 0;
    if (m_nTreeTableID != 0) LoadCategoryTree();
  }
}

bool QueryTreeModel::HeadConditionShown() const {
  if (!conditions_.Shown(0) || m_nTreeDetailFlag == -2) return false;
  if (conditions_.IsCombo(0)) return true;
  // An edit field always shows for kind 8. Otherwise it shows only when it picks from another
  // table than the tree's, since over the same table OnTreeSelChanged takes the choice from the
  // selected node.
  return session_.CurrentModuleKind() == 8 ||
         conditions_.Fields().sourceTables[0] != m_nTreeTableID;
}

// For kind 8 the detail table is numbered one after the tree's: tree table 40 gives 41. A flat
// list, or another kind, gives 40 itself.
int QueryTreeModel::DetailTreeID() const {
  return session_.CurrentModuleKind() == 8 && m_nTreeDetailFlag != -2 ? m_nTreeTableID + 1
                                                                      : m_nTreeTableID;
}

TreeRunOptions QueryTreeModel::RunOptions() const {
  TreeRunOptions options;
  options.displayMode = m_nDisplayMode;
  options.flatList = m_nTreeDetailFlag == -2;
  options.checkedIds = m_strCheckedIds;
  // Every kind but 9 is run as kind 8.
  options.moduleKind = session_.CurrentModuleKind() == 9 ? 9 : 8;
  options.twoHeaderRows = TwoHeaderRows();
  return options;
}

// Works out both lists from the marks as they are now. A run puts a comma before m_strCheckedIds
// afterwards, so each run has to start here or the commas would pile up.
void QueryTreeModel::RebuildTreeIds() {
  m_strCheckedIds = categories_.CollectCheckedIds();
  m_strTreeIdList = categories_.BuildTreeIdList();
}

bool QueryTreeModel::NothingMarked() const {
  // A tree list of "," is the enclosing commas with no id between them.
  return m_strCheckedIds.empty() || m_strTreeIdList == ",";
}

void QueryTreeModel::AskForMarks() const {
  Prompt(std::string(kMarkSomething), ui::MessageIcon::Warning);
}

// Emptied text means no choice: the id of an earlier pick is cleared, or it would still narrow the
// run. The result goes to m_nFirstHeadId, which the queries and the chart read, so this comes
// before the run.
void QueryTreeModel::ReadFirstHeadId(bool clearDetailOfCombo) {
  if (conditions_.Fields().Count() == 0) {
    m_nFirstHeadId = 0;
    return;
  }
  const std::string& shown = conditions_.RowAt(0).text;
  if (conditions_.Fields().kinds[0] == kEditKind && shown.empty()) {
    conditions_.SetChosenId(0, 0);
    conditions_.SetChosenDetail(0, 0);
  }
  if (conditions_.Fields().kinds[0] == kComboKind && shown.empty()) {
    conditions_.SetChosenId(0, 0);
    if (clearDetailOfCombo) conditions_.SetChosenDetail(0, 0);
  }
  m_nFirstHeadId = conditions_.ChosenId(0);
}

// True means the query was let through, not that rows came: RunQuery reports nothing back when the
// service fails or nothing is marked.
bool QueryTreeModel::OnQuery() {
  if (!CheckRight(session_, m_nRightQuery)) return false;
  if (!m_dtStart.isValid() || !m_dtEnd.isValid()) return false;
  if (m_dtStart > m_dtEnd) {
    Prompt(std::string(kDatesReversed), ui::MessageIcon::Warning);
    return false;
  }
  ReadFirstHeadId(false);
  RunQuery();
  // Puts the summary title back before the log entry is written, so the entry does not carry the
  // name of a detail row.
  ShowSummaryView();
  session_.WriteOperationLog("执行查询" + m_strTitle + "操作");
  return true;
}

bool QueryTreeModel::OnDisplayModeClicked(int mode) {
  if (!CheckRight(session_, m_nRightQuery)) return false;
  ReadFirstHeadId(true);
  // Set before the run, which reads the mode through RunOptions.
  m_nDisplayMode = mode;
  RunQuery();
  session_.WriteOperationLog("执行查询" + m_strTitle + "操作");
  return true;
}

bool QueryTreeModel::OnRefresh() {
  if (!CheckRight(session_, m_nRightQuery)) return false;
  if (conditions_.IsCombo(0)) {
    // Read before the refill and chosen again by its index; a negative index means no entry was
    // selected.
    const int selected = conditions_.RowAt(0).selected;
    conditions_.FillCombo(0, kCreationFailed);
    if (selected >= 0) conditions_.Select(0, selected);
  }
  return OnQuery();
}

void QueryTreeModel::ShowSummaryView() {
  // m_strSummaryTitle is filled when a detail opens. Without this test a query run from the
  // summary would replace the title with an empty or older one.
  if (!m_bShowingDetail) return;
  m_strTitle = m_strSummaryTitle;
  m_bShowingDetail = 0;
}

void QueryTreeModel::RunQuery() {
  WaitingProgram waiting(session_.SoftPath(), "装载数据");
  // Cut back to the heading rows before anything can fail, so a run that stops early does not
  // leave the former period's figures on view.
  summary_.SetRows(summary_.FixedRows());
  const ServerAsk<ITreeQuery> queries("Billcore.TreeQuery");
  if (!queries) return;
  RebuildTreeIds();
  // Nothing marked: no rows and no call, and the operator is told what to mark.
  if (NothingMarked()) {
    // A module without a category tree has nothing to mark, so it ends without the message.
    if (m_nTreeTableID != 0) AskForMarks();
    return;
  }
  // Takes off the enclosing commas: ",3,7," has 5 characters, and the 3 from position 1 are "3,7".
  const std::string treeIds = m_strTreeIdList.substr(1, m_strTreeIdList.size() - 2);
  const std::optional<Variant> answer = queries([&](ITreeQuery& q) {
    return q.FillDataNew(m_nTableID, summary_.Cols() + 1, DateText(m_dtStart), DateText(m_dtEnd),
                         m_nFirstHeadId, treeIds, DetailTreeID(), "");
  });
  // The fill gets the checked ids through RunOptions with this comma in front, so it is added
  // before FillTreeQuerySummary.
  m_strCheckedIds = "," + m_strCheckedIds;
  if (!answer || !answer->isString()) return;
  const int current = FillTreeQuerySummary(summary_, columns_, answer->str(), RunOptions());
  if (current > 0) SetCurrentRow(summary_, current);
  // Comes after the fill, because it empties cells the fill has written.
  HideUncostedCosts(summary_, true);
}

// Each row of the answer names a column in cell 0, and the first row's cell 1 supplies the text
// for the message. The period's end date decides what counts as uncosted.
void QueryTreeModel::HideUncostedCosts(QueryGrid& grid, bool tell) {
  ServerAsk<IMonthSettle> settlement("billcore.MonthSettle");
  if (!settlement) return;
  const std::optional<Variant> answer =
      settlement([&](IMonthSettle& m) { return m.UncostedColumns(m_nTableID, DateText(m_dtEnd)); });
  // A state that cannot be read leaves the figures as the query made them; the service has said
  // why.
  const std::optional<PackedGrid> uncosted =
      !answer ? std::nullopt : PackedGrid::FromVariant(*answer);
  if (!uncosted || uncosted->Rows() == 0) return;
  for (int r = 0; r < uncosted->Rows(); ++r) {
    // The service's column number is one less than the grid's: "5" empties grid column 6, while
    // "0" gives 1 and is passed over, as is a column beyond the grid.
    const int col = text::LeadingInt(uncosted->CellString(r, 0)) + 1;
    if (col < 2 || col >= grid.Cols()) continue;
    // Runs to the last row, so the totals are emptied along with the lines they add up.
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) grid.SetText(row, col, "");
  }
  if (tell)
    Prompt(uncosted->CellString(0, 1) + "尚未计算成本,表中的成本金额不显示!",
           ui::MessageIcon::Warning);
}

// Follows the same steps as RunQuery for one node, but shows no message when nothing is marked. On
// 0 the detail grid holds its heading rows only.
int QueryTreeModel::RunDetailQuery(int row) {
  WaitingProgram waiting(session_.SoftPath(), "装载数据");
  detail_.SetRows(detail_.FixedRows());
  RebuildTreeIds();
  if (NothingMarked()) return 0;
  const ServerAsk<ITreeQuery> queries("Billcore.TreeQuery");
  if (!queries) return 0;
  const std::string treeIds = m_strTreeIdList.substr(1, m_strTreeIdList.size() - 2);
  // The node's id is stored with the row, so it is still right after the grid has been sorted.
  const int32_t id = static_cast<int32_t>(summary_.RowData(row));
  const std::optional<Variant> answer = queries([&](ITreeQuery& q) {
    return q.FillDetailDataNew(m_nTableID, summary_.Cols() + 1, DateText(m_dtStart),
                               DateText(m_dtEnd), id, m_nFirstHeadId, treeIds, DetailTreeID(), "");
  });
  m_strCheckedIds = "," + m_strCheckedIds;
  if (!answer || !answer->isString()) return 0;
  const int totals = FillTreeQueryDetail(detail_, columns_, answer->str(), RunOptions());
  if (totals > 0) SetCurrentRow(detail_, totals);
  // No message here: the summary run, over the same period, is the one that tells the operator.
  HideUncostedCosts(detail_, false);
  return 1;
}

bool QueryTreeModel::OnSummaryGridDblClick(int row) {
  if (session_.CurrentModuleKind() == 9 || summary_.Rows() <= 2) return false;
  // The heading rows and the totals row at the end stand for no node.
  if (row < summary_.FixedRows() || row == summary_.Rows() - 1) return false;
  // The detail grid is about to be refilled, so no row of it counts as highlighted.
  m_nDetailMarkedRow = 0;
  const std::string name = summary_.Text(row, columns_.NameColumn());
  if (RunDetailQuery(row) == 0) return false;
  // Saved before the name is added, for the way back: "Stock" becomes "Stock ─Pipe" while the
  // detail shows. A detail query that returned 0 has left title and view alone.
  m_strSummaryTitle = m_strTitle;
  m_strTitle += " ─" + name;
  m_bShowingDetail = 1;
  return true;
}

bool QueryTreeModel::OnDetailGridDblClick() {
  RebuildTreeIds();
  if (NothingMarked()) return false;
  // The heading rows and one more, with no line between them and the totals.
  if (summary_.Rows() <= (TwoHeaderRows() ? 3 : 2)) return false;
  m_strTitle = m_strSummaryTitle;
  m_bShowingDetail = 0;
  return true;
}

bool QueryTreeModel::LeaveHeadCombo() {
  if (!conditions_.LeaveCombo(0)) return false;
  return OnRefresh();
}

void QueryTreeModel::LeaveHeadEdit() {
  conditions_.LeaveEdit(0);
}

bool QueryTreeModel::PickHead(const PickedItem& item) {
  conditions_.Pick(0, item);
  return OnRefresh();
}

void QueryTreeModel::OnTreeSelChanged(int item) {
  HeadFieldList& heads = conditions_.Fields();
  // Makes sure entry 0 exists for the assignments below, even when the module has no head field.
  if (heads.chosenIds.empty()) {
    heads.chosenIds.push_back(0);
    heads.chosenDetail.push_back(1);
  }
  // Selecting the root or no node keeps the earlier choice.
  if (item == CategoryTree::kRoot || item < 0 || item >= categories_.Count()) return;
  if (session_.CurrentModuleKind() != 9) return;
  // A head field over another table keeps its own choice; the tree's selection has no say in it.
  if (heads.Count() > 0 && heads.sourceTables[0] != m_nTreeTableID) return;
  heads.chosenIds[0] = categories_.Node(item).nodeId;
  heads.chosenDetail[0] = 1;
}

int32_t QueryTreeModel::CategoryPickerTable() const {
  if (m_nTreeDetailFlag == -2) return 0;
  // The picker lists the same table the query takes its ids from: tree table 40 gives 41 for kind
  // 8 and 40 for kind 9.
  return m_nTreeTableID + (session_.CurrentModuleKind() == 8 ? 1 : 0);
}

void QueryTreeModel::PickCategories(const std::vector<int32_t>& ids) {
  if (m_nTreeDetailFlag == -2) return;
  categories_.MarkPicked(ids, session_.CurrentModuleKind() == 9);
}

std::vector<int32_t> QueryTreeModel::CategoryPickerTicks() const {
  // The same kind 9 flag as in PickCategories, so the ticks are read back the way the picks were
  // marked.
  return categories_.PickedIds(session_.CurrentModuleKind() == 9);
}

void QueryTreeModel::SetCurrentRow(QueryGrid& grid, int row) {
  // Clears column 0 in every row, headings included, so at most one row carries the star. A row of
  // 0 or past the end just removes it.
  for (int r = 0; r < grid.Rows(); ++r) grid.SetText(r, 0, "");
  if (row > 0 && row < grid.Rows()) grid.SetText(row, 0, "★");
}

}  // namespace koval::client::query
