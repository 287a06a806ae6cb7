// Body rows (append, insert, delete), deleting a whole bill, auditing and un-auditing, and the
// per-row lists that follow the grid's rows.
#include <QComboBox>
#include <QLabel>

#include "client/bill/CAllAuditDlg.h"
#include "client/bill/CBillDlg.h"
#include "client/shell/CFlatEdit.h"
#include "client/shell/CMyStatic.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "platform/text/Trim.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"

namespace koval::client {
namespace {

void Refuse(const std::string& text) {
  Prompt(text, ui::MessageIcon::Warning);
}

}  // namespace

// Row number of the last data row in a grid of `gridRows` rows, leaving out the headings and the
// total row. Five rows with one heading row give "3", with two heading rows "2".
std::string CBillDlg::DataRowNumber(int gridRows) const {
  return std::to_string(gridRows - 2 - (theApp.TwoHeaderRows ? 1 : 0));
}

// The refusals OnAdd and OnInsertRow share; `adding` picks OnAdd's texts. True when refused.
static bool RowCommandRefused(CBillDlg& dlg, bool adding) {
  // In state 1, a bill being added, the right to modify is not needed; in every other state it is.
  if (theApp.EditState != 1 && !dlg.FineRightCheck(dlg.m_nRightModify)) {
    Refuse("您没有操作此功能的权限!");
    return true;
  }
  // The cell editors are hidden and emptied without being committed, so text still open in them is
  // dropped even when the command is refused further down.
  dlg.m_cellEdit->hide();
  dlg.m_cellEdit->clear();
  dlg.m_cellCombo->hide();
  dlg.m_cellCombo->clear();
  dlg.m_cellCombo->setEditText(QString());
  const std::string what = adding ? "增加记录!" : "插入记录!";
  // Source bills taken over as wholes carry no link per row, so their rows may not be changed one
  // by one. With m_bRowsMoreBill set the links exist and the command goes on.
  if (dlg.m_bMoreBill == 1 && dlg.m_bRowsMoreBill == 0) {
    Refuse(adding ? "一次引入多张单据不能增加!" : "一次引入多张单据不能插入!");
    return true;
  }
  // Asks the server only in edit state 0; otherwise the test below relies on the flag already
  // held.
  dlg.IsAudited();
  if (dlg.m_bAudited == 1) {
    Refuse("此单据已经审核,不能" + what);
    return true;
  }
  if (dlg.m_bConfirmed == 1) {
    Refuse("此单据已分配,不能" + what);
    return true;
  }
  switch (dlg.m_nDDTag) {
    case 1:
      Refuse("此单据已经进行了结转，不能" + what);
      return true;
    case 2:
      Refuse("此单据已经结转完毕，不能" + what);
      return true;
    case 3:
      Refuse("此单据已经停用，不能" + what);
      return true;
    default:
      break;
  }
  const std::string number = dlg.NumberText();
  if (number.empty() || number == "0000") {
    Refuse("请新建单据!");
    return true;
  }
  // Only the user who recorded the bill may change its rows. Without session data the comparison
  // is with an empty name.
  if (dlg.m_editRecorder->text().toStdString() !=
      (theApp.SessionHostInfo ? theApp.SessionHostInfo->userName : std::string())) {
    Refuse(adding ? "录入人与当前用户不相同!不能修改! " : "录入人与当前用户不相同!不能插入记录! ");
    return true;
  }
  return false;
}

// Grows the grid by one row at the bottom and moves the total row down into it, which frees the
// old total row for the new record. With rows heading, 1, 2, total, the total goes from row 3 to
// row 4 and row 3 becomes record 3.
void CBillDlg::OnAdd() {
  UpdateData(true);
  if (RowCommandRefused(*this, true)) return;
  m_openEditor = OpenEditor::None;
  m_Grid->SetRedraw(false);
  AppendGridRow({});
  const int last = m_Grid->Rows() - 1;
  // Copies the totals down before blanking their old cells; the other order would lose them.
  // Column 1 is left out because it holds the row number or the total's caption.
  for (int c = 2; c < m_Grid->Cols(); ++c) {
    SetCell(last, c, Cell(last - 1, c));
    SetCell(last - 1, c, "");
  }
  SetCell(last - 1, 1, "");
  if (const BillColumn* first = ColumnOf(2); first && first->total) SetCell(last, 1, "合 计");
  const int added = last - 1;
  SetGridCell(added, 2);
  SetCell(added, 1, DataRowNumber(m_Grid->Rows()));
  // Discount columns do not start empty: the first data row gets 1, and later rows repeat the
  // value of the row above.
  for (int c = 2; c < m_Grid->Cols(); ++c) {
    const BillColumn* column = ColumnOf(c);
    if (!column || !column->discount) continue;
    SetCell(added, c, added == FirstDataRow() ? "1" : Cell(added - 1, c));
  }
  m_Grid->SetRedraw(true);
  MarkChanged();
}

// Opens a gap at the current row by shifting everything from there on, the total row included, one
// row down. The links per row are shifted by InsertLookupRow so that they stay beside their
// records.
void CBillDlg::OnInsertRow() {
  UpdateData(true);
  if (RowCommandRefused(*this, false)) return;
  m_openEditor = OpenEditor::None;
  // Above the first data row when no data row is current.
  const int current = std::max(m_gridRow, FirstDataRow());
  AppendGridRow({});
  const int last = m_Grid->Rows() - 1;
  // Numbers in column 1 stay where they are, as the shift starts at column 2. Only the row that
  // held the total needs a new number.
  SetCell(last - 1, 1, DataRowNumber(m_Grid->Rows()));
  // Runs from the bottom up so that each row is copied before it is overwritten. With current 2
  // and last 5, row 4 goes to 5, 3 to 4 and 2 to 3.
  for (int r = last; r > current; --r)
    for (int c = 2; c < m_Grid->Cols(); ++c) SetCell(r, c, Cell(r - 1, c));
  SetCell(last, 1, "");
  InsertLookupRow(current);
  for (int c = 2; c < m_Grid->Cols(); ++c) SetCell(current, c, "");
  if (const BillColumn* first = ColumnOf(2); first && first->total) SetCell(last, 1, "合 计");
  MarkChanged();
}

// Keeps the lookup ids and the two source link lists in step with a row inserted at grid row
// `row`. The lists count data rows from 0, so row 3 is index 2 under one heading row and index 1
// under two. A row with no source holds "0".
int CBillDlg::InsertLookupRow(int row) {
  m_lookupIds.InsertRow(row);
  const int index = theApp.TwoHeaderRows ? row - 2 : row - 1;
  if (index < 0) return 1;
  while (static_cast<int>(m_arrRowBillID.size()) < index + 1) m_arrRowBillID.push_back("0");
  while (static_cast<int>(m_arrRowNumberID.size()) < index + 1) m_arrRowNumberID.push_back("0");
  // The lists were padded to at least index + 1 entries above, so this position exists even if
  // they started out empty.
  m_arrRowBillID.insert(m_arrRowBillID.begin() + index, "0");
  m_arrRowNumberID.insert(m_arrRowNumberID.begin() + index, "0");
  return 1;
}

// Drops one row's links and then works out afresh which source bills the remaining rows name.
// Returns 0 without a change for the heading row. OnDelete calls it before RemoveGridRow, while
// m_gridRow still refers to the old rows.
int CBillDlg::RemoveLookupRow(int row) {
  if (row < 1) return 0;
  m_lookupIds.RemoveRow(row, m_gridRow);
  const int index = theApp.TwoHeaderRows ? row - 2 : row - 1;
  // At least index + 1, so the erase below always has an element to remove.
  const int padded = std::max(index + 1, m_gridRow - (theApp.TwoHeaderRows ? 1 : 0));
  for (auto* list : {&m_arrRowBillID, &m_arrRowNumberID}) {
    if (index < 0) break;
    while (static_cast<int>(list->size()) < padded) list->push_back("");
    list->erase(list->begin() + index);
  }
  // The source list follows the rows that are left; rows entered by hand name no source.
  m_strDDMoreBill.clear();
  std::string lastTaken;
  int taken = 0;
  for (const std::string& entry : m_arrRowBillID) {
    // Rows without a source are passed over, and a run of rows from one source counts once: 12,
    // 12, 0, 15 gives "12,15," with two taken.
    if (entry.empty() || entry == "0" || entry == lastTaken) continue;
    lastTaken = entry;
    m_strDDMoreBill += entry + ",";
    ++taken;
  }
  // More than one source keeps the list and the flag. Exactly one is held in m_nDDBillID with the
  // list empty, and with none m_nDDBillID keeps its value.
  if (taken > 1) {
    m_bMoreBill = 1;
  } else {
    m_bMoreBill = 0;
    if (taken == 1) m_nDDBillID = text::LeadingInt(lastTaken);
    m_strDDMoreBill.clear();
  }
  return 1;
}

// Removes the current row, or the whole bill when that row is the last one left. The refusals come
// first; a bill that was never stored is then only cleared from the screen, while a stored one is
// deleted on the server after a question.
void CBillDlg::OnDelete() {
  if (theApp.EditState != 1 && !FineRightCheck(m_nRightModify)) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  HideCellEditors();
  if (m_bMoreBill == 1 && m_bRowsMoreBill == 0) {
    Refuse("一次引入多张单据不能删除!");
    return;
  }
  IsAudited();
  if (m_bAudited == 1) {
    Refuse("此单据已经审核,不能删除!");
    return;
  }
  if (m_bConfirmed == 1) {
    Refuse("此单据已分配,不能删除!");
    return;
  }
  {
    auto orders = CreateServerObject<ICreateDD>("billcore.CreateDD",
                                                CreationFailure::Text("创建中间层失败!"));
    if (!orders) return;
    // A bill taken over by another since it was loaded is caught here: a positive answer replaces
    // m_nDDTag, while 0 keeps the loaded value.
    const int32_t state = orders->CheckDDDelete(m_nTableID, text::LeadingInt(NumberText())).asInt();
    if (state > 0) m_nDDTag = state;
  }
  switch (m_nDDTag) {
    case 1:
      Refuse("此单据已经进行了结转，不能删除!");
      return;
    case 2:
      Refuse("此单据已经结转完毕，不能删除!");
      return;
    case 3:
      Refuse("此单据已经停用，不能删除!");
      return;
    default:
      break;
  }
  const int rows = m_Grid->Rows();
  // Neither the top heading row nor the total row can be deleted.
  if (m_gridRow == 0 || m_gridRow == rows - 1) return;
  if (NumberText().empty()) {
    Refuse("请新建单据!");
    return;
  }
  if (m_editRecorder->text().toStdString() != UserName()) {
    Refuse("录入人与当前用户不相同!不能删除! ");
    return;
  }
  if (DataRowCount() == 0) return;

  if (DataRowCount() > 1) {
    // With two heading rows, a current row of 1 is still a heading and is moved to the first data
    // row.
    const int r = std::max(m_gridRow, FirstDataRow());
    const int lastData = rows - 2;
    // Deleting the last data row selects the one above it; otherwise the next record moves up into
    // the same position. With data rows 1 to 4, deleting 4 selects 3 and deleting 2 selects 2.
    const int select = r == lastData ? r - 1 : r;
    RemoveLookupRow(r);
    RemoveGridRow(r);
    m_gridRow = m_Grid->Rows() - 2;
    RefreshTotalsAndAmounts();
    // Closes the gap in the numbering. After row 2 of 1, 2, 3, 4 is gone, 3 and 4 become 2 and 3.
    for (int row = r; row <= m_Grid->Rows() - 2; ++row)
      SetCell(row, 1, std::to_string(text::LeadingInt(Cell(row, 1)) - 1));
    SetGridRow(0);
    SetGridRow(select);
    SetGridCol(0);
    if (theApp.TwoHeaderRows) StripeRows();
    MarkChanged();
    return;
  }

  // Copied now because clearScreen empties the number box, while the log line at the end still
  // needs the number.
  const std::string number = NumberText();
  auto clearScreen = [this] {
    m_editNumber->clear();
    m_cellEdit->hide();
    RemoveLookupRow(m_gridRow);
  };
  auto emptyLockedBill = [this] {
    ResetGridToTotalRow();
    DisableEditing();
    HideStamps();
    if (theApp.TwoHeaderRows) StripeRows();
  };
  // An unsaved bill has no stored record, so no question is asked and the server is not called.
  if (m_bNewBill) {
    theApp.EditState = 0;
    clearScreen();
    emptyLockedBill();
    return;
  }
  if (Prompt("删除最后一条将删除此单!", ui::MessageIcon::Question, ui::MessageButtons::OkCancel) !=
      ui::MessageResult::Ok)
    return;
  auto bills = CreateServerObject<IBillTable>("billcore.BillTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!bills) return;
  bills->BillDel(m_nTableID, text::LeadingInt(number));
  if (theApp.CurrentModuleKind == 4 && m_nDDBillID != 0) {
    std::string rowsText, numbersText;
    // Each data row adds one entry with a comma, and a row beyond the end of a list adds an empty
    // entry, so both texts have the same number of entries. This must run before clearScreen,
    // which removes the row's links.
    if (theApp.ModuleOrderFlag == 1) {
      for (int k = 0; k < DataRowCount(); ++k) {
        rowsText += (k < static_cast<int>(m_arrRowBillID.size()) ? m_arrRowBillID[k] : "") + ",";
        numbersText +=
            (k < static_cast<int>(m_arrRowNumberID.size()) ? m_arrRowNumberID[k] : "") + ",";
      }
    }
    auto orders = CreateServerObject<ICreateDD>("billcore.CreateDD",
                                                CreationFailure::Text("创建中间层失败!"));
    if (!orders) return;
    const int32_t o = orders->CheckDD(m_nTableID).asInt();
    if (o > 0) {
      // The Loaded values describe the bill as stored, not as changed on screen, where
      // RemoveLookupRow may already have shortened the list. Links per row are tested first, then
      // several whole bills, and a single source is left for last.
      if (m_bRowsMoreBillLoaded == 1)
        orders->DeleteBillAlterDD(o, m_nDDBillID, 0, m_strDDMoreBillLoaded, rowsText, numbersText);
      else if (m_bMoreBillLoaded == 1)
        orders->DeleteBillAlterDD(o, m_nDDBillID, 0, m_strDDMoreBillLoaded, "", "");
      else
        orders->DeleteBillAlterDD(o, m_nDDBillID, 0, "", "", "");
    }
  }
  bills = {};
  clearScreen();
  ClearBillData();
  emptyLockedBill();
  theApp.EditState = 0;
  theApp.WriteOperationLog("执行删除 " + number + " 号" + m_strBillName + "操作", 1);
}

// --- Audit ---

void CBillDlg::OnAudit() {
  // Audits a bill, or takes the audit back if it already has one; the bill's state decides, not
  // the command. Works on the stored bill only, so unsaved additions and changes are refused
  // first.
  if (theApp.EditState == 1 || theApp.EditState == 3) {
    Refuse(theApp.EditState == 1 ? "您正在增加单据,请保存后再进行审核!"
                                 : "您正在修改单据,请保存后再进行审核!");
    return;
  }
  const int32_t n = text::LeadingInt(NumberText());
  if (n < 1) return;
  // Reloads the bill so that the checks below judge the stored record and not what has been on
  // screen for a while.
  LoadBill(n);
  IsAudited();
  // Auditing and taking an audit back need different rights, so the state has to be known before
  // either is checked.
  if (m_bAudited == 1 && !FineRightCheck(m_nRightUnaudit)) {
    Refuse("您没有反审核功能的权限!");
    return;
  }
  if (m_bAudited != 1 && !FineRightCheck(m_nRightAudit)) {
    Refuse("您没有审核功能的权限!");
    return;
  }
  const MonthState month = MonthStateOf(m_dtBillDate);
  if (month == MonthState::NoObject) return;
  if (month == MonthState::Settled) {
    Refuse("本月已经结账!");
    return;
  }
  const std::string recorder = m_editRecorder->text().toStdString();
  const std::string number = NumberText();
  IsAudited();
  if (m_bAudited == 1) {
    // Only the user who audited the bill may take the audit back, and not once it has a voucher or
    // another bill has drawn on it.
    if (m_editAuditor->text().toStdString() != UserName()) {
      Refuse("只有审核人才能进行反审核!");
      return;
    }
    if (m_nVoucherID != 0) {
      Refuse("此单据已经进行了转凭证,不能反审核!");
      return;
    }
    if (m_nDDTag > 0) {
      Refuse("此单据已经被引入,不能反审核!");
      return;
    }
    if (Prompt("真的取消审核吗?", ui::MessageIcon::Question, ui::MessageButtons::OkCancel) !=
        ui::MessageResult::Ok)
      return;
    if (!ClearAudited()) return;
    // Editing is opened again only for the user who recorded the bill; for others it stays locked.
    if (recorder == UserName()) EnableEditing();
    theApp.WriteOperationLog("执行取消审核 " + number + " 号" + m_strBillName + "操作", 1);
    return;
  }
  if (number.empty()) return;
  if (recorder.empty()) {
    Refuse("录入人不能为空!");
    return;
  }
  // Recorder and auditor must be two different people.
  if (recorder == UserName()) {
    Refuse("审核和录入不能为同一个人!");
    return;
  }
  // The name has to be in the box before SetAudited, which sends the box's text to the server.
  m_editAuditor->setText(QString::fromStdString(UserName()));
  m_stampAudited->show();
  if (!SetAudited()) return;
  DisableDatePicker();
  DisableEditing();
  m_bAudited = 1;
  Refuse("审核成功!");
  theApp.WriteOperationLog("执行审核 " + number + " 号" + m_strBillName + "操作", 1);
}

// Returns 0 only when the server object cannot be created; the answer of SetAid is not looked at.
// The caller updates m_bAudited.
int CBillDlg::SetAudited() {
  auto bills = CreateServerObject<IBillTable>("billcore.BillTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!bills) return 0;
  bills->SetAid(m_nTableID, text::LeadingInt(NumberText()), m_editAuditor->text().toStdString());
  return 1;
}

// Unlike SetAudited, this also brings the screen and m_bAudited in line with the cancelled audit.
// On 0 nothing has changed.
int CBillDlg::ClearAudited() {
  auto bills = CreateServerObject<IBillTable>("billcore.BillTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!bills) return 0;
  bills->CanelAid(m_nTableID, text::LeadingInt(NumberText()));
  m_editAuditor->clear();
  m_stampAudited->hide();
  DisableDatePicker();
  m_bAudited = 0;
  return 1;
}

// Finds out whether someone else has audited the bill meanwhile. It returns no answer: if the
// server reports an audit, the bill is loaded again and callers then read m_bAudited.
void CBillDlg::IsAudited() {
  // A bill known to be audited needs no question, and during an edit a reload would overwrite the
  // user's changes.
  if (m_bAudited != 0 || theApp.EditState != 0) return;
  auto bills = CreateServerObject<IBillTable>("billcore.BillTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!bills) return;
  const int32_t number = text::LeadingInt(NumberText());
  if (bills->CheckAid(m_nTableID, number).asInt() == 1) {
    // Gives the server object back before the reload, which does not need it.
    bills = {};
    LoadBill(number);
  }
}

void CBillDlg::OnBatchAudit() {
  if (!FineRightCheck(m_nRightAudit)) {
    Refuse("您没有审核功能的权限!");
    return;
  }
  CAllAuditDlg dialog(this);
  // The table and mode must be set before DoModal, which returns only once the dialog is closed.
  dialog.m_nTableID = m_nTableID;
  dialog.m_nMode = 0;
  dialog.DoModal();
}

}  // namespace koval::client
