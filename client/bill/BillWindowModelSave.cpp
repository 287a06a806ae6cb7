// Saving a bill: the checks before it, and the texts and the record it sends. The storage service
// stores the bill together with what it takes of its source orders and their states, so the
// window knows from its one answer whether the bill is stored: a later save never stores it a
// second time under a new number, nor asks to overwrite a bill that is not there.
#include <cmath>
#include <functional>

#include "client/bill/BillSaveTexts.h"
#include "client/bill/BillWindowModel.h"
#include "client/bill/OrderQuantities.h"
#include "client/shell/MyClass.h"
#include "client/widgets/Prompt.h"
#include "common/PackedGrid.h"
#include "platform/text/Gbk.h"
#include "platform/text/Trim.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"

namespace koval::client {
namespace {

constexpr double kNothing = 1e-9;

// The head slots the required checks look at: all eight when a fifth to eighth definition is in
// use, else the first four.
int CheckedHeadSlots(const std::vector<BillHeadField>& fields) {
  bool second = false;
  for (size_t k = 4; k < fields.size() && k < kHeadSlots; ++k) second |= fields[k].enabled != 0;
  return std::min<int>(fields.size() > 4 && second ? kHeadSlots : 4,
                       static_cast<int>(fields.size()));
}

}  // namespace

std::string BillWindowModel::BuildHeadData() {
  std::vector<HeadControlState> controls(m_headFields.size());
  for (size_t k = 0; k < controls.size() && k < m_slots.size(); ++k) {
    const HeadSlotState& slot = m_slots[k];
    HeadControlState& state = controls[k];
    if (!slot.made) continue;
    if (slot.isEdit) {
      state.editExists = true;
      state.editText = slot.text;
    } else {
      state.comboExists = true;
      if (slot.selected >= 0 && slot.selected < static_cast<int>(slot.items.size()) &&
          slot.items[slot.selected].text == slot.text)
        state.comboSelection = slot.items[slot.selected].id;
    }
  }
  return client::BuildHeadData(m_headFields, controls, m_arrHeadID);
}

bool BillWindowModel::OnSave() {
  if (m_session.EditState() != 1 && !FineRightCheck(m_nRightModify)) {
    Refuse("您没有操作此功能的权限!");
    return false;
  }
  CommitOpenEditor();
  if (RefusedForMonth("该月已经结账,不能保存单据!")) return false;
  IsAudited();
  if (m_bAudited) {
    Refuse("此单据已经审核,不能再次保存!");
    return false;
  }
  if (RefusedForOrderState("再次保存")) return false;
  if (m_controls.number.empty()) {
    Refuse("请新建单据!");
    return false;
  }
  if (m_controls.recorder != UserName()) {
    Refuse("录入人与当前用户不相同!不能保存! ");
    return false;
  }
  // A row whose item was never chosen would be stored as a line of nothing.
  const std::vector<int> itemless = RowsWithoutItem();
  if (DataRowCount() == 0 || static_cast<int>(itemless.size()) == DataRowCount()) {
    Refuse("没有要保存的记录!");
    return false;
  }
  if (!itemless.empty()) {
    Refuse("第" + std::to_string(itemless.front() - FirstDataRow() + 1) + "行的" +
           ColumnOf(ItemColumn())->caption + "不允许为空,不能保存!");
    return false;
  }
  return ValidateBeforeSave();
}

bool BillWindowModel::ValidateBeforeSave() {
  const std::string sourceDate(text::Trim(m_szDDDate));
  if (!sourceDate.empty()) {
    const QDate source = QDate::fromString(QString::fromStdString(sourceDate), "yyyy-MM-dd");
    if (source.isValid() && source > m_dtBillDate) {
      Refuse("引入单据的日期大于当前要保存的单据日期!请重新设定日期");
      return false;
    }
  }
  if (CheckHeadRequired()) return false;
  BuildHeadData();
  if (const int k = FindEmptyRequiredHeadField(); k != 0 && m_headFields[k - 1].enabled) {
    Refuse(m_headFields[k - 1].name + "不允许为空,不能保存!");
    return false;
  }
  if (const int c = FindEmptyRequiredColumn(); c != 0) {
    Refuse(ColumnOf(c)->caption + "不允许为空,不能保存!");
    return false;
  }

  const bool severalAtOnce = m_bMoreBill && !m_bRowsMoreBill;
  if (!severalAtOnce && m_session.CurrentModuleKind() == 4 && m_nDDBillID > 0) {
    auto orders = m_server.Open<ICreateDD>(kCreateDD, "创建中间层失败!");
    if (!orders) return false;
    auto d = m_server.AskInt(orders, [&](ICreateDD& o) { return o.CheckDD(m_nTableID); });
    if (!d) return false;
    if (*d > 0) {
      auto tracked = m_server.AskInt(orders, [&](ICreateDD& o) { return o.IsCheckDDTag(*d); });
      if (!tracked) return false;
      if (*tracked == 1) {
        bool rowsFromSources = false;
        for (const std::string& entry : m_arrRowBillID) rowsFromSources |= entry != "0";
        int r = m_session.ModuleOrderFlag() == 1 && rowsFromSources
                    ? CheckSeveralOrdersRemaining(*d, m_nDDBillID)
                    : CheckOrderRemainingAtSave(*d, m_nDDBillID);
        // A check that could not run stops the save (the operator has been told why).
        if (r < 0) return false;
        if (r > 0) {
          if (m_session.TwoHeaderRows()) r -= 1;
          RefuseExcessRow(r);
          return false;
        }
      }
    }
  }

  auto bills = m_server.Open<IBillTable>(kBillTable, "未能打开数据库!");
  if (!bills) return false;
  auto exists = m_server.AskInt(
      bills, [&](IBillTable& b) { return b.ReturnCheckRecord(m_nTableID, NumberShown()); });
  if (!exists) return false;
  if (!(*exists != 0 && m_bNewBill)) {
    const char* question = *exists != 0 ? "此号单已存在真的覆盖吗?" : "真的保存这张单据吗?";
    if (Prompt(question, ui::MessageIcon::Question, ui::MessageButtons::YesNo) !=
        ui::MessageResult::Yes)
      return false;
  }
  return SaveBill();
}

bool BillWindowModel::SaveBill() {
  // The source list must fit its record field whole: a cut list would drop order links.
  if (text::Utf8ToGbk(m_strDDMoreBill).size() > BillSaveRecord::kDDMoreBillBytes) {
    Refuse("引入的单据太多,不能保存!");
    return false;
  }
  auto bills = m_server.Open<IBillTable>(kBillTable);
  if (!bills) return false;

  m_record.BillID = NumberShown();
  m_record.Date = m_dtBillDate.toString("yyyy-MM-dd").toStdString();
  m_record.RecordMen = m_controls.recorder;
  m_record.AidMen = m_controls.auditor;
  m_record.IsNew = m_bNewBill;
  m_record.DDBillID = m_nDDBillID;
  m_record.DDTag = m_nDDTag;
  m_record.DDMoreBill = m_strDDMoreBill;
  m_record.DDDate = m_szDDDate;
  const std::string head = BuildHeadData();
  const std::string grid =
      BuildGridData(m_sheet, m_columns, m_lookupIds, m_session.TwoHeaderRows());
  std::string strBillId, strNumberId;
  if (m_session.ModuleOrderFlag() == 1) {
    strBillId = BuildRowLinks(m_arrRowBillID, DataRowCount());
    strNumberId = BuildRowLinks(m_arrRowNumberID, DataRowCount());
  }
  const bool severalAtOnce = m_bMoreBill && !m_bRowsMoreBill;
  // The storage service stores the bill and brings the orders it takes from up to date in one
  // transaction: a number means both are stored, anything else that neither is.
  auto number = m_server.AskInt(bills, [&](IBillTable& b) {
    return b.SaveBillData(m_nTableID, m_record.ToVariant(), grid, head,
                          severalAtOnce ? "" : strBillId, severalAtOnce ? "" : strNumberId);
  });
  if (!number) return false;
  if (*number < 0) {
    // Another bill took what was open first.
    RefuseExcessRow(-*number);
    return false;
  }
  if (*number == 0) {
    ui::ShowMessage("提示!", "保存失败!", ui::MessageIcon::Warning);
    return false;
  }
  const std::string numberText = BillNumberText(*number);
  m_controls.number = numberText;
  m_bNewBill = 0;
  m_session.SetEditState(0);
  m_controls.templateCountEnabled = false;
  WriteLog("保存", numberText);
  m_strDDMoreBillLoaded = m_strDDMoreBill;
  m_bRowsMoreBillLoaded = m_bRowsMoreBill;
  m_bMoreBillLoaded = m_bMoreBill;
  ui::ShowMessage("提示!", "保存成功!", ui::MessageIcon::Warning);
  return true;
}

void BillWindowModel::RefuseExcessRow(int row) {
  const char* format = m_strBillName.find("暂估") != std::string::npos
                           ? "单据的第%d行超过了暂估入库单数,不能保存!"
                           : "单据的第%d行超过了订单数,不能保存!";
  char text[128];
  std::snprintf(text, sizeof text, format, row);
  Refuse(text);
}

bool BillWindowModel::CheckHeadRequired() {
  const int slotCount = CheckedHeadSlots(m_headFields);
  for (int k = 0; k < slotCount; ++k) {
    if (!m_headFields[k].required || m_arrHeadID[k] != 0) continue;
    const HeadSlotState& slot = m_slots[k];
    if (!slot.made || !slot.isEdit) continue;
    if (!CheckCellInput(m_headFields[k].typeCode, slot.text)) return true;
  }
  return false;
}

int BillWindowModel::FindEmptyRequiredHeadField() {
  const int slotCount = CheckedHeadSlots(m_headFields);
  for (int k = 0; k < slotCount; ++k) {
    if (!m_headFields[k].required || m_arrHeadID[k] != 0) continue;
    const HeadSlotState& slot = m_slots[k];
    if (m_headFields[k].sourceTable != 0 || (slot.made && slot.isEdit && slot.text.empty()))
      return k + 1;
  }
  return 0;
}

int BillWindowModel::FindEmptyRequiredColumn() {
  if (m_sheet.Cols() <= 2) return 0;
  for (int c = 2; c < m_sheet.Cols(); ++c) {
    const BillColumn* column = ColumnOf(c);
    if (!column || !column->required) continue;
    for (int r = FirstDataRow(); r <= m_sheet.Rows() - 2; ++r)
      if (text::Trim(Cell(r, c)).empty()) return c;
  }
  return 0;
}

int BillWindowModel::ItemColumn() const {
  for (int c = 2; c < m_sheet.Cols(); ++c)
    if (const BillColumn* column = ColumnOf(c);
        column && column->IsLookup() &&
        (column->derive == 2 || column->property == costingrole::kProduct))
      return c;
  return 0;
}

std::vector<int> BillWindowModel::RowsWithoutItem() {
  std::vector<int> rows;
  const int col = ItemColumn();
  if (col == 0) return rows;
  for (int r = FirstDataRow(); r <= m_sheet.Rows() - 2; ++r)
    if (m_lookupIds.IdAt(col, r) <= 0 || text::Trim(Cell(r, col)).empty()) rows.push_back(r);
  return rows;
}

// Consumes the open quantities row by row; the grid row of the first row that takes more than
// is left, 0 when none does. `takes` says whether a data row (counted from 0) draws on the order.
static int FirstExcessRow(BillWindowModel& model, OpenQuantities& open,
                          const std::function<bool(int)>& takes) {
  const MyClass helper;
  for (int k = 0; k < model.DataRowCount(); ++k) {
    if (!takes(k)) continue;
    const int row = model.FirstDataRow() + k;
    const int32_t item = model.m_lookupIds.IdAt(open.itemCol, row);
    const double quantity =
        std::strtod(helper.RemoveCommas(model.Cell(row, open.quantityCol)).c_str(), nullptr);
    for (auto& [entryItem, left] : open.entries) {
      if (entryItem != item) continue;
      double rest = left - quantity;
      if (std::fabs(rest) < kNothing) rest = 0;
      if (rest < 0) return row;
      left = rest;
    }
  }
  return 0;
}

int BillWindowModel::CheckSeveralOrdersRemaining(int32_t orderTableId, int32_t /*orderBillId*/) {
  std::string_view list = m_strDDMoreBill;
  size_t comma;
  while ((comma = list.find(',')) != std::string_view::npos) {
    const int32_t bill = text::LeadingInt(list.substr(0, comma));
    list.remove_prefix(comma + 1);
    auto orders = m_server.Open<ICreateDD>(kCreateDD, "创建中间层失败!");
    if (!orders) return -1;
    auto answer = m_server.Ask(
        orders, [&](ICreateDD& o) { return o.DDCount(orderTableId, bill, NumberShown(), 1); });
    if (!answer) return -1;
    auto open = ReadOpenQuantities(*answer, m_columns);
    if (!open) return -1;
    const int row = FirstExcessRow(*this, *open, [&](int k) {
      return k < static_cast<int>(m_arrRowBillID.size()) &&
             text::LeadingInt(m_arrRowBillID[k]) == bill;
    });
    if (row != 0) return row;
  }
  return 0;
}

int BillWindowModel::CheckOrderRemainingAtSave(int32_t orderTableId, int32_t orderBillId) {
  auto orders = m_server.Open<ICreateDD>(kCreateDD, "创建中间层失败!");
  if (!orders) return -1;
  auto answer = m_server.Ask(
      orders, [&](ICreateDD& o) { return o.DDCount(orderTableId, orderBillId, NumberShown(), 1); });
  if (!answer) return -1;
  auto open = ReadOpenQuantities(*answer, m_columns);
  if (!open) return -1;
  return FirstExcessRow(*this, *open, [](int) { return true; });
}

}  // namespace koval::client
