// The bill query window's model: print, preview, export, the layout files, the copy for a bill's
// paste, the column filter, frozen columns and the extra amount filter.
#include <cstdio>

#include "client/query/LayoutFiles.h"
#include "client/query/QueryBillModel.h"
#include "client/query/QueryPrint.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerObject.h"
#include "platform/text/Figure.h"

namespace koval::client::query {
namespace {

// The delivered sales and sales-return queries, whose amount is the discounted one.
constexpr int32_t kSalesQuery = 88;
constexpr int32_t kSalesReturnQuery = 89;
// The amount column of the delivered bills when a query has no column of the dialog's caption.
constexpr std::string_view kPlainAmount = "金额";

// The same caption serves the column search in AmountFieldId and the refusal text of
// RunWithAmounts, so the operator is told the name that was looked for.
std::string AmountCaption(int kind) {
  return kind == 0 ? "折扣后金额" : "采购金额";
}

}  // namespace

// Describes the grid on view, list or summary, as one job. `labels` and `values` are parallel
// lists whose entries each end in "\t;", so whatever is appended to one needs its partner appended
// to the other.
PrintRequest QueryBillModel::MakePrintRequest(int preview) {
  const LayoutFiles files = LayoutFiles::Of(session_);
  PrintRequest request;
  request.settings = files.PrintSettings(m_nQueryTableID) + " -2" + " -1";
  request.title = m_strTitle;
  request.TakeGrid(ShownGrid(), 0, 0);
  // The two leading entries stand for grid columns 0 and 1, which the loop passes over by starting
  // at 2. They also keep the text from being empty when the last comma is dropped: later columns
  // aligned 1 and 7 give "4,4,1,7".
  std::string aligns = "4,4,";
  const int cols = list_.Cols();
  // In the summary the last grid column is left out even when it is totalled: with 6 columns, `c >
  // 4` drops column 5.
  for (int c = 2; c < cols; ++c) {
    const ColumnEntry* column = columns_.OfGridColumn(c);
    if (!column) continue;
    // The summary shows the totalled columns only.
    if (summaryShown_ && (c > cols - 2 || column->total != 1)) continue;
    aligns += std::to_string(column->align) + ",";
  }
  aligns.pop_back();
  request.aligns = aligns;
  const std::string start = DateText(m_dtStart), end = DateText(m_dtEnd);
  request.topNote = "日期:" + start + "至:" + end;
  request.labels = "日期:\t;";
  request.values = start + "至:" + end + "\t;";
  const bool late = LateConditions() != 0;
  std::string secondNote;
  for (size_t k = 0; k < HeadConditions::kRows; ++k) {
    // Condition rows 0 to 3 print in the top note. Those from 4 on count only when LateConditions
    // answers nonzero, and go to the second note.
    if (k >= 4 && !late) break;
    if (!conditions_.IsEdit(k) && !conditions_.IsCombo(k)) continue;
    const std::string label = conditions_.Label(k);
    const std::string& typed = conditions_.RowAt(k).text;
    // A late condition keeps its text as typed, even empty, while an empty one among the first
    // four is printed as "全部".
    if (k >= 4) {
      secondNote += " " + label + typed;
      request.labels += label + "\t;";
      request.values += typed + "\t;";
      continue;
    }
    const std::string value = typed.empty() ? std::string(kAll) : typed;
    request.topNote += "  " + label + value;
    request.labels += label + "\t;";
    request.values += value + "\t;";
  }
  request.extern_ = session_.Extern();
  request.preview = preview;
  request.ztId = files.ztId();
  if (late) {
    request.doubleHeadNames = m_strDoublePrint;
    request.doubleHeadColumns = m_strDoublePrintData;
    request.secondNote = secondNote;
  }
  return request;
}

void QueryBillModel::OnPreview(int) {
  PreviewCommand(session_, m_bPreview, m_nPrintRightID, std::string(kCreateServerFailed),
                 [this](int preview) { OnPrint(preview); });
}

// Runs the checks first, then the test for rows, then the fetch, so a refused or empty print
// doesn't load the remaining lines.
void QueryBillModel::OnPrint(int preview) {
  const std::optional<int> job =
      PrintChecks(session_, m_bPreview, m_nPrintRightID, std::string(kCreateServerFailed), preview);
  if (!job) return;
  if (list_.Rows() == 0) {
    Prompt("没有打印数据!", ui::MessageIcon::Warning);
    // RunPrintJob clears the flag on its own ways out, but this return comes before it. Left at 1,
    // the flag would let a later print pass as a preview.
    m_bPreview = 0;
    return;
  }
  // The page takes every line.
  FetchEverything();
  // The job is handed over as a function because RunPrintJob builds it only once the settings file
  // has been emptied. It is called before RunPrintJob returns, so the reference to `job` still
  // holds.
  RunPrintJob(
      session_, m_nQueryTableID, m_strTitle, *job, m_bPreview,
      [&] { return MakePrintRequest(*job); }, std::string(kCreateServerFailed));
}

bool QueryBillModel::MayExport() const {
  return CheckRight(session_, m_nExportRightID);
}

// Makes no rights check of its own: the caller asks MayExport before it asks for a path. The
// grid's rows cover only the lines fetched so far, hence the fetch before writing.
bool QueryBillModel::OnExport(const std::string& path) {
  FetchEverything();
  return ExportGrid(session_, path, m_strTitle, DateText(m_dtStart), DateText(m_dtEnd), ShownGrid(),
                    0, false);
}

void QueryBillModel::SaveColumnWidths(const std::vector<int>& listWidths,
                                      const std::vector<int>& summaryWidths) {
  const LayoutFiles files = LayoutFiles::Of(session_);
  if (files.ztId() <= 0) return;
  EnsureFolder(files.Folder());
  // The summary's widths are tried only after the list's were written, so a folder that can't be
  // written gives one message and not two.
  if (SaveWidthFile(files.WidthFile(files.Name(m_nQueryTableID, "_Query")), listWidths,
                    "创建文件失败!!"))
    SaveWidthFile(files.WidthFile(files.Name(m_nQueryTableID, "_Query-detail")), summaryWidths,
                  "创建文件失败!!");
}

void QueryBillModel::OnCopyData() {
  FetchEverything();
  std::vector<std::string> ids(session_.CopiedRowIds().size());
  for (size_t n = 0; n < ids.size(); ++n)
    ids[n] = CopiedValuesText(list_.RowValues(static_cast<int>(n)));
  session_.SetCopiedRows(CopiedRowsText(list_), ids);
}

bool QueryBillModel::BeginColumnFilter(std::vector<std::string>& names, std::vector<int32_t>& ids,
                                       std::string& file) const {
  // A refusal leaves `names`, `ids` and `file` as the caller passed them.
  if (!CheckRight(session_, m_nQueryRightID)) return false;
  names.clear();
  ids.clear();
  // Entry 0 of the columns isn't offered. `names` and `ids` are filled together, so equal
  // positions describe the same column.
  for (size_t i = 1; i < columns_.columns.size(); ++i) {
    names.push_back(columns_.columns[i].caption);
    ids.push_back(columns_.columns[i].fieldId);
  }
  const LayoutFiles files = LayoutFiles::Of(session_);
  EnsureFolder(files.FilterFolder());
  file = files.SetColFile(m_nQueryTableID);
  return true;
}

void QueryBillModel::ApplyColumnFilter() {
  BuildGrid();
  RunQuery();
}

void QueryBillModel::SetFixedColumns(int count) {
  m_nFixedCols = count;
  list_.SetFixedCols(count);
}

// Answers 0 for the sales and sales-return queries, whose amount is the discounted one, and 1 for
// every other table id.
int QueryBillModel::AmountKind() const {
  return m_nQueryTableID == kSalesQuery || m_nQueryTableID == kSalesReturnQuery ? 0 : 1;
}

// Searches all grid columns for the kind's own caption before trying the plain one, so a
// discounted amount wins even when "金额" stands further left. 0 means no such column, which
// RunWithAmounts takes as a refusal.
int32_t QueryBillModel::AmountFieldId() const {
  const std::string caption = AmountCaption(AmountKind());
  const size_t gridHead = columns_.gridFieldIds.size();
  for (const std::string_view name : {std::string_view(caption), kPlainAmount})
    for (size_t i = 0; i < gridHead && i < columns_.columns.size(); ++i)
      if (columns_.columns[i].caption == name) return columns_.columns[i].fieldId;
  return 0;
}

// Runs the query once with an amount range, which travels to that run through `amountFrom_` and
// `amountTo_`. False means a bound could not be read, the query has no amount column, or the run
// itself failed.
bool QueryBillModel::RunWithAmounts(const std::string& from, const std::string& to) {
  const auto low = text::ReadAmount(from), high = text::ReadAmount(to);
  // No message is given here when a bound can't be read, unlike the missing column below.
  if (!low || !high) return false;
  if (AmountFieldId() == 0) {
    Prompt("本查询没有" + AmountCaption(AmountKind()) + "列,不能按金额过滤!",
           ui::MessageIcon::Warning);
    return false;
  }
  char text[2][64];
  // Both bounds are written out with six decimals, so 12.5 becomes "12.500000".
  std::snprintf(text[0], sizeof text[0], "%.6f", *low);
  std::snprintf(text[1], sizeof text[1], "%.6f", *high);
  amountFrom_ = text[0];
  amountTo_ = text[1];
  const bool ran = OnQuery();
  // The range narrows that one run; the next query shows every amount again.
  amountFrom_.clear();
  // Cleared whether or not the run succeeded, so a failed run doesn't leave its range behind.
  amountTo_.clear();
  return ran;
}

}  // namespace koval::client::query
