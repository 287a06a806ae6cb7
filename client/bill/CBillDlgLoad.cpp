// The bill on screen: a new bill, a saved bill loaded from the storage service, paging through
// the bills of the type and finding one by number, and the small resets around them.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "client/bill/CBillDlg.h"
#include "client/shell/CFlatDatetime1.h"
#include "client/shell/CFlatEdit.h"
#include "client/shell/CMyStatic.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/MyClass.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/bills/IBillTable.h"

namespace koval::client {
namespace {

// Puts a bill on screen and steps from one to another. LoadBill is the centre: it resets the
// state, fills the lines, then the head, and lastly the locks, stamps and links to source bills.
// The paging methods and the search work out a number and hand it to LoadBill, using the number
// field as their position and the grid's row count to see whether a bill was found. OnNew shares
// the resets but takes the next free number and starts editing with a first line.
constexpr int kRowHeight = 20;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Repainting goes off for the work and on again on every way out.
class RedrawOff {
 public:
  explicit RedrawOff(ui::FlexGrid& grid) : grid_(grid) { grid_.SetRedraw(false); }
  ~RedrawOff() { grid_.SetRedraw(true); }

 private:
  ui::FlexGrid& grid_;
};

// Several sources change the wording for provisional bills alone, where dots follow the first
// number. %04d pads to four digits, so 12 appears as 0012, and a longer number is printed in full.
std::string SourceNote(const std::string& billName, bool several, int32_t number) {
  const bool provisional = billName.find("暂估") != std::string::npos;
  const char* format = "注：本张单据由 %04d 号订单转入";
  if (provisional && !several)
    format = number <= 9999 ? "注：本张单据由 %04d 号暂估入库单转入"
                            : "注：本张单据由%d号暂估入库单转入";
  else if (provisional)
    format = number <= 9999 ? "注：本张单据由 %04d... 号暂估入库单转入"
                            : "注：本张单据由%d...号暂估入库单转入";
  char text[160];
  std::snprintf(text, sizeof text, format, number);
  return text;
}

}  // namespace

void CBillDlg::HideStamps() {
  for (QLabel* stamp : {m_stampAudited, m_stampStopped, m_stampCarried, m_stampAllocated})
    stamp->hide();
  // The status lines lose their text as well, while the source note keeps its text and is just
  // hidden.
  m_staticSource->hide();
  for (CMyStatic* status : {m_staticStatus, m_staticPrinted, m_staticVoucher}) {
    status->hide();
    status->clear();
  }
}

// Must run before a bill is filled in: LoadBill raises the several-sources flags but does not
// lower them, so a value from the last bill would otherwise stay.
void CBillDlg::ResetSourceState() {
  m_nDDTag = m_nDDBillID = 0;
  m_bMoreBill = m_bMoreBillLoaded = m_bRowsMoreBill = m_bRowsMoreBillLoaded = 0;
  m_bAudited = m_bConfirmed = 0;
  m_nVoucherID = 0;
  m_strDDMoreBill.clear();
  m_strDDMoreBillLoaded.clear();
  m_szDDDate.clear();
  m_bTemplateSaved = 0;
}

// Totals of the totalled columns, and the amount columns written as amounts (texts that carry
// separators already stay).
void CBillDlg::RefreshTotalsAndAmounts() {
  const MyClass helper;
  for (int c = 2; c < m_Grid->Cols(); ++c) {
    const BillColumn* column = ColumnOf(c);
    if (!column) continue;
    // The sum comes before the formatting because the loop below runs through the total row too,
    // and so formats the fresh total.
    if (column->total) SumColumn(c);
    if (!column->isBit) continue;
    for (int r = FirstDataRow(); r < m_Grid->Rows(); ++r) {
      std::string text(text::Trim(Cell(r, c)));
      if (text.find(',') == std::string::npos) {
        text = column->typeCode == 2 ? helper.FormatInteger(text)
                                     : helper.FormatDecimal(text, column->decimals);
        // Just the exact text 0.00 is blanked; a zero written with another number of decimals
        // stays visible.
        if (text == "0.00") text.clear();
      }
      SetCell(r, c, text);
    }
  }
}

// --- Loading ---

void CBillDlg::LoadBill(int32_t billid) {
  LoadFormulas();
  ResetSourceState();
  m_bNewBill = 0;
  m_dDiscountRate = 100;
  // The number is shown before the service is asked and stays when no bill is found. OnPrevious
  // relies on this: it reads the field again to step on from a missing number.
  m_editNumber->setText(QString::number(billid));
  HideStamps();
  HideCellEditors();
  RedrawOff redraw(*m_Grid);
  while (m_Grid->Rows() > FirstDataRow()) RemoveGridRow(m_Grid->Rows() - 1);
  ClearBillData();

  auto bills = CreateServerObject<IBillTable>("billcore.BillTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!bills) return;
  auto body = PackedGrid::FromVariant(bills->FillBillGrid(m_nTableID, billid));
  m_bImported = 0;
  if (!body) return;
  // A number without a bill leaves nothing but the header rows, not even a total row, and the
  // paging loops recognise a gap by that.
  if (body->Rows() <= 0) {
    if (NumberText() == "1") m_editNumber->clear();
    return;
  }
  // Editing is opened first, and the checks on month, recorder, audit and source below can then
  // each lock it.
  EnableEditing();

  const int cols = m_Grid->Cols();
  for (int r = 0; r < body->Rows(); ++r) {
    // The line number comes from the row count before the append: the first line gets 1 both with
    // one header row (1 - 0) and with two (2 - 1).
    std::vector<std::string> cells{" ",
                                   std::to_string(m_Grid->Rows() - (theApp.TwoHeaderRows ? 1 : 0))};
    for (int c = 2; c < cols; ++c) cells.push_back(body->CellString(r, c));
    AppendGridRow(cells);
    // Answer columns beyond the grid's carry lookup ids: with 10 grid columns, answer column 10
    // goes to key 0 and column 11 to key 1.
    for (int extra = cols, slot = 1; extra < body->Columns(); ++extra, ++slot)
      SetLookupId(0, slot - 1, text::LeadingInt(body->Cell(r, extra)), 0);
  }
  // The total row has to exist before the totals are refreshed, as the last row is taken for it.
  AppendGridRow({});
  SetTotalCaption(m_Grid->Rows() - 1);
  RefreshTotalsAndAmounts();
  for (int r = 1; r < m_Grid->Rows(); ++r) m_Grid->SetRowHeight(r, kRowHeight);
  // At least kHeadSlots entries, so the slot loop below can write by index even when fewer head
  // fields are defined.
  m_arrHeadID.assign(std::max<size_t>(kHeadSlots, m_headFields.size()), 0);

  auto head = PackedGrid::FromVariant(bills->FillBill(m_nTableID, billid));
  if (!head) return;
  if (head->Rows() > 0) {
    auto cell = [&](int c) { return head->CellString(0, c); };
    m_editNumber->setText(Q(BillNumberText(text::LeadingInt(cell(1)))));
    if (const std::string date = cell(3); !date.empty()) {
      const QDate loaded = QDate::fromString(Q(date), "yyyy-MM-dd");
      // An unreadable date keeps the previous m_dtBillDate, and the picker shows that one.
      if (loaded.isValid()) m_dtBillDate = loaded;
      m_datePicker->setDate(m_dtBillDate);
      const MonthState month = MonthStateOf(m_dtBillDate);
      if (month == MonthState::NoObject) return;
      if (month == MonthState::Settled) DisableEditing();
    }
    m_editRecorder->setText(Q(cell(4)));
    if (cell(4) != UserName()) DisableEditing();
    m_bAudited = text::LeadingInt(cell(5));
    if (m_bAudited != 0) {
      DisableEditing();
      m_stampAudited->show();
    }
    m_editAuditor->setText(Q(cell(6)));
    const std::string source = cell(7);
    // A comma marks several source bills: "12,15,20" sets the flags, keeps the whole text and
    // takes 12 as m_nDDBillID. A single number sets just the id.
    if (source.find(',') == std::string::npos) {
      m_nDDBillID = text::LeadingInt(source);
    } else {
      m_bMoreBill = m_bMoreBillLoaded = 1;
      m_strDDMoreBill = m_strDDMoreBillLoaded = source;
      m_nDDBillID = text::LeadingInt(source.substr(0, source.find(',')));
    }
    if (m_nDDBillID >= 1) {
      m_staticSource->setText(Q(SourceNote(m_strBillName, m_bMoreBill != 0, m_nDDBillID)));
      m_staticSource->show();
    }
    m_nDDTag = text::LeadingInt(cell(8));
    if (m_nDDTag >= 1) DisableEditing();
    if (m_nDDTag == 3) m_stampStopped->show();
    m_nVoucherID = text::LeadingInt(cell(9));
    // The stamp shows for negative voucher ids as well, while the voucher line further down needs
    // a positive one.
    if (std::abs(m_nVoucherID) >= 1) m_stampCarried->show();
    for (int k = 0; k < kHeadSlots; ++k) {
      // Head texts start at answer column 10 and their ids at 18, so slot 2 reads columns 12 and
      // 20.
      const std::string text = cell(10 + k);
      HeadSlot& slot = m_slots[k];
      if (slot.edit) {
        slot.edit->setText(Q(text));
        m_arrHeadText[k] = text;
      }
      if (slot.combo) {
        // The text is set even if no item equals it, so an old value remains readable.
        // m_arrHeadText takes it only on an exact match; otherwise it stays empty from
        // ClearBillData.
        slot.combo->setCurrentIndex(-1);
        slot.combo->setEditText(Q(text));
        const int index = slot.combo->findText(Q(text), Qt::MatchExactly);
        if (index >= 0) {
          slot.combo->setCurrentIndex(index);
          m_arrHeadText[k] = text;
        }
      }
      m_arrHeadID[k] = text::LeadingInt(cell(18 + k));
    }
  }
  if (NumberText() == "1") m_editNumber->clear();

  const int32_t loaded = text::LeadingInt(NumberText());
  // This answer has the last word on the date picker, whatever the locks above did to it.
  if (bills->CurBilllDateID(m_nTableID, loaded).asInt() == 0) {
    m_staticStatus->hide();
    EnableDatePicker();
  } else {
    DisableDatePicker();
  }
  if (bills->SetCheckUNAID(m_nTableID, loaded, 1).asInt() == 1) {
    m_staticPrinted->setText(QString::fromUtf8("此单据已打印"));
    m_staticPrinted->show();
  }
  if (m_nVoucherID > 0) {
    m_staticVoucher->setText(QString::fromUtf8("已转入财务凭证"));
    m_staticVoucher->show();
  }
  // Cleared even when the links are not read, because StartCellEdit locks column 2 by this list
  // and would use the last bill's rows.
  m_arrRowBillID.clear();
  m_arrRowNumberID.clear();
  if (theApp.ModuleOrderFlag == 1) {
    auto links = PackedGrid::FromVariant(bills->FillSelectNumber(m_nTableID, loaded));
    if (!links) return;
    for (int r = 0; r < links->Rows(); ++r) {
      m_arrRowBillID.push_back(links->CellString(r, 0));
      m_arrRowNumberID.push_back(links->CellString(r, 1));
      // Each row overwrites the date, so the last link's date remains.
      m_szDDDate = links->CellString(r, 2);
    }
    // Looks for two different source bills, with "0" meaning none: for 0, 12, 12, 15 the first is
    // 12 and 15 raises the flags. If all entries are "0", first stays empty and nothing is raised.
    std::string first;
    for (const std::string& entry : m_arrRowBillID)
      if (first.empty() && entry != "0") first = entry;
    for (const std::string& entry : m_arrRowBillID)
      if (!first.empty() && entry != "0" && entry != first)
        m_bRowsMoreBill = m_bRowsMoreBillLoaded = 1;
  }
  bills = {};
  if (theApp.TwoHeaderRows) StripeRows();
  // Row 0 is a header, where StartCellEdit refuses, so a freshly loaded bill opens without an
  // editor.
  SetGridRow(0);
}

// --- A new bill ---

int CBillDlg::GetNextBillNumber() {
  auto bills = CreateServerObject<IBillTable>("billcore.BillTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!bills) return 0;
  // The service answers with the next free number, which is why the paging methods take one less
  // as the last bill.
  const int32_t next = bills->billid(m_nTableID).asInt();
  m_editNumber->setText(Q(BillNumberText(next)));
  return 1;
}

void CBillDlg::OnNew() {
  if (!FineRightCheck(m_nRightNew)) {
    Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
    return;
  }
  m_dDiscountRate = 100;
  HideCellEditors();
  HideStamps();
  // An audited bill cannot hold unsaved changes, so the question is skipped. Cancel stops here,
  // and so does a save that fails.
  if (m_bAudited != 1 && theApp.EditState != 0) {
    const char* question =
        theApp.EditState == 1 ? "您正在增加单据,是否保存?" : "您正在修改单据,是否保存?";
    const ui::MessageResult answer =
        Prompt(question, ui::MessageIcon::Question, ui::MessageButtons::YesNoCancel);
    if (answer == ui::MessageResult::Cancel) return;
    if (answer == ui::MessageResult::Yes && !OnSave()) return;
  }
  // Has to be noted now, since ResetSourceState sets m_bAudited back to 0.
  const bool wasAudited = m_bAudited != 0;
  LoadFormulas();
  ResetSourceState();
  m_arrRowBillID.clear();
  m_arrRowNumberID.clear();
  ClearBillData();
  if (wasAudited) {
    m_editRecorder->clear();
    m_editAuditor->clear();
  }
  {
    // The inner block ends the guard, so the grid paints again before the controls are enabled.
    RedrawOff redraw(*m_Grid);
    ResetGridToTotalRow();
    m_bNewBill = 1;
    // Without a number no line is added and EditState is left alone. Otherwise the recorder and
    // EditState are set before OnAdd, because StartCellEdit checks both when an editor is to be
    // opened.
    if (GetNextBillNumber()) {
      m_editRecorder->setText(Q(UserName()));
      // A new bill carries the login date; today's date stands in when that text is not a valid
      // date.
      const QDate login = QDate::fromString(Q(theApp.LoginDate), "yyyy-MM-dd");
      m_dtBillDate = login.isValid() ? login : QDate::currentDate();
      m_datePicker->setDate(m_dtBillDate);
      theApp.EditState = 1;
      OnAdd();
    }
  }
  EnableEditing();
  EnableDatePicker();
}

// --- Paging ---

void CBillDlg::OnFirst() {
  RedrawOff redraw(*m_Grid);
  m_btnPrevious->setEnabled(false);
  // First means number 1, with no search for the lowest number that has a bill.
  LoadBill(1);
  m_btnFirst->setEnabled(false);
  m_btnNext->setEnabled(true);
  m_btnLast->setEnabled(true);
  m_editSearch->clear();
}

void CBillDlg::OnPrevious() {
  // Numbers without a bill are stepped over downwards.
  for (;;) {
    // Read again on each turn, as LoadBill has moved the field: from 7, with 6 and 5 missing, the
    // loop ends at 4.
    const int32_t n = text::LeadingInt(NumberText());
    if (n <= 1) return;
    LoadBill(n - 1);
    if (n - 1 <= 1) {
      m_btnPrevious->setEnabled(false);
      m_btnFirst->setEnabled(false);
    }
    m_btnNext->setEnabled(true);
    m_btnLast->setEnabled(true);
    m_editSearch->clear();
    // More than 2 rows means a bill was found. A missing one leaves 1 or 2 header rows, while a
    // bill with a single line has at least 3 rows: header, line and total.
    if (m_Grid->Rows() > 2 || n - 1 <= 1) return;
  }
}

void CBillDlg::OnNext() {
  // Numbers without a bill are stepped over upwards, up to the last number.
  for (;;) {
    const int32_t n = text::LeadingInt(NumberText());
    m_editSearch->clear();
    if (n <= 0) return;
    auto bills = CreateServerObject<IBillTable>("billcore.BillTable",
                                                CreationFailure::Text("创建中间层组件失败"));
    if (!bills) return;
    const int32_t last = bills->billid(m_nTableID).asInt() - 1;
    // Released early, because HasMoreAfterNext and LoadBill create service objects of their own.
    bills = {};
    if (last <= n) return;
    // Asked before loading, since it judges by the number still in the field, not by the one about
    // to be shown.
    if (HasMoreAfterNext() == 0) {
      m_btnNext->setEnabled(false);
      m_btnLast->setEnabled(false);
    }
    LoadBill(n + 1);
    // A missing bill leaves the plain number in the field; this writes it in the form of a bill
    // number.
    m_editNumber->setText(Q(BillNumberText(n + 1)));
    m_btnPrevious->setEnabled(true);
    m_btnFirst->setEnabled(true);
    if (m_Grid->Rows() > 2 || n + 1 > last) return;
  }
}

int CBillDlg::HasMoreAfterNext() {
  auto bills = CreateServerObject<IBillTable>("billcore.BillTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!bills) return 0;
  const int32_t v = bills->billid(m_nTableID).asInt();
  // v is the next free number, v - 1 the last bill, so at v - 2 a single step remains: with v = 21
  // and 19 in the field, the step to 20 is the last and the answer is 0.
  return text::LeadingInt(NumberText()) == v - 2 ? 0 : 1;
}

void CBillDlg::OnLast() {
  m_editSearch->clear();
  auto bills = CreateServerObject<IBillTable>("billcore.BillTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!bills) return;
  const int32_t v = bills->billid(m_nTableID).asInt();
  bills = {};
  // A next free number of 1 means the type has no bills yet.
  if (v - 1 <= 0) return;
  LoadBill(v - 1);
  m_btnNext->setEnabled(false);
  m_btnLast->setEnabled(false);
  m_btnPrevious->setEnabled(true);
  m_btnFirst->setEnabled(true);
}

void CBillDlg::OnSearch() {
  // States 1 (adding) and 3 (modifying) refuse the search, as loading another bill would discard
  // the unsaved one.
  if (theApp.EditState == 1 || theApp.EditState == 3) {
    Prompt(theApp.EditState == 1 ? "您正在增加单据,不能查询!" : "您正在修改单据,不能查询!",
           ui::MessageIcon::Information);
    return;
  }
  m_bNewBill = 0;
  m_btnProducts->hide();
  m_btnFileLocation->hide();
  const std::string s = m_editSearch->text().toStdString();
  if (s.empty()) return;
  const int32_t wanted = text::LeadingInt(s);
  m_btnPrevious->setEnabled(wanted > 1);
  m_btnFirst->setEnabled(wanted > 1);
  auto bills = CreateServerObject<IBillTable>("billcore.BillTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!bills) return;
  const int32_t count = bills->BillCounts(m_nTableID).asInt();
  const int32_t exists = bills->BillTableID(m_nTableID, wanted).asInt();
  bills = {};
  if (exists == 0) {
    Prompt("无此单据!", ui::MessageIcon::Warning);
    return;
  }
  // With a BillCounts answer of 21, number 20 counts as the last one and turns Next and Last off.
  m_btnNext->setEnabled(wanted != count - 1);
  m_btnLast->setEnabled(wanted != count - 1);
  LoadBill(wanted);
}

// --- Resets ---

int CBillDlg::ClearBillData() {
  m_lookupIds.Clear();
  // Slots whose control has not been created yet have null pointers and are passed over.
  for (HeadSlot& slot : m_slots) {
    if (slot.edit) slot.edit->clear();
    if (slot.combo) {
      slot.combo->setCurrentIndex(-1);
      slot.combo->setEditText(QString());
    }
  }
  // Both lists get at least one entry per slot, so later writes by slot index stay in range.
  m_arrHeadID.assign(std::max<size_t>(kHeadSlots, m_headFields.size()), 0);
  m_arrHeadText.assign(kHeadSlots, std::string());
  return 1;
}

// BuildGrid asks the service for the definition again, so this also brings in changed columns, and
// on failure leaves the grid empty.
void CBillDlg::ClearBillForm() {
  m_bAudited = m_bConfirmed = m_bNewBill = 0;
  BuildGrid();
  m_editNumber->clear();
  m_editRecorder->clear();
  m_editAuditor->clear();
  m_dtBillDate = QDate::currentDate();
  m_datePicker->setDate(m_dtBillDate);
}

void CBillDlg::EnableDatePicker() {
  m_datePicker->setEnabled(true);
}

int CBillDlg::DisableDatePicker() {
  m_datePicker->setEnabled(false);
  return 1;
}

}  // namespace koval::client
