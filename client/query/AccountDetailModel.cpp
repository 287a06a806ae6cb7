/*
 * Takes a ledger query from its dates, book kind and head condition to a filled grid, which is
 * then printed, exported or used to open a bill. OnInitDialog comes first: it sets the period,
 * lays out the columns that filling and printing read, loads the condition and reads the rights
 * the commands check. OnQuery, OnRefresh and OnBookKindChanged all end in FillData, which asks the
 * server with the condition id taken just before. ReloadForTable repeats the table-dependent steps
 * after m_nTableID has changed.
 */
#include "client/query/AccountDetailModel.h"

#include "client/query/LayoutFiles.h"
#include "client/query/QueryPrint.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "client/widgets/WaitingProgram.h"
#include "platform/text/Trim.h"
#include "server/billcore/IAccountDetail.h"
#include "server/billcore/ICreateTable.h"
#include "server/billcore/IShowTable.h"

namespace koval::client::query {
namespace {

constexpr char kMiddleTierFailed[] = "创建中间层失败!";

}  // namespace

bool AccountDetailModel::TwoHeaderRows() const {
  return session_.TwoHeaderRows();
}

void AccountDetailModel::OnInitDialog(const QDate& today) {
  // Opened on 17 May, the window starts with 1 May to 17 May.
  m_dtBegin = QDate(today.year(), today.month(), 1);
  m_dtEnd = today;
  m_nConditionID = 0;
  BuildGrid();
  LoadHeadFields();
  ReadRights();
}

void AccountDetailModel::ReadRights() {
  const FineRights rights = ReadFineRights(m_nTableID);
  m_nQueryRightID = rights.query;
  m_nPrintRightID = rights.print;
  m_nExportRightID = rights.exportFile;
}

void AccountDetailModel::LoadHeadFields() {
  // The result is kept because OnQuery and OnBookKindChanged refuse to run without the head
  // fields.
  headsLoaded_ = conditions_.Load(m_nTableID, kMiddleTierFailed);
  if (conditions_.IsCombo(0)) conditions_.FillCombo(0, kMiddleTierFailed);
}

void AccountDetailModel::BuildGrid() {
  ServerAsk<IShowTable> tables("Billcore.ShowTable", CreationFailure::Text(kMiddleTierFailed));
  if (!tables) return;
  const std::optional<Variant> head =
      tables([&](IShowTable& s) { return s.GridHead(m_nTableID, 1); });
  // When the heading cannot be read, default columns are used, so the grid is still laid out.
  columns_ = !head ? LedgerColumns() : ReadLedgerColumns(*head);
  LayOutLedgerGrid(ledger_, columns_, TwoHeaderRows());
  const LayoutFiles files = LayoutFiles::Of(session_);
  if (files.ztId() > 0) ApplyWidths(ledger_, ReadWidths(files.WidthFile(files.Name(m_nTableID))));
}

void AccountDetailModel::ReloadForTable() {
  // Another ledger reads its own head field and rights: the first one's would filter this
  // ledger's lines by a field it does not have and guard its commands with other rights.
  BuildGrid();
  LoadHeadFields();
  ReadRights();
  // The id belonged to the former ledger's head field and means nothing in the new one.
  m_nConditionID = 0;
}

// Drops the chosen id once its text has been emptied; otherwise the query would still filter by an
// entry the operator has cleared. With `trimmed`, a text of blanks counts as empty too; without
// it, blanks keep the choice.
void AccountDetailModel::TakeConditionText(bool trimmed) {
  if (conditions_.ChosenId(0) == 0 || conditions_.Fields().Count() == 0) return;
  std::string typed = conditions_.RowAt(0).text;
  if (trimmed) typed = std::string(text::Trim(typed));
  if (typed.empty()) conditions_.SetChosenId(0, 0);
}

bool AccountDetailModel::OnQuery() {
  if (!CheckRight(session_, m_nQueryRightID)) return false;
  // Equal dates pass and ask for a single day.
  if (m_dtBegin > m_dtEnd) {
    Prompt(std::string(kDatesReversed), ui::MessageIcon::Warning);
    return false;
  }
  // Without its head fields the window has nothing to ask with (the operator was told).
  if (!headsLoaded_) return false;
  TakeConditionText(true);
  m_nConditionID = conditions_.ChosenId(0);
  FillData();
  session_.WriteOperationLog("执行查询" + m_strTitle + "操作");
  return true;
}

bool AccountDetailModel::OnBookKindChanged(int kind) {
  if (!CheckRight(session_, m_nQueryRightID)) return false;
  if (!headsLoaded_) return false;
  TakeConditionText(false);
  m_nConditionID = conditions_.ChosenId(0);
  // The kind is taken over only after the checks, so a refused switch leaves the former book in
  // force for later queries and double clicks.
  m_nBookKind = kind;
  FillData();
  session_.WriteOperationLog("执行查询" + m_strTitle + "操作");
  return true;
}

void AccountDetailModel::FillData() {
  WaitingProgram waiting(session_.SoftPath(), "装载数据");
  // The old lines go before the server is asked: if the call fails the grid stays empty instead of
  // showing lines of another period or condition.
  ledger_.SetRows(ledger_.FixedRows());
  ServerAsk<IAccountDetail> ledgers("Billcore.AccountDetail",
                                    CreationFailure::Text(kMiddleTierFailed));
  if (!ledgers) return;
  const std::optional<Variant> answer = ledgers([&](IAccountDetail& a) {
    return a.FillData(m_nTableID, ledger_.Cols() - 2, DateText(m_dtBegin), DateText(m_dtEnd),
                      m_nConditionID, m_nBookKind);
  });
  if (!answer || !answer->isString()) return;
  FillLedgerGrid(ledger_, columns_, *answer, m_nBookKind == 1, TwoHeaderRows());
}

bool AccountDetailModel::OnRefresh() {
  if (!CheckRight(session_, m_nQueryRightID)) return false;
  if (conditions_.IsCombo(0)) {
    // The selected index is read before the combo is refilled and put back afterwards; -1 means
    // nothing was selected, so nothing is restored.
    const int selected = conditions_.RowAt(0).selected;
    conditions_.FillCombo(0, kMiddleTierFailed);
    if (selected != -1) conditions_.Select(0, selected);
  }
  return OnQuery();
}

bool AccountDetailModel::TakeConditionChoice() {
  // The text is trimmed first, so that LeaveCombo works on it without surrounding blanks.
  conditions_.SetText(0, std::string(text::Trim(conditions_.RowAt(0).text)));
  return conditions_.LeaveCombo(0);
}

bool AccountDetailModel::LeaveConditionCombo() {
  // OnRefresh runs only when an entry was chosen; leaving the combo otherwise asks the server
  // nothing.
  return TakeConditionChoice() && OnRefresh();
}

void AccountDetailModel::LeaveConditionEdit() {
  conditions_.LeaveEdit(0);
}

bool AccountDetailModel::PickCondition(const PickedItem& item) {
  conditions_.Pick(0, item);
  return OnRefresh();
}

void AccountDetailModel::OnGridRowColChange(int row) {
  // Column 0 is cleared in every row, since the previously marked row is not remembered. Row 0 or
  // a row outside the grid leaves no marker at all.
  for (int r = 0; r < ledger_.Rows(); ++r) ledger_.SetText(r, 0, "");
  if (row > 0 && row < ledger_.Rows()) ledger_.SetText(row, 0, "★");
}

bool AccountDetailModel::OnGridDblClick(int row, BillCard& card) {
  if (m_nBookKind != 1) return false;
  // A row's data holds its bill id, and 0 marks a line without a bill. The card is filled step by
  // step, so it is complete only when the method answers true.
  card.billId = static_cast<int32_t>(ledger_.RowData(row));
  if (card.billId == 0) return false;
  card.name = std::string(text::Trim(ledger_.Text(row, 5)));
  ServerAsk<ICreateTable> tables("Billcore.CreateTable", CreationFailure::Text(kMiddleTierFailed));
  if (!tables) return false;
  const std::optional<Variant> table =
      tables([&](ICreateTable& c) { return c.tableID(card.name, 4); });
  // The bill name from column 5 has to resolve to a table id; a failed call, another type of
  // answer or 0 opens nothing.
  if (!table || !table->isInt() || table->asInt() == 0) return false;
  card.headTable = table->asInt();
  return true;
}

PrintRequest AccountDetailModel::MakePrintRequest(int preview) const {
  const LayoutFiles files = LayoutFiles::Of(session_);
  LedgerPrintInput input;
  input.settingsPath = files.PrintSettings(m_nTableID);
  input.title = m_strTitle;
  input.start = DateText(m_dtBegin);
  input.end = DateText(m_dtEnd);
  // The condition goes on the print only when head field 0 is an edit or a combo.
  if (conditions_.IsEdit(0) || conditions_.IsCombo(0))
    input.conditions.emplace_back(conditions_.Label(0), conditions_.RowAt(0).text);
  input.extern_ = session_.Extern();
  input.preview = preview;
  input.ztId = files.ztId();
  return MakeLedgerPrintRequest(ledger_, columns_, input);
}

// The argument is ignored; PreviewCommand passes its own value on to OnPrint.
void AccountDetailModel::OnPreview(int) {
  PreviewCommand(session_, m_bPreview, m_nPrintRightID, kMiddleTierFailed,
                 [this](int preview) { OnPrint(preview); });
}

void AccountDetailModel::OnPrint(int preview) {
  const std::optional<int> job =
      PrintChecks(session_, m_bPreview, m_nPrintRightID, kMiddleTierFailed, preview);
  if (!job) return;
  if (ledger_.Rows() == 0) {
    Prompt("没有打印数据!", ui::MessageIcon::Warning);
    // This way out never reaches RunPrintJob, so the preview flag is reset here.
    m_bPreview = 0;
    return;
  }
  RunPrintJob(
      session_, m_nTableID, m_strTitle, *job, m_bPreview, [&] { return MakePrintRequest(*job); },
      kMiddleTierFailed);
}

bool AccountDetailModel::MayExport() const {
  return CheckRight(session_, m_nExportRightID);
}

bool AccountDetailModel::OnExport(const std::string& path) {
  return ExportGrid(session_, path, m_strTitle, DateText(m_dtBegin), DateText(m_dtEnd),
                    QueryGridRows(ledger_), 1, true);
}

void AccountDetailModel::SaveColumnWidths(const std::vector<int>& widths) {
  const LayoutFiles files = LayoutFiles::Of(session_);
  // Widths are saved under the same condition on which BuildGrid reads them, and the folder is
  // ensured before the file is written.
  if (files.ztId() <= 0) return;
  EnsureFolder(files.Folder());
  SaveWidthFile(files.WidthFile(files.Name(m_nTableID)), widths, "创建文件失败!");
}

}  // namespace koval::client::query
