/*
 * Hands a bill's lines to the cashier service and then marks the bill with the record they went
 * into. LoadLines turns the tab-separated Lines into grid rows, the setters fill in what the
 * operator chooses, and Post checks the rows, sends them as one text and stamps the bill with the
 * negated record number. Posting has to come first because the stamp needs that number; if the
 * stamping fails, Undo asks for the posted lines to be withdrawn. Grid rows are numbered one
 * higher than the line indexes.
 */
#include "client/finance/TurnChuNaModel.h"

#include <algorithm>
#include <cstdio>

#include "client/shell/DispatchDriver.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "platform/text/Split.h"
#include "platform/text/Trim.h"
#include "server/base/MyClass.h"
#include "server/period/ITurnVoucher.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

constexpr const char* kCreateFailed = "创建中间层组件失败";
constexpr const char* kDebit = "借";
// A record number whose stamp the voucher service would read as the reversal of a hand-off.
constexpr int32_t kFirstStampableRecord = 2;
// What the edits of the grid take.
constexpr int kTextLimit = 200;

// Wraps the text in single quotes and doubles any inside it, so O'Neil becomes 'O''Neil' and the
// quote does not end the field early.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : FieldText(text)) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'";
}

}  // namespace

// State 1 opens the working controls, any other the login ones. Only state 0 empties the grid;
// other states keep the lines.
void TurnChuNaModel::SetLoginState(int state) {
  WorkingEnabled = state == 1;
  LoginEnabled = state != 1;
  if (state == 0) grid_.clear();
}

void TurnChuNaModel::LoadOnExistingConnection() {
  LoadCashierBillTypes();
  subjects_.LoadSubjects();
}

// Unlike LoadOnExistingConnection, this also builds the grid anew from Lines, so types and
// subjects chosen earlier are gone.
void TurnChuNaModel::OnConnectedAfterMessage() {
  WorkingEnabled = true;
  LoadLines();
  LoadCashierBillTypes();
  subjects_.LoadSubjects();
}

void TurnChuNaModel::LoadCashierBillTypes() {
  // Emptied first, so a failed load leaves no types to choose and SetBillType then refuses every
  // index.
  billTypes_.clear();
  DispatchDriver bill;
  if (!bill.CreateDispatch("Tillhouse.Bill")) {
    Prompt(kCreateFailed, MessageIcon::Error);
    return;
  }
  const std::optional<Variant> answer = bill.Ask("FillBillType", {Variant::Int(1)});
  if (!answer) return;
  const std::optional<PackedGrid> grid = PackedGrid::FromVariant(*answer);
  if (!grid) return;
  for (int r = 0; r < grid->Rows(); ++r)
    billTypes_.push_back({grid->IntCell(r, 0), grid->CellString(r, 2)});
}

void TurnChuNaModel::LoadLines() {
  if (std::optional<Day> day = ParseDay(session_.LoginTime())) ChequeDate = *day;
  grid_.clear();
  // Without a connection the grid stays empty, though the cheque date has already been set.
  if (login_.FinanceConnected == 0) return;
  for (const std::string& text : Lines) {
    std::vector<std::string> cells = text::SplitAt(text, '\t');
    // A short line is filled up with empty cells and a long one cut, so the eight indexes below
    // always exist. The type and subject ids start at 0, meaning not chosen yet.
    cells.resize(8);
    grid_.push_back(
        {cells[0], cells[1], cells[2], cells[3], cells[4], cells[5], cells[6], cells[7], 0, 0});
  }
}

void TurnChuNaModel::SetBillType(int line, int index) {
  if (!ValidLine(line) || index < 0 || index >= static_cast<int>(billTypes_.size())) return;
  // Name and id must change together: the editor shows the name, while the posting sends the id.
  grid_[line].billType = billTypes_[index].name;
  grid_[line].billTypeId = billTypes_[index].id;
}

void TurnChuNaModel::SetText(int line, int column, const std::string& text) {
  if (!ValidLine(line)) return;
  const std::string trimmed(text::Trim(text));
  if (column == kSummaryColumn) grid_[line].summary = trimmed;
  if (column == kPartyColumn) grid_[line].party = trimmed;
}

bool TurnChuNaModel::HasEditor(int column) {
  return column == kBillTypeColumn || column == kSummaryColumn || column == kPartyColumn ||
         column == kSubjectColumn || column == kDirectionColumn;
}

CellEditor TurnChuNaModel::EditorAt(int gridRow, int column) const {
  const int line = gridRow - 1;
  if (!ValidLine(line)) return {};
  const CashierGridLine& current = grid_[line];
  switch (column) {
    case kBillTypeColumn:
      return CellEditor::Choice(gridRow, column, ItemsOf(billTypes_), current.billType);
    case kSummaryColumn:
      return CellEditor::Edit(gridRow, column, current.summary, kTextLimit);
    case kPartyColumn:
      return CellEditor::Edit(gridRow, column, current.party, kTextLimit);
    case kSubjectColumn: {
      // The cell holds the subject's path, but the operator types its code, so the editor starts
      // from the code looked up by id.
      CellEditor code = CellEditor::Edit(gridRow, column, SubjectCodeOf(line), kTextLimit);
      code.button = true;
      return code;
    }
    case kDirectionColumn:
      return CellEditor::Choice(gridRow, column, DirectionItems(), current.direction);
    default:
      return {};
  }
}

bool TurnChuNaModel::SetSubjectCode(int line, const std::string& code) {
  if (!ValidLine(line)) return true;
  const SubjectCodeLookup found = subjects_.LookUpCode(std::string(text::Trim(code)));
  // Id 0 means the code was not accepted: the operator is told why, the line keeps its former
  // subject, and false lets the caller hold the editor open.
  if (found.id == 0) {
    Refuse(found.refusal);
    return false;
  }
  SetSubject(line, found.id);
  return true;
}

void TurnChuNaModel::SetSubject(int line, int32_t subjectId) {
  if (!ValidLine(line)) return;
  grid_[line].subjectId = subjectId;
  grid_[line].subject = subjects_.PathById(subjectId);
}

void TurnChuNaModel::SetDirection(int line, const std::string& direction) {
  if (ValidLine(line)) grid_[line].direction = direction;
}

std::string TurnChuNaModel::SubjectCodeOf(int line) const {
  return ValidLine(line) ? subjects_.CodeById(grid_[line].subjectId) : std::string();
}

// One record per line, fields parted by commas and the record ended by a tab. Type 3, number A1,
// summary rent, party Li, subject 12, debit and amount 1,200.00 give
// 3,'A1','rent','Li',12,1,1200.00, then the quoted date, a comma and the tab. The amount goes
// unquoted, so its thousands commas must come out or they would read as field breaks.
std::string TurnChuNaModel::CashierLinesText() const {
  const std::string date = "'" + DayText(ChequeDate) + "',";
  std::string text;
  for (const CashierGridLine& line : grid_) {
    text += std::to_string(line.billTypeId) + ",";
    text += Quoted(line.billNumber) + "," + Quoted(line.summary) + "," + Quoted(line.party) + ",";
    text += std::to_string(line.subjectId) + ",";
    // Whatever is not 借 is sent as -1, an empty direction too, which is why Post runs CheckLines
    // first.
    text += line.direction == kDebit ? "1," : "-1,";
    text += MyClass().RemoveCommas(line.amount) + ",";
    text += date + "\t";
  }
  return text;
}

bool TurnChuNaModel::CheckLines() {
  // Reset on every check, so -1 afterwards means there is no cell to go to. The check stops at the
  // first gap; FocusLine is then a line index from 0, FocusColumn a grid column.
  FocusLine = FocusColumn = -1;
  if (grid_.empty()) {
    Prompt("没有结转数据!", MessageIcon::Warning);
    return false;
  }
  for (size_t i = 0; i < grid_.size(); ++i) {
    const CashierGridLine& line = grid_[i];
    const char* refusal = nullptr;
    if (line.subject.empty()) {
      refusal = "科目不能为空!";
      FocusColumn = 5;
    } else if (line.direction.empty()) {
      refusal = "借贷方向不能为空!";
      FocusColumn = 6;
    } else if (line.amount.empty()) {
      refusal = "金额不能为空";
      FocusColumn = 7;
    }
    if (!refusal) continue;
    FocusLine = static_cast<int>(i);
    Prompt(refusal, MessageIcon::Warning);
    return false;
  }
  return true;
}

void TurnChuNaModel::Undo(int32_t record, const std::vector<int32_t>& lines) {
  DispatchDriver records;
  // Either way the operator is told below whether the record was taken back.
  const bool withdrawn = records.CreateDispatch("Tillhouse.ConRecord") &&
                         records.Ask("WithdrawLines", {Variant::Int(1), Variant::Int(record),
                                                       Variant::IntList(lines)}) == Variant::Int(1);
  if (withdrawn) {
    Prompt("转出纳失败!出纳记录已撤回,单据没有标记!", MessageIcon::Warning);
    return;
  }
  char text[160];
  std::snprintf(text, sizeof text, "转出纳失败!出纳记录(%d)未能撤回,请在财务系统中删除!", record);
  Prompt(text, MessageIcon::Error);
}

// Up to the point where a record number comes back, a failure just returns false; after it, each
// failure goes through Undo. `insert` chooses between the two service calls, and only
// InsertRecordLines is also given the number of lines.
bool TurnChuNaModel::Post(bool insert) {
  if (!CheckLines()) return false;
  const std::string date = DayText(ChequeDate);
  const std::string text = CashierLinesText();
  const int lines = static_cast<int>(grid_.size());
  int32_t record = 0;
  // The numbers of the lines this posting added: a failure takes back these alone.
  std::vector<int32_t> posted;
  {
    DispatchDriver records;
    if (!records.CreateDispatch("Tillhouse.ConRecord")) {
      Prompt(kCreateFailed, MessageIcon::Error);
      return false;
    }
    // A call that did not complete is told below as any other failure to post.
    const std::optional<Variant> answer =
        insert ? records.Ask("InsertRecordLines",
                             {Variant::Int(1), Variant::Text(text), Variant::Text(date),
                              Variant::Int(lines), Variant::Text(date)})
               : records.Ask("NewRecordLines",
                             {Variant::Int(1), Variant::Text(text), Variant::Text(date)});
    // A refusal the cashier service explains is shown in its words.
    if (answer && answer->isString()) {
      Prompt(answer->str().empty() ? "转出纳失败!" : answer->str(), MessageIcon::Warning);
      return false;
    }
    if (!answer || !answer->isIntList() || answer->intList().size() < 2) {
      Prompt("转出纳失败!", MessageIcon::Warning);
      return false;
    }
    record = answer->intList().front();
    posted.assign(answer->intList().begin() + 1, answer->intList().end());
  }
  const ServerAsk<ITurnVoucher> voucher("Billcore.TurnVoucher",
                                        CreationFailure::Text(kCreateFailed));
  // The stamp -1 would take a hand-off back instead of marking the bill.
  if (!voucher || record < kFirstStampableRecord) {
    Undo(record, posted);
    return false;
  }
  // The record number is stored negated, 57 as -57. Any answer but 1 counts as not stamped, and
  // the posted lines are taken back.
  const std::optional<Variant> stamped =
      voucher([&](ITurnVoucher& v) { return v.UpdateVoucherID(BillTableId, BillId, -record, ""); });
  if (!stamped || *stamped != Variant::Int(1)) {
    Undo(record, posted);
    return false;
  }
  Prompt("转出纳成功!", MessageIcon::Information);
  // Called only once both the posting and the stamp have succeeded; it may be unset.
  if (BillCarried) BillCarried();
  session_.WriteOperationLog("执行 " + BillNumberText(BillId) + " 号" + BillName + "转出纳操作");
  return true;
}

}  // namespace koval::client
