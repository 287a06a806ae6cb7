/*
 * Edits the voucher template of one bill type and turns bills of that type into a single voucher
 * of the finance program. Choosing a bill type sets BillTableId and reads its template into
 * lines_; the setters change those lines on screen, and saving sends them back as tab-separated
 * rows. storedLines_ and storedVoucherType_ hold the template as last read or saved, which is how
 * unsaved changes are noticed. A hand-off runs in a fixed order: compare the screen with the
 * server's template, fix the list of bills, sum them, send the voucher, stamp the bills. Once the
 * voucher exists, each later failure goes through Undo.
 */
#include "client/finance/TurnVoucherSetModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "client/shell/CGetSubject.h"
#include "client/shell/DispatchDriver.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/SentNumber.h"
#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "common/TabRowText.h"
#include "platform/text/Trim.h"
#include "server/billcore/ICreateTable.h"
#include "server/period/ITurnVoucher.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

constexpr const char* kCreateFailed = "创建中间层组件失败";
// What the summary's edit takes.
constexpr int kSummaryLimit = 200;
// Every line the window adds is of this kind.
constexpr int16_t kLineKind = 6;
// The maker list is never filled: its choice is none.
constexpr int32_t kNoMaker = -1;
// Below this a side of the voucher sums to nothing.
constexpr double kNothing = 0.01;

std::string Trimmed(const std::string& text) {
  return std::string(text::Trim(text));
}

}  // namespace

void TurnVoucherSetModel::OnInitDialog() {
  // The probe goes first because LoadBillTypes ends by reading a template, and ReadTemplate can
  // select its voucher type only from a voucherTypes_ list that is already filled.
  login_.ProbeConnection();
  LoadBillTypes();
}

void TurnVoucherSetModel::SetLoginState(int state) {
  WorkingEnabled = state == 1;
  // Opened for one bill, the window keeps the bill type list disabled even when connected, so the
  // type stays that of the bill.
  BillTypeEnabled = state == 1 && OneBillMode == 0;
  LoginEnabled = state != 1;
}

void TurnVoucherSetModel::OnConnectedBeforeMessage() {
  // The order matters: ReadTemplate matches the stored voucher type id against voucherTypes_, so
  // reading the template first would find no match in an empty list.
  LoadVoucherTypes();
  if (OneBillMode == 1) LoadTemplate();
}

void TurnVoucherSetModel::OnConnectedAfterMessage() {
  WorkingEnabled = true;
  BillTypeEnabled = OneBillMode != 1;
}

void TurnVoucherSetModel::LoadBillTypes() {
  // List and choice are emptied before the server is asked, so a failed answer leaves no position
  // pointing into an old list.
  billTypes_.clear();
  selectedBillType_ = -1;
  const std::optional<Variant> answer = AskServer<ICreateTable>(
      "Billcore.CreateTable", [&](ICreateTable& c) { return c.TableNameByType("4,11"); },
      CreationFailure::Text(kCreateFailed));
  if (!answer) return;
  const std::optional<PackedGrid> grid = PackedGrid::FromVariant(*answer);
  if (!grid) return;
  for (int r = 0; r < grid->Rows(); ++r)
    billTypes_.push_back({grid->IntCell(r, 0), grid->CellString(r, 1)});
  if (billTypes_.empty()) return;
  selectedBillType_ = 0;
  // LoadTemplate asks for the template of BillTableId, so the id has to be set before the call.
  BillTableId = billTypes_[0].id;
  LoadTemplate();
}

void TurnVoucherSetModel::LoadVoucherTypes() {
  // selectedVoucherType_ is a position in this list, so it is dropped together with the entries.
  // The rows give the id in column 0 and the name in column 2, where the bill types have their
  // name in column 1.
  voucherTypes_.clear();
  selectedVoucherType_ = -1;
  DispatchDriver types;
  if (!types.CreateDispatch("Ledgerpost.VoucherType")) {
    Prompt(kCreateFailed, MessageIcon::Error);
    return;
  }
  const std::optional<Variant> answer = types.Ask("FillVoucherType", {Variant::Int(1)});
  if (!answer) return;
  const std::optional<PackedGrid> grid = PackedGrid::FromVariant(*answer);
  if (!grid) return;
  for (int r = 0; r < grid->Rows(); ++r)
    voucherTypes_.push_back({grid->IntCell(r, 0), grid->CellString(r, 2)});
}

void TurnVoucherSetModel::LoadTemplate() {
  // Whatever the read leaves becomes the baseline. After a failed read that is an empty template,
  // so Unsaved starts out false and leaving the window asks nothing.
  ReadTemplate();
  MarkStored();
}

void TurnVoucherSetModel::MarkStored() {
  storedLines_ = lines_;
  storedVoucherType_ = selectedVoucherType_;
}

bool TurnVoucherSetModel::Unsaved() const {
  // A voucher type chosen for no line at all is nothing the save would keep.
  return lines_ != storedLines_ || (!lines_.empty() && selectedVoucherType_ != storedVoucherType_);
}

bool TurnVoucherSetModel::SettleBeforeLeaving() {
  if (!Unsaved()) return true;
  switch (Prompt("转凭证设置已改变,是否保存?", MessageIcon::Question,
                 ui::MessageButtons::YesNoCancel)) {
    case ui::MessageResult::Yes:
      // A refused or failed save returns false here, which keeps the window open with the
      // operator's lines still in it.
      return OnSaveSettings();
    case ui::MessageResult::No:
      return true;
    default:
      return false;
  }
}

void TurnVoucherSetModel::ReadTemplate() {
  // Cleared first, so the lines of the previous bill type never remain under the new one when the
  // read fails.
  lines_.clear();
  const std::optional<Variant> answer = AskServer<ITurnVoucher>(
      "Billcore.TurnVoucher", [&](ITurnVoucher& t) { return t.FillGrid(BillTableId); },
      CreationFailure::Text(kCreateFailed));
  if (!answer) return;
  const std::optional<PackedGrid> grid = PackedGrid::FromVariant(*answer);
  if (!grid) return;
  for (int r = 0; r < grid->Rows(); ++r) {
    TemplateLine line;
    line.number = grid->CellString(r, 1);
    line.summary = grid->CellString(r, 4);
    line.subjectId = grid->IntCell(r, 5);
    line.subjectCode = grid->CellString(r, 6);
    line.subjectName = grid->CellString(r, 7);
    line.debitId = grid->IntCell(r, 8);
    line.debitName = grid->CellString(r, 9);
    line.creditId = grid->IntCell(r, 10);
    line.creditName = grid->CellString(r, 11);
    lines_.push_back(std::move(line));
  }
  // Row 0 is read below for the voucher type, so an empty template has to stop here; the current
  // choice then stays as it was.
  if (grid->Rows() == 0) return;
  // One voucher type applies to the whole template, since saving sends a single id for all lines;
  // the first row is therefore enough. An id not in the list leaves the choice unchanged.
  const int32_t voucherType = grid->IntCell(0, 2);
  for (size_t i = 0; i < voucherTypes_.size(); ++i)
    if (voucherTypes_[i].id == voucherType) selectedVoucherType_ = static_cast<int>(i);
}

void TurnVoucherSetModel::ChooseBillType(int index) {
  // Any position outside the list becomes -1, the value the other methods test before indexing
  // billTypes_.
  selectedBillType_ = index >= 0 && index < static_cast<int>(billTypes_.size()) ? index : -1;
  OnBillTypeChange();
}

void TurnVoucherSetModel::OnBillTypeChange() {
  BillTableId = selectedBillType_ >= 0 ? billTypes_[selectedBillType_].id : -1;
  // ReadTemplate sets the voucher type only when it finds one. Without this reset, a bill type
  // with no template would keep the voucher type of the one shown before.
  selectedVoucherType_ = -1;
  LoadTemplate();
}

void TurnVoucherSetModel::SelectBillType(int32_t tableId) {
  // Only the list choice moves here. BillTableId and the lines still belong to the previous type
  // until OnBillTypeChange is called.
  if (tableId < 0) {
    if (!billTypes_.empty()) selectedBillType_ = 0;
    return;
  }
  for (size_t i = 0; i < billTypes_.size(); ++i)
    if (billTypes_[i].id == tableId) {
      selectedBillType_ = static_cast<int>(i);
      return;
    }
}

void TurnVoucherSetModel::EnableBillType(int32_t flag) {
  BillTypeEnabled = flag == 0 && login_.FinanceConnected == 1;
}

void TurnVoucherSetModel::ChooseVoucherType(int index) {
  selectedVoucherType_ = index >= 0 && index < static_cast<int>(voucherTypes_.size()) ? index : -1;
}

int TurnVoucherSetModel::OnAddLine() {
  TemplateLine line;
  // Numbers count from 1 while the returned position counts from 0: with three lines present, the
  // new one is numbered "4" and 3 is returned.
  line.number = std::to_string(lines_.size() + 1);
  lines_.push_back(std::move(line));
  return static_cast<int>(lines_.size()) - 1;
}

void TurnVoucherSetModel::OnDeleteLine(int line) {
  if (line < 0 || line >= static_cast<int>(lines_.size())) return;
  lines_.erase(lines_.begin() + line);
  // After the erase, position line holds the former next line, so the loop starts there. Deleting
  // position 1 of 1, 2, 3, 4 leaves 1, 3, 4, and the last two become 2 and 3. Each number is
  // lowered by one, not counted anew.
  for (size_t i = static_cast<size_t>(line); i < lines_.size(); ++i)
    lines_[i].number = std::to_string(text::LeadingInt(lines_[i].number) - 1);
}

void TurnVoucherSetModel::SetSummary(int line, const std::string& text) {
  if (line < 0 || line >= static_cast<int>(lines_.size())) return;
  lines_[line].summary = Trimmed(text);
}

bool TurnVoucherSetModel::HasEditor(int column) {
  return column == kSummaryColumn || column == kSubjectColumn || column == kDebitColumn ||
         column == kCreditColumn;
}

CellEditor TurnVoucherSetModel::EditorAt(int gridRow, int column) const {
  // Grid row 0 is the heading; it gives line -1 and so gets no editor.
  const int line = gridRow - 1;
  if (line < 0 || line >= static_cast<int>(lines_.size())) return {};
  const TemplateLine& current = lines_[line];
  switch (column) {
    case kSummaryColumn:
      return CellEditor::Edit(gridRow, column, current.summary, kSummaryLimit);
    case kSubjectColumn: {
      CellEditor code = CellEditor::Edit(gridRow, column, current.subjectCode, kSummaryLimit);
      code.button = true;
      return code;
    }
    case kDebitColumn:
    case kCreditColumn:
      return CellEditor::Choice(gridRow, column, ItemsOf(AmountFields()),
                                column == kDebitColumn ? current.debitName : current.creditName);
    default:
      return {};
  }
}

std::vector<ListItem> TurnVoucherSetModel::AmountFields() const {
  // The amount fields belong to the bill's detail table, whose id is taken as the one after the
  // bill's own: for BillTableId 20, table 21 is asked.
  const std::optional<Variant> answer = AskServer<ICreateTable>(
      "Billcore.CreateTable", [&](ICreateTable& c) { return c.tableFiledName(BillTableId + 1); },
      CreationFailure::Text(kCreateFailed, MessageIcon::Warning));
  if (!answer) return {};
  const std::optional<PackedGrid> grid = PackedGrid::FromVariant(*answer);
  if (!grid) return {};
  // The blank entry with id 0 lets the operator clear a side again, because 0 in debitId or
  // creditId means no column.
  std::vector<ListItem> fields{{0, ""}};
  for (int r = 0; r < grid->Rows(); ++r)
    fields.push_back({grid->IntCell(r, 0), grid->CellString(r, 1)});
  return fields;
}

void TurnVoucherSetModel::SetAmountColumn(int line, bool debit, const ListItem& field) {
  if (line < 0 || line >= static_cast<int>(lines_.size())) return;
  // Name and id have to change together: the save checks the names for emptiness but sends the
  // ids.
  TemplateLine& changed = lines_[line];
  (debit ? changed.debitName : changed.creditName) = field.name;
  (debit ? changed.debitId : changed.creditId) = field.id;
}

void TurnVoucherSetModel::SetSubject(int line, int32_t id, const std::string& code,
                                     const std::string& path) {
  if (line < 0 || line >= static_cast<int>(lines_.size())) return;
  lines_[line].subjectId = id;
  lines_[line].subjectCode = code;
  lines_[line].subjectName = path;
}

bool TurnVoucherSetModel::SetSubjectCode(int line, const std::string& code) {
  // True means the editor may close. A line that is gone has nothing to correct, so it does not
  // hold the operator back.
  if (line < 0 || line >= static_cast<int>(lines_.size())) return true;
  const std::string typed = Trimmed(code);
  // An unchanged code returns before the chart of subjects is loaded, so merely leaving the cell
  // costs no lookup.
  if (typed == lines_[line].subjectCode) return true;
  if (typed.empty()) {
    SetSubject(line, 0, "", "");
    return true;
  }
  CGetSubject chart;
  chart.LoadSubjects(CGetSubject::Kind::All);
  const SubjectCodeLookup found = chart.LookUpCode(typed);
  // Id 0 marks a code that names no usable subject. The line is left untouched, so it keeps its
  // former subject while the operator corrects the entry.
  if (found.id == 0) {
    Refuse(found.refusal);
    return false;
  }
  // The path as the chooser gives it: the names from the top level down, joined by "/".
  std::string path = chart.PathById(found.id);
  std::replace(path.begin(), path.end(), '\\', '/');
  SetSubject(line, found.id, typed, path);
  return true;
}

bool TurnVoucherSetModel::OnSaveSettings() {
  // Cleared on each attempt, so a cell refused last time is not made current again after a refusal
  // that concerns no cell.
  FocusLine = FocusColumn = -1;
  if (selectedBillType_ < 0) {
    Prompt("请选择单据类型!", MessageIcon::Warning);
    return false;
  }
  if (selectedVoucherType_ < 0) {
    Prompt("请选择凭证类别!", MessageIcon::Warning);
    return false;
  }
  if (lines_.empty()) {
    Prompt("请设置转账数据!", MessageIcon::Warning);
    return false;
  }
  // Stops at the first incomplete line, testing summary, subject and amount in that order. One
  // amount side is enough: a line with only a debit column passes.
  for (size_t i = 0; i < lines_.size(); ++i) {
    const TemplateLine& line = lines_[i];
    const char* refusal = nullptr;
    if (Trimmed(line.summary).empty()) {
      refusal = "摘要不能为空";
      FocusColumn = kSummaryColumn;
    } else if (Trimmed(line.subjectCode).empty()) {
      refusal = "科目不能为空";
      FocusColumn = kSubjectColumn;
    } else if (Trimmed(line.debitName).empty() && Trimmed(line.creditName).empty()) {
      refusal = "金额不能为空";
      FocusColumn = kDebitColumn;
    }
    if (!refusal) continue;
    FocusLine = static_cast<int>(i);
    // The line is named: an empty one added by Enter may lie far from the one being looked at.
    Prompt("第" + std::to_string(i + 1) + "行" + refusal, MessageIcon::Warning);
    return false;
  }
  const ListItem& voucherType = voucherTypes_[selectedVoucherType_];
  TabRowWriter rows;
  for (const TemplateLine& line : lines_)
    rows.Cell(FieldText(line.number))
        .Cell(FieldText(line.summary))
        .Cell(FieldText(line.subjectCode))
        .Cell(FieldText(line.subjectName))
        .Cell(line.subjectId)
        .Cell(line.debitId)
        .Cell(line.creditId)
        .Cell(FieldText(voucherType.name))
        .Cell("")
        .EndRow();
  const ServerAsk<ITurnVoucher> voucher("Billcore.TurnVoucher",
                                        CreationFailure::Text(kCreateFailed));
  if (!voucher) return false;
  if (!voucher([&](ITurnVoucher& v) {
        v.SaveData(BillTableId, voucherType.id, kNoMaker, rows.text());
      })) {
    // MarkStored is not reached on this path, so the template still counts as unsaved and closing
    // the window asks again.
    Prompt("保存失败!", MessageIcon::Warning);
    return false;
  }
  MarkStored();
  Prompt("保存成功!", MessageIcon::Information);
  return true;
}

std::string TurnVoucherSetModel::BillTypeName() const {
  return selectedBillType_ >= 0 ? billTypes_[selectedBillType_].name : std::string();
}

// The sums follow the stored template line by line while the voucher takes its summaries and
// subjects from the screen: a line changed since the template was saved would put its amount
// under another subject or sum another column.
bool TurnVoucherSetModel::TemplateUnchanged(int32_t tableId) {
  const std::optional<Variant> answer = AskServer<ITurnVoucher>(
      "Billcore.TurnVoucher", [&](ITurnVoucher& t) { return t.FillGrid(tableId); },
      CreationFailure::Text(kCreateFailed));
  if (!answer) return false;
  const std::optional<PackedGrid> stored = PackedGrid::FromVariant(*answer);
  if (!stored) return false;
  // The row count is compared first and same is part of the loop condition, so lines_[r] is never
  // read past its end and the loop ends at the first difference.
  bool same = stored->Rows() == static_cast<int>(lines_.size());
  for (int r = 0; same && r < stored->Rows(); ++r) {
    const TemplateLine& line = lines_[r];
    // The screen's text goes through FieldText because the save sent it that way; comparing the
    // raw text could report a change where there is none. The voucher type is not compared, as the
    // hand-off uses the one chosen on screen.
    same = stored->CellString(r, 4) == FieldText(line.summary) &&
           stored->IntCell(r, 5) == line.subjectId &&
           stored->CellString(r, 6) == FieldText(line.subjectCode) &&
           stored->IntCell(r, 8) == line.debitId && stored->IntCell(r, 10) == line.creditId;
  }
  if (!same) Prompt("转凭证设置已改变,请先保存设置!", MessageIcon::Warning);
  return same;
}

std::optional<std::vector<int32_t>> TurnVoucherSetModel::BillsToVoucher(int32_t tableId) {
  ServerAsk<ITurnVoucher> voucher("Billcore.TurnVoucher", CreationFailure::Text(kCreateFailed));
  if (!voucher) return std::nullopt;
  // In one-bill mode the bill's own id is sent, otherwise 0. An empty list is a valid answer,
  // distinct from nullopt, and HandOff reports it as nothing left to turn.
  const std::optional<Variant> answer = voucher(
      [&](ITurnVoucher& t) { return t.VoucherBills(tableId, OneBillMode == 1 ? BillId : 0); });
  if (!answer || !answer->isIntList()) return std::nullopt;
  return answer->intList();
}

// The sums of the stored template's lines over exactly these bills, one voucher line each.
bool TurnVoucherSetModel::SumBills(int32_t tableId, const std::vector<int32_t>& bills,
                                   double& debit, double& credit) {
  const std::optional<Variant> answer = AskServer<ITurnVoucher>(
      "Billcore.TurnVoucher",
      [&](ITurnVoucher& t) { return t.SumBills(tableId, Variant::IntList(bills)); },
      CreationFailure::Text(kCreateFailed));
  if (!answer) return false;
  const std::optional<PackedGrid> sums = PackedGrid::FromVariant(*answer);
  // Sums and template lines are paired by position, so a differing count would put amounts under
  // the wrong subjects.
  if (!sums || sums->Rows() != static_cast<int>(lines_.size())) return false;
  // Every line is read before any is stored: a sum that is no number stores none.
  std::vector<std::pair<double, double>> read;
  for (int r = 0; r < sums->Rows(); ++r) {
    const std::optional<double> lineDebit = SentNumber(sums->CellString(r, 0));
    const std::optional<double> lineCredit =
        lineDebit ? SentNumber(sums->CellString(r, 1)) : std::nullopt;
    if (!lineCredit) return false;
    read.emplace_back(*lineDebit, *lineCredit);
  }
  const std::string date = session_.LoginTime();
  for (int r = 0; r < sums->Rows(); ++r) {
    const auto [lineDebit, lineCredit] = read[r];
    // The totals only tell HandOff whether there is anything to post. Lines summing to (100, 0)
    // and (0, 100) add two voucher lines and bring both totals to 100.
    debit += lineDebit;
    credit += lineCredit;
    const TemplateLine& line = lines_[r];
    store_.Add(date, line.summary, line.subjectId, lineDebit, lineCredit, kLineKind, 0,
               line.subjectCode);
  }
  return true;
}

void TurnVoucherSetModel::Undo(int32_t voucherId) {
  if (store_.Withdraw(voucherId)) {
    Prompt("转凭证失败!凭证已从财务系统撤回,单据没有标记!", MessageIcon::Warning);
    return;
  }
  // The voucher still exists in the finance program, so its id is named for the operator to find
  // and delete it by hand.
  char text[160];
  std::snprintf(text, sizeof text, "转凭证失败!财务系统中的凭证(%d)未能撤回,请在财务系统中删除!",
                voucherId);
  Prompt(text, MessageIcon::Error);
}

bool TurnVoucherSetModel::HandOff(bool insert) {
  if (selectedBillType_ < 0) {
    Prompt("请选择单据类型!", MessageIcon::Warning);
    return false;
  }
  if (lines_.empty()) {
    Prompt("请设置转账数据!", MessageIcon::Warning);
    return false;
  }
  if (selectedVoucherType_ < 0) {
    Prompt("请选择凭证类别!", MessageIcon::Warning);
    return false;
  }
  const int32_t voucherType = voucherTypes_[selectedVoucherType_].id;
  const int32_t tableId = billTypes_[selectedBillType_].id;
  // Emptied before SumBills adds to it; lines left from an earlier attempt would otherwise go into
  // this voucher too.
  store_.Clear();
  if (!TemplateUnchanged(tableId)) return false;
  // The bills are fixed before they are summed, and exactly these are stamped.
  const std::optional<std::vector<int32_t>> bills = BillsToVoucher(tableId);
  if (!bills) return false;
  double debit = 0, credit = 0;
  // With no bills the summing is skipped and both totals stay 0, so the next check gives the
  // message.
  if (!bills->empty() && !SumBills(tableId, *bills, debit, credit)) return false;
  // Both sides must be near zero to stop. Totals of 0.004 and 0 stop here, while 50 and 0 go on,
  // as do negative totals such as -50.
  if (std::fabs(debit) < kNothing && std::fabs(credit) < kNothing) {
    Prompt("当前日期以前的所有该类型已审核单据都已经结转完毕!", MessageIcon::Warning);
    return false;
  }
  const int32_t voucherId =
      insert ? store_.SendInsertVoucher(voucherType) : store_.SendNewVoucher(voucherType);
  // No voucher was made, so there is nothing to take back. From here on, every failing return has
  // to call Undo first, or a second hand-off could post the same bills again.
  if (voucherId == -1) return false;

  std::string information;
  {
    DispatchDriver check;
    if (!check.CreateDispatch("Ledgerpost.CheckVoucher")) {
      Prompt(kCreateFailed, MessageIcon::Error);
      Undo(voucherId);
      return false;
    }
    // Taking the voucher back tells the operator how the hand-off ended.
    const std::optional<Variant> answer =
        check.Ask("VoucherInfo", {Variant::Int(1), Variant::Int(voucherId)});
    if (!answer || !answer->isString()) {
      Undo(voucherId);
      return false;
    }
    information = answer->str();
  }
  const ServerAsk<ITurnVoucher> voucher("Billcore.TurnVoucher",
                                        CreationFailure::Text(kCreateFailed));
  if (!voucher) {
    Undo(voucherId);
    return false;
  }
  const std::optional<Variant> stamped = voucher([&](ITurnVoucher& v) {
    return v.StampBills(tableId, Variant::IntList(*bills), voucherId, information);
  });
  // Only an answer of exactly 1 counts as stamped; no answer or any other value takes the voucher
  // back.
  if (!stamped || *stamped != Variant::Int(1)) {
    Undo(voucherId);
    return false;
  }
  Prompt("转凭证成功!", MessageIcon::Information);
  // The bill window is told only after the stamp has succeeded, so it never shows a voucher that
  // was withdrawn. A hand-off over many bills has no single bill to report, and its log entry
  // names just the type.
  if (OneBillMode == 1) {
    if (BillVouchered) BillVouchered(voucherId, information);
    session_.WriteOperationLog("执行 " + BillNumberText(BillId) + " 号" + BillTypeName() +
                               "转凭证操作");
  } else {
    session_.WriteOperationLog("执行" + BillTypeName() + "批量转凭证操作");
  }
  return true;
}

}  // namespace koval::client
