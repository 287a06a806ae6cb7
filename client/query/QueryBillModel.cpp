// The bill query window's model: initialisation, the grid, the runs and the grids' clicks.
// Print, export, layout files and the other commands are in QueryBillModelCommands.cpp.
#include "client/query/QueryBillModel.h"

#include "client/query/LayoutFiles.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "client/widgets/WaitingProgram.h"
#include "platform/text/Trim.h"
#include "server/billcore/IShowTable.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"
#include "server/trees/IQueryBill.h"
#include "server/trees/ITree.h"

namespace koval::client::query {
namespace {

constexpr char kRowFailure[] = "创建中间层组件失败!";
constexpr char kLateRowFailure[] = "创建中间层组件失败";

}  // namespace

bool QueryBillModel::TwoHeaderRows() const {
  return session_.TwoHeaderRows();
}

// The flag is cleared first, so a failed call or an answer that is not an integer leaves 0, an
// ordinary query.
int QueryBillModel::IsOrderQuery() {
  m_bOrderQuery = 0;
  ServerAsk<ICreateDD> orders("Billcore.CreateDD", CreationFailure::Text("创建中间层失败!"));
  if (!orders) return 0;
  const std::optional<Variant> answer =
      orders([&](ICreateDD& c) { return c.ISDDQuery(m_nSourceTableID); });
  m_bOrderQuery = answer.has_value() && answer->isInt() ? answer->asInt() : 0;
  return m_bOrderQuery;
}

// Opened on the 17th, the period runs from the 1st to the 17th. The head fields must be loaded
// before the grid is built, because BuildGrid derives its columns from them as well.
void QueryBillModel::OnInitDialog(const QDate& today) {
  m_dtStart = QDate(today.year(), today.month(), 1);
  m_dtEnd = today;
  m_nProductID = 0;
  m_strProductName.clear();
  m_strProductText.clear();
  LoadHeadFields();
  BuildGrid();
  m_bProductDetail = 1;
  ReadRights();
}

// Rights are looked up by the query's table id, whereas the head fields and the grid head go by
// the source table id.
void QueryBillModel::ReadRights() {
  const FineRights rights = ReadFineRights(m_nQueryTableID);
  m_nQueryRightID = rights.query;
  m_nPrintRightID = rights.print;
  m_nExportRightID = rights.exportFile;
}

// The head table's id is the source table's less one, the same step BillCardOf takes. Only combo
// rows have a list to fill.
void QueryBillModel::LoadHeadFields() {
  conditions_.Load(m_nSourceTableID - 1, kRowFailure);
  for (size_t k = 0; k < HeadConditions::kRows; ++k)
    if (conditions_.IsCombo(k)) conditions_.FillCombo(k, k < 4 ? kRowFailure : kLateRowFailure);
}

// Index 4 is the fifth head field, so with four fields or fewer the sum is 0.
int QueryBillModel::LateConditions() const {
  const HeadFieldList& heads = conditions_.Fields();
  int late = 0;
  for (size_t k = 4; k < heads.Count(); ++k) late += heads.states[k];
  return late;
}

// Builds into a local layout and hands it to the list only at the end. If the server object cannot
// be created, the list is still reset, with the default columns and an empty layout; if only the
// head is missing, the default columns are laid out.
void QueryBillModel::BuildGrid() {
  columns_ = BillQueryColumns();
  QueryGrid layout;
  const ServerAsk<IShowTable> tables("Billcore.ShowTable");
  if (tables) {
    const std::optional<Variant> head =
        tables([&](IShowTable& t) { return t.GridHead(m_nSourceTableID, 1); });
    const LayoutFiles files = LayoutFiles::Of(session_);
    EnsureFolder(files.FilterFolder());
    if (head)
      columns_ = BuildBillQueryColumns(ReadGridHead(*head), conditions_.Fields(),
                                       ReadShownColumns(files.SetColFile(m_nQueryTableID)));
    LayOutBillQueryGrid(layout, columns_, TwoHeaderRows());
    // Saved widths and frozen columns are read only when ztId is positive. They come after the
    // layout, since they adjust columns that must already exist.
    if (files.ztId() > 0) {
      ApplyWidths(layout, ReadWidths(files.WidthFile(files.Name(m_nQueryTableID, "_Query"))));
      EnsureFolder(files.FixFolder());
      if (auto fixed = ReadFixedColumns(files.FixColFile(m_nQueryTableID))) {
        m_nFixedCols = *fixed;
        // With 10 columns a saved count of 9 is applied, while 10 is only remembered in
        // m_nFixedCols.
        if (*fixed < layout.Cols()) layout.SetFixedCols(*fixed);
      }
    }
  }
  list_.Reset(columns_, layout, TwoHeaderRows());
  // A summary on view was built from the old columns, so the window goes back to the list.
  summaryShown_ = false;
}

void QueryBillModel::ReloadForTable() {
  // Another module reads its own head fields and rights: the first module's would send that
  // bill's head columns and guard this module's commands with its rights.
  LoadHeadFields();
  BuildGrid();
  ReadRights();
  m_nProductID = 0;
  m_strProductText.clear();
  m_strRecorder.clear();
  m_strNumberFrom.clear();
  m_strNumberTo.clear();
}

// Each part is appended only when it applies: the category needs both a picked product and a tree
// column, the range an amount column and a lower bound. Field 57 from 100 to 500 adds " and l_57
// >= 100 and l_57 <= 500".
std::string QueryBillModel::HeadFilter() const {
  std::string filter = conditions_.Filter(FilterFlavour::BillQuery);
  if (m_nProductID != 0 && columns_.treeFieldId != 0)
    filter += TreeNodeFilter(columns_.treeFieldId, m_nProductID, m_bProductDetail == 1,
                             columns_.treeTableId);
  if (const int32_t amount = AmountFieldId(); amount != 0 && !amountFrom_.empty())
    filter += " and l_" + std::to_string(amount) + " >= " + amountFrom_ + " and l_" +
              std::to_string(amount) + " <= " + amountTo_;
  return filter;
}

// Refuses before anything is fetched or logged. The log line travels with the first page to save a
// call; when RunQuery reports that it was not written there, it is written here. True means the
// query was not refused, even if the fetch then failed.
bool QueryBillModel::OnQuery() {
  if (!CheckRight(session_, m_nQueryRightID)) return false;
  if (m_dtStart > m_dtEnd) {
    Prompt(std::string(kDatesReversed), ui::MessageIcon::Warning);
    return false;
  }
  const std::string operate = "执行查询" + m_strTitle + "操作";
  const bool logged = RunQuery(session_.LogLineForServer(operate));
  summaryShown_ = false;
  if (!logged) session_.WriteOperationLog(operate);
  return true;
}

// The flag is shared with the fetch function, which the list keeps for later pages after this call
// has returned. It is read only after the first fetch, which may set it.
bool QueryBillModel::RunQuery(const std::optional<OperationLogLine>& logged) {
  WaitingProgram waiting(session_.SoftPath(), "装载数据");
  auto written = std::make_shared<bool>(false);
  StartRun(logged, written);
  list_.FetchMore(firstScreenRows);
  return *written;
}

void QueryBillModel::StartRun(const std::optional<OperationLogLine>& logged,
                              std::shared_ptr<bool> written) {
  const std::string begin = DateText(m_dtStart), end = DateText(m_dtEnd);
  const std::string filter = HeadFilter();
  const int32_t firstBill = text::LeadingInt(m_strNumberFrom);
  const int32_t lastBill = text::LeadingInt(m_strNumberTo);
  // Every call of the run asks with the conditions the run started with.
  auto fetch = [begin, end, filter, firstBill, lastBill, recorder = m_strRecorder,
                table = m_nSourceTableID, headIds = columns_.headIds, gridIds = columns_.gridIds,
                logged, written](const std::string& after, int lines) -> std::optional<Variant> {
    // An empty `after` marks the first page. Later pages, a first page asked again once the line
    // was written, and runs without a log line all use the plain call.
    const bool logging = logged && after.empty() && !*written;
    std::optional<Variant> answer = AskServer<IQueryBill>("Billcore.QueryBill", [&](IQueryBill& q) {
      return logging ? q.FillFirstPage(begin, end, recorder, firstBill, lastBill, table, filter,
                                       headIds, gridIds, lines, logged->operatorId, logged->operate,
                                       logged->computerName)
                     : q.FillDataPage(begin, end, recorder, firstBill, lastBill, table, filter,
                                      headIds, gridIds, after, lines);
    });
    // Set only after an answer, so a failed first call leaves the line for OnQuery to write.
    if (answer && logging) *written = true;
    return answer;
  };
  // Uses the same captured conditions as the pages, so the totals cover the same lines even if the
  // controls have changed since.
  auto totals = [begin, end, filter, firstBill, lastBill, recorder = m_strRecorder,
                 table = m_nSourceTableID, headIds = columns_.headIds,
                 gridIds = columns_.gridIds](const std::string& columns) -> std::optional<Variant> {
    return AskServer<IQueryBill>("Billcore.QueryBill", [&](IQueryBill& q) {
      return q.FillDataTotals(begin, end, recorder, firstBill, lastBill, table, filter, headIds,
                              gridIds, columns);
    });
  };
  list_.Start(m_dtStart, m_dtEnd, fetch, totals);
}

bool QueryBillModel::FetchRunTotals() {
  // With no totals outstanding there is no call and no waiting window; the result then tells
  // whether the run itself failed.
  if (!list_.TotalsPending()) return !list_.RunFailed();
  WaitingProgram waiting(session_.SoftPath(), "装载数据");
  return list_.FetchTotals();
}

// A run already complete shows no waiting window, so callers may ask for everything each time.
bool QueryBillModel::FetchEverything() {
  if (list_.Complete()) return !list_.RunFailed();
  WaitingProgram waiting(session_.SoftPath(), "装载数据");
  list_.FetchAll();
  return !list_.RunFailed();
}

bool QueryBillModel::OnRefresh() {
  if (!CheckRight(session_, m_nQueryRightID)) return false;
  for (size_t k = 0; k < 4; ++k) {
    if (!conditions_.IsCombo(k)) continue;
    // The choice is read before the refill and put back by its row number; a negative one means
    // nothing was chosen.
    const int selected = conditions_.RowAt(k).selected;
    conditions_.FillCombo(k, kRowFailure);
    if (selected >= 0) conditions_.Select(k, selected);
  }
  return OnQuery();
}

const GridRows& QueryBillModel::ShownGrid() const {
  if (summaryShown_) return summaryRows_;
  return list_;
}

// The summary is computed from the list's lines, so the remaining pages are fetched first. Its
// widths have a file of their own, apart from the list's.
void QueryBillModel::ShowSummary() {
  FetchEverything();
  summary_ = BuildBillSummary(list_, columns_, TwoHeaderRows());
  const LayoutFiles files = LayoutFiles::Of(session_);
  if (files.ztId() > 0)
    ApplyWidths(summary_,
                ReadWidths(files.WidthFile(files.Name(m_nQueryTableID, "_Query-detail"))));
  summaryShown_ = true;
}

// A grid of two rows, or three with a double heading, has no bill line to act on. Columns 0 and 1
// switch grids from any row, headings included, because they are tested before the row.
QueryBillModel::Click QueryBillModel::OnGridDblClick(int row, int col, BillCard& card) {
  if (list_.Rows() <= (TwoHeaderRows() ? 3 : 2)) return Click::Nothing;
  if (col == 0 || col == 1) {
    ShowSummary();
    return Click::SwitchedGrids;
  }
  // A heading row or the totals row opens nothing.
  if (row < list_.FixedRows() || row >= list_.FixedRows() + list_.LineCount())
    return Click::Nothing;
  return BillCardOf(text::LeadingInt(list_.Text(row, 1)), card);
}

// The card is filled only once the bill's name has arrived, so on failure the caller's card stays
// untouched and the answer is Nothing.
QueryBillModel::Click QueryBillModel::BillCardOf(int32_t billId, BillCard& card) const {
  ServerAsk<IBillTable> bills("Billcore.BillTable", CreationFailure::Text("创建中间层失败!"));
  if (!bills) return Click::Nothing;
  const std::optional<Variant> name =
      bills([&](IBillTable& b) { return b.BillName(m_nSourceTableID); });
  if (!name || !name->isString()) return Click::Nothing;
  card.headTable = m_nSourceTableID - 1;
  card.billId = billId;
  card.name = name->str();
  return Click::OpenBill;
}

QueryBillModel::Click QueryBillModel::OnSummaryGridDblClick(int row, int col, BillCard& card) {
  if (col == 0 || col == 1) {
    ShowList();
    return Click::SwitchedGrids;
  }
  // Row 0 is the heading and the last row holds the totals: of six rows, 1 to 4 open a bill.
  if (row <= 0 || row >= summary_.Rows() - 1) return Click::Nothing;
  return BillCardOf(text::LeadingInt(summary_.Text(row, 1)), card);
}

// The name is kept twice: m_strProductText follows the edit, while m_strProductName holds the
// accepted name that LeaveProductEdit can restore.
void QueryBillModel::PickProduct(const PickedItem& item) {
  m_strProductText = item.name;
  m_nProductID = item.id;
  m_strProductName = item.name;
  m_bProductDetail = item.detail;
}

void QueryBillModel::LeaveProductEdit() {
  // Emptying the edit drops the condition, as HeadFilter skips the category while the id is 0.
  if (m_strProductText.empty()) {
    m_nProductID = 0;
    return;
  }
  const ServerAsk<ITree> tree("Billcore.Tree", CreationFailure::Text("创建中间层组件失败"));
  if (!tree) return;
  // The first grid-head column's source, as the window has always looked products up.
  const ColumnEntry first = columns_.columns.empty() ? ColumnEntry() : columns_.columns.front();
  const std::optional<Variant> answer = tree([&](ITree& t) {
    return t.HelpCodeNew(first.sourceTable, m_strProductText, first.sourceField);
  });
  const auto item = answer ? ReadHelpCode(*answer) : std::nullopt;
  if (!item) {
    // Text that matches no item gives way to the last accepted name, or to nothing when no product
    // is set, so the edit keeps agreeing with the id that HeadFilter sends.
    m_strProductText = m_nProductID != 0 ? m_strProductName : std::string();
    return;
  }
  m_bProductDetail = item->detail;
  m_strProductText = item->name;
  m_nProductID = item->id;
  m_strProductName = item->name;
}

}  // namespace koval::client::query
