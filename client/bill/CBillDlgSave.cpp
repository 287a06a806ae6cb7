// Saving a bill: the checks before it, the texts and the record it sends, and bringing the source
// orders up to date afterwards.
#include <QComboBox>
#include <QPushButton>
#include <cmath>
#include <functional>

#include "client/bill/BillSaveTexts.h"
#include "client/bill/CBillDlg.h"
#include "client/shell/CFlatDatetime1.h"
#include "client/shell/CFlatEdit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/MyClass.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"
#include "server/period/IMonthSettle.h"

namespace koval::client {
namespace {

// Remainders smaller than this count as zero. In doubles 0.3 - 0.1 - 0.2 comes out slightly below
// 0 and would otherwise look like an excess.
constexpr double kNothing = 1e-9;

void Refuse(const std::string& text) {
  Prompt(text, ui::MessageIcon::Warning);
}

}  // namespace

// Gathers the state of the head controls and leaves the text itself to the free function of the
// same name. There is one entry per head field; a field without a slot keeps the default state.
std::string CBillDlg::BuildHeadData() {
  std::vector<HeadControlState> controls(m_headFields.size());
  for (size_t k = 0; k < controls.size() && k < m_slots.size(); ++k) {
    const HeadSlot& slot = m_slots[k];
    HeadControlState& state = controls[k];
    if (slot.edit) {
      state.editExists = true;
      state.editText = slot.edit->text().toStdString();
    }
    if (slot.combo) {
      state.comboExists = true;
      const int index = slot.combo->currentIndex();
      // The combo's id is taken only if the text shown is that of the selected item. Text typed
      // over a selection leaves the default, so a stale id is not sent.
      if (index >= 0 && slot.combo->itemText(index) == slot.combo->currentText())
        state.comboSelection = slot.combo->itemData(index).toInt();
    }
  }
  return client::BuildHeadData(m_headFields, controls, m_arrHeadID);
}

// Asks the server whether the month of `date` is closed. NoObject means that the server object
// could not be created, BadAnswer that its reply was not an integer; a message is requested in
// both cases.
CBillDlg::MonthState CBillDlg::MonthStateOf(const QDate& date) {
  auto settle = CreateServerObject<IMonthSettle>("billcore.MonthSettle",
                                                 CreationFailure::Text("创建中间层组件失败"));
  if (!settle) return MonthState::NoObject;
  // Without session data, or with a start date that does not parse, this stays invalid and the
  // bill's own month is asked for.
  const QDate start =
      theApp.SessionHostInfo
          ? QDate::fromString(QString::fromStdString(theApp.SessionHostInfo->startDate),
                              "yyyy-MM-dd")
          : QDate();
  // Dates before the start date share one question, month 0 of year 0, in place of their own year
  // and month.
  const Variant answer = start.isValid() && date < start
                             ? settle->CanBuildBill(0, 0)
                             : settle->CanBuildBill(date.year(), date.month());
  if (!answer.isInt()) {
    Prompt("创建中间层组件失败", ui::MessageIcon::Warning);
    return MonthState::BadAnswer;
  }
  return answer.asInt() == 1 ? MonthState::Settled : MonthState::Open;
}

// Makes the checks that depend on the bill's state and the user, then leaves the contents and the
// saving to ValidateBeforeSave. False means that a check failed or the user declined.
bool CBillDlg::OnSave() {
  if (theApp.EditState != 1 && !FineRightCheck(m_nRightModify)) {
    Refuse("您没有操作此功能的权限!");
    return false;
  }
  // Moving the focus and committing the open editor puts the last typed cell into the grid before
  // anything is checked.
  m_btnSave->setFocus();
  CommitOpenEditor();
  UpdateData(true);

  const MonthState month = MonthStateOf(m_dtBillDate);
  if (month == MonthState::NoObject || month == MonthState::BadAnswer) return false;
  if (month == MonthState::Settled) {
    Refuse("该月已经结账,不能保存单据!");
    return false;
  }
  // While a bill is being added or changed this returns without asking the server, so the test
  // below uses the flag that came with the bill.
  IsAudited();
  if (m_bAudited) {
    Refuse("此单据已经审核,不能再次保存!");
    return false;
  }
  switch (m_nDDTag) {
    case 1:
      Refuse("此单据已经进行了结转，不能再次保存!");
      return false;
    case 2:
      Refuse("此单据已经结转完毕，不能再次保存!");
      return false;
    case 3:
      Refuse("此单据已经停用，不能再次保存!");
      return false;
    default:
      break;
  }
  UpdateData(false);
  if (NumberText().empty()) {
    Refuse("请新建单据!");
    return false;
  }
  // Only the recorder may save the bill, even if others hold the right to modify.
  if (m_editRecorder->text().toStdString() != UserName()) {
    Refuse("录入人与当前用户不相同!不能保存! ");
    return false;
  }
  if (DataRowCount() == 0) {
    Refuse("没有要保存的记录!");
    return false;
  }
  return ValidateBeforeSave();
}

// Checks in order the source date, the required head fields, the required columns and the
// quantities still open on the source order. The user is asked only when all of these have passed,
// and SaveBill follows.
bool CBillDlg::ValidateBeforeSave() {
  const std::string sourceDate(text::Trim(m_szDDDate));
  if (!sourceDate.empty()) {
    const QDate source = QDate::fromString(QString::fromStdString(sourceDate), "yyyy-MM-dd");
    // A bill may bear the same date as its source but not an earlier one. A source date that
    // cannot be parsed is not compared.
    if (source.isValid() && source > m_dtBillDate) {
      Refuse("引入单据的日期大于当前要保存的单据日期!请重新设定日期");
      return false;
    }
  }
  // Here true means that a field failed, the reverse of this method's own result.
  if (CheckHeadRequired()) return false;
  // The returned text is dropped, as SaveBill builds it again. The call comes first because it
  // works with m_arrHeadID, which the next check reads.
  BuildHeadData();
  // The result counts from 1 so that 0 can mean none, hence k - 1 as the index.
  if (const int k = FindEmptyRequiredHeadField(); k != 0 && m_headFields[k - 1].enabled) {
    Refuse(m_headFields[k - 1].name + "不允许为空,不能保存!");
    return false;
  }
  if (const int c = FindEmptyRequiredColumn(); c != 0) {
    Refuse(ColumnOf(c)->caption + "不允许为空,不能保存!");
    return false;
  }

  // True for several source bills taken over as wholes. They have no links per row, so the rows
  // cannot be set against their orders and the quantity check is left out.
  const bool severalAtOnce = m_bMoreBill && !m_bRowsMoreBill;
  if (!severalAtOnce && theApp.CurrentModuleKind == 4 && m_nDDBillID > 0) {
    auto orders = CreateServerObject<ICreateDD>("billcore.CreateDD",
                                                CreationFailure::Text("创建中间层失败!"));
    if (!orders) return false;
    const int32_t d = orders->CheckDD(m_nTableID).asInt();
    if (d > 0 && orders->IsCheckDDTag(d).asInt() == 1) {
      bool rowsFromSources = false;
      for (const std::string& entry : m_arrRowBillID) rowsFromSources |= entry != "0";
      // Rows linked to different orders are checked order by order; otherwise all rows draw on the
      // one order in m_nDDBillID.
      int r = theApp.ModuleOrderFlag == 1 && rowsFromSources
                  ? CheckSeveralOrdersRemaining(d, m_nDDBillID)
                  : CheckOrderRemainingAtSave(d, m_nDDBillID);
      if (r > 0) {
        // Turns the grid row into the number the user sees. The first data row is grid row 2 under
        // two heading rows and becomes 1; under one heading row it is already 1.
        if (theApp.TwoHeaderRows) r -= 1;
        const char* format = m_strBillName.find("暂估") != std::string::npos
                                 ? "单据的第%d行超过了暂估入库单数,不能保存!"
                                 : "单据的第%d行超过了订单数,不能保存!";
        char text[128];
        std::snprintf(text, sizeof text, format, r);
        Refuse(text);
        return false;
      }
    }
  }

  auto bills = CreateServerObject<IBillTable>("billcore.BillTable",
                                              CreationFailure::Text("未能打开数据库!"));
  if (!bills) return false;
  const bool exists =
      bills->ReturnCheckRecord(m_nTableID, text::LeadingInt(NumberText())).asInt() != 0;
  bills = {};
  // A new bill whose number is already taken is saved without a question. SaveBillData is told
  // that the bill is new, and SaveBill shows the number it returns.
  if (!(exists && m_bNewBill)) {
    const char* question = exists ? "此号单已存在真的覆盖吗?" : "真的保存这张单据吗?";
    if (Prompt(question, ui::MessageIcon::Question, ui::MessageButtons::YesNo) !=
        ui::MessageResult::Yes)
      return false;
  }
  SaveBill();
  return true;
}

// Sends the record, head, grid and row links in one call, then has the source orders updated, and
// last resets the edit state. The order matters, since the update still reads the edit state of
// the bill being saved.
bool CBillDlg::SaveBill() {
  auto bills = CreateServerObject<IBillTable>("billcore.BillTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!bills) return false;
  m_record.BillID = text::LeadingInt(NumberText());
  m_record.Date = m_dtBillDate.toString("yyyy-MM-dd").toStdString();
  m_record.RecordMen = m_editRecorder->text().toStdString();
  m_record.AidMen = m_editAuditor->text().toStdString();
  m_record.IsNew = m_bNewBill;
  m_record.DDBillID = m_nDDBillID;
  m_record.DDTag = m_nDDTag;
  m_record.DDMoreBill = m_strDDMoreBill;
  m_record.DDDate = m_szDDDate;
  const std::string head = BuildHeadData();
  const std::string grid =
      BuildGridData(*m_texts, m_columns, m_lookupIds, theApp.TwoHeaderRows != 0);
  std::string strBillId, strNumberId;
  if (theApp.ModuleOrderFlag == 1) {
    // Built from the current number of data rows, so the links match the rows sent in the grid
    // text.
    strBillId = BuildRowLinks(m_arrRowBillID, DataRowCount());
    strNumberId = BuildRowLinks(m_arrRowNumberID, DataRowCount());
  }
  // Links per row mean nothing for bills taken over as wholes, so empty texts go out in their
  // place.
  const bool severalAtOnce = m_bMoreBill && !m_bRowsMoreBill;
  const int32_t number =
      bills
          ->SaveBillData(m_nTableID, m_record.ToVariant(), grid, head,
                         severalAtOnce ? "" : strBillId, severalAtOnce ? "" : strNumberId)
          .asInt();
  bills = {};
  // The server answers with the number the bill was stored under, and 0 stands for failure.
  if (number == 0) {
    ui::ShowMessage("提示!", "保存失败!", ui::MessageIcon::Warning);
    return false;
  }
  // Shows the number the server returned, which need not be the one that was sent.
  const std::string numberText = BillNumberText(number);
  m_editNumber->setText(QString::fromStdString(numberText));

  if (theApp.CurrentModuleKind == 4 && m_nDDBillID > 0) {
    auto orders = CreateServerObject<ICreateDD>("billcore.CreateDD",
                                                CreationFailure::Text("创建中间层失败!"));
    if (!orders) return false;
    const int32_t d = orders->CheckDD(m_nTableID).asInt();
    if (d > 0) {
      orders->AlterDD(d, m_nDDBillID, 1, m_strDDMoreBill);
      // A bill being added has no earlier source list, so the current one is sent. A single source
      // leaves that list empty and is written in the same form, for example "7," for order 7.
      if (m_bRowsMoreBill && theApp.EditState == 1) {
        const std::string list =
            m_strDDMoreBill.empty() ? std::to_string(m_nDDBillID) + "," : m_strDDMoreBill;
        orders->AlterDDTag(d, m_nDDBillID, list, strBillId, strNumberId);
      } else if (m_bRowsMoreBill) {
        // For a bill stored before, the list as loaded is sent, which still names sources whose
        // rows have since been removed.
        orders->AlterDDTag(d, m_nDDBillID, m_strDDMoreBillLoaded, strBillId, strNumberId);
      } else if (m_bMoreBill) {
        orders->AlterDDTag(d, m_nDDBillID, m_strDDMoreBill, "", "");
      } else {
        orders->AlterDDTag(d, m_nDDBillID, "", "", "");
      }
    }
  }
  m_editTemplateCount->setEnabled(false);
  ui::ShowMessage("提示!", "保存成功!", ui::MessageIcon::Warning);
  theApp.WriteOperationLog("执行保存 " + numberText + " 号" + m_strBillName + "操作", 1);
  m_bNewBill = 0;
  theApp.EditState = 0;
  // What was just saved becomes the loaded state that a later save or OnDelete refers to.
  m_strDDMoreBillLoaded = m_strDDMoreBill;
  m_bRowsMoreBillLoaded = m_bRowsMoreBill;
  m_bMoreBillLoaded = m_bMoreBill;
  return true;
}

// The head slots the required checks look at: all eight when a fifth to eighth definition is in
// use, else the first four.
static int CheckedHeadSlots(const std::vector<BillHeadField>& fields) {
  bool second = false;
  // Index 4 is the fifth definition; one enabled field among the fifth to eighth is enough to
  // include all four.
  for (size_t k = 4; k < fields.size() && k < kHeadSlots; ++k) second |= fields[k].enabled != 0;
  return fields.size() > 4 && second ? kHeadSlots : 4;
}

// Tests the text of each required head field with CheckCellInput. On the first failure it puts the
// cursor into that field with its text selected and returns true.
bool CBillDlg::CheckHeadRequired() {
  const int slotCount = CheckedHeadSlots(m_headFields);
  for (int k = 0; k < slotCount && k < static_cast<int>(m_headFields.size()); ++k) {
    // A nonzero id means that an entry was picked for the field, so its text needs no check.
    if (!m_headFields[k].required || m_arrHeadID[k] != 0 || !m_slots[k].edit) continue;
    if (!CheckCellInput(m_headFields[k].typeCode, m_slots[k].edit->text().toStdString())) {
      m_slots[k].edit->setFocus();
      m_slots[k].edit->selectAll();
      return true;
    }
  }
  return false;
}

// Returns the position of the first required head field without a value, counted from 1, or 0 if
// there is none. The third field gives 3.
int CBillDlg::FindEmptyRequiredHeadField() {
  const int slotCount = CheckedHeadSlots(m_headFields);
  for (int k = 0; k < slotCount && k < static_cast<int>(m_headFields.size()); ++k) {
    if (!m_headFields[k].required || m_arrHeadID[k] != 0) continue;
    // A field backed by a source table counts as empty while its id is 0, even if text was typed
    // into it. For other fields the text itself decides.
    if (m_headFields[k].sourceTable != 0 || (m_slots[k].edit && m_slots[k].edit->text().isEmpty()))
      return k + 1;
  }
  return 0;
}

// Searches column by column, so the leftmost incomplete column is reported whichever row it fails
// in. Returning 0 for none is unambiguous because data columns start at 2.
int CBillDlg::FindEmptyRequiredColumn() {
  if (m_Grid->Cols() <= 2) return 0;
  for (int c = 2; c < m_Grid->Cols(); ++c) {
    const BillColumn* column = ColumnOf(c);
    if (!column || !column->required) continue;
    // Stops before the total row, and a cell of blanks counts as empty.
    for (int r = FirstDataRow(); r <= m_Grid->Rows() - 2; ++r)
      if (text::Trim(Cell(r, c)).empty()) return c;
  }
  return 0;
}

namespace {

// What is still open of each item of an order: (item id, quantity), and the grid columns of
// the item and the quantity named by the answer's field ids.
struct OpenQuantities {
  std::vector<std::pair<int32_t, double>> entries;
  int itemCol = 0, quantityCol = 0;
};

// Reads the server's answer, in which each row holds the item's field id, the quantity's field id,
// the item id and the open quantity. Gives nullopt if the answer is not a packed grid.
std::optional<OpenQuantities> ReadOpenQuantities(const Variant& answer,
                                                 const std::vector<BillColumn>& columns) {
  auto grid = PackedGrid::FromVariant(answer);
  if (!grid) return std::nullopt;
  OpenQuantities open;
  int32_t itemField = 0, quantityField = 0;
  for (int r = 0; r < grid->Rows(); ++r) {
    // The two field ids are repeated on the rows, and those of the last row are used.
    itemField = text::LeadingInt(grid->Cell(r, 0));
    quantityField = text::LeadingInt(grid->Cell(r, 1));
    open.entries.emplace_back(text::LeadingInt(grid->Cell(r, 2)),
                              std::strtod(grid->CellString(r, 3).c_str(), nullptr));
  }
  for (size_t i = 0; i < columns.size(); ++i) {
    // Definitions count from 0 and grid columns for data from 2, so a match at index 3 is grid
    // column 5.
    if (columns[i].fieldId == itemField) open.itemCol = static_cast<int>(i) + 2;
    if (columns[i].fieldId == quantityField) open.quantityCol = static_cast<int>(i) + 2;
  }
  return open;
}

}  // namespace

// Consumes the open quantities row by row; the grid row of the first row that takes more than
// is left, 0 when none does. `takes` says whether a data row (counted from 0) draws on the order.
static int FirstExcessRow(CBillDlg& dlg, OpenQuantities& open,
                          const std::function<bool(int)>& takes) {
  // With 10 open and two rows of 6 and 5 for one item, the first row leaves 4 and the second would
  // leave -1, so the second row is returned. Items the answer does not list are not limited.
  const MyClass helper;
  for (int k = 0; k < dlg.DataRowCount(); ++k) {
    if (!takes(k)) continue;
    const int row = dlg.FirstDataRow() + k;
    const int32_t item = dlg.m_lookupIds.IdAt(open.itemCol, row);
    // strtod stops at a comma, so "1,200" would read as 1 if the separators were left in.
    const double quantity =
        std::strtod(helper.RemoveCommas(dlg.Cell(row, open.quantityCol)).c_str(), nullptr);
    for (auto& [entryItem, left] : open.entries) {
      if (entryItem != item) continue;
      double rest = left - quantity;
      // Clears the rounding error before the sign is tested, so a row that takes exactly what is
      // left passes.
      if (std::fabs(rest) < kNothing) rest = 0;
      if (rest < 0) return row;
      left = rest;
    }
  }
  return 0;
}

// Checks each order named in m_strDDMoreBill against only those rows linked to it. Returns the
// first grid row in excess, 0 if there is none, or -1 if an order's open quantities could not be
// obtained.
int CBillDlg::CheckSeveralOrdersRemaining(int32_t orderTableId, int32_t orderBillId) {
  (void)orderBillId;
  std::string_view list = m_strDDMoreBill;
  size_t comma;
  // Each entry must end in a comma, as RemoveLookupRow writes them: "12,15," gives 12 and then 15.
  // Text after the last comma is not read, and an empty list checks nothing.
  while ((comma = list.find(',')) != std::string_view::npos) {
    const int32_t bill = text::LeadingInt(list.substr(0, comma));
    list.remove_prefix(comma + 1);
    auto orders = CreateServerObject<ICreateDD>("billcore.CreateDD",
                                                CreationFailure::Text("创建中间层失败!"));
    if (!orders) return -1;
    auto open = ReadOpenQuantities(
        orders->DDCount(orderTableId, bill, text::LeadingInt(NumberText()), 1), m_columns);
    if (!open) {
      m_Grid->SetRedraw(true);
      return -1;
    }
    // Only rows whose link names this order draw on it; a row beyond the end of the link list
    // draws on none.
    const int row = FirstExcessRow(*this, *open, [&](int k) {
      return k < static_cast<int>(m_arrRowBillID.size()) &&
             text::LeadingInt(m_arrRowBillID[k]) == bill;
    });
    if (row != 0) return row;
  }
  return 0;
}

// The case of a single order: every data row counts against it. The results have the same meaning
// as in CheckSeveralOrdersRemaining.
int CBillDlg::CheckOrderRemainingAtSave(int32_t orderTableId, int32_t orderBillId) {
  auto orders =
      CreateServerObject<ICreateDD>("billcore.CreateDD", CreationFailure::Text("创建中间层失败!"));
  if (!orders) return -1;
  auto open = ReadOpenQuantities(
      orders->DDCount(orderTableId, orderBillId, text::LeadingInt(NumberText()), 1), m_columns);
  if (!open) return -1;
  return FirstExcessRow(*this, *open, [](int) { return true; });
}

}  // namespace koval::client
