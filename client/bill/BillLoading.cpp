#include "client/bill/BillLoading.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "client/bill/BillWindowModel.h"
#include "client/bill/OrderQuantities.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ShownTexts.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/bills/IBillTable.h"

namespace koval::client {
namespace {

// What the storage service answers for one bill.
struct StoredBill {
  std::optional<PackedGrid> body;
  std::optional<PackedGrid> head;
  int32_t dailyNumber = 0;
  int32_t printed = 0;
  std::optional<PackedGrid> links;
};

}  // namespace

BillLoading::BillLoading(BillWindowModel& window, BillSession& session)
    : window_(window), session_(session) {}

bool BillLoading::Load(int32_t billid) {
  BillSourceLinks& links = window_.Transfers().links;
  auto bills = window_.Server().Open<IBillTable>(kBillTable);
  if (!bills) return false;
  // Every answer first: a failed call leaves the bill on screen as it was. The change version
  // before the bill: a save stored in between makes the window's own save refused, never lost.
  StoredBill stored;
  auto stamp = window_.Server().AskInt(
      bills, [&](IBillTable& b) { return b.BillStamp(window_.m_nTableID, billid); });
  if (!stamp) return false;
  auto body = window_.Server().Ask(
      bills, [&](IBillTable& b) { return b.FillBillGrid(window_.m_nTableID, billid); });
  if (!body) return false;
  stored.body = PackedGrid::FromVariant(*body);
  if (stored.body && stored.body->Rows() > 0) {
    auto head = window_.Server().Ask(
        bills, [&](IBillTable& b) { return b.FillBill(window_.m_nTableID, billid); });
    if (!head) return false;
    stored.head = PackedGrid::FromVariant(*head);
    const int32_t shown =
        stored.head && stored.head->Rows() > 0 ? text::LeadingInt(stored.head->Cell(0, 1)) : 0;
    auto daily = window_.Server().AskInt(
        bills, [&](IBillTable& b) { return b.CurBilllDateID(window_.m_nTableID, shown); });
    auto printed =
        daily ? window_.Server().AskInt(
                    bills,
                    [&](IBillTable& b) { return b.SetCheckUNAID(window_.m_nTableID, shown, 1); })
              : std::nullopt;
    if (!daily || !printed) return false;
    stored.dailyNumber = *daily;
    stored.printed = *printed;
    if (session_.ModuleOrderFlag() == 1) {
      auto links = window_.Server().Ask(
          bills, [&](IBillTable& b) { return b.FillSelectNumber(window_.m_nTableID, shown); });
      if (!links) return false;
      stored.links = PackedGrid::FromVariant(*links);
    }
  }
  bills = {};

  window_.LoadFormulas();
  window_.ResetSourceState();
  window_.m_bNewBill = 0;
  window_.m_nChangeStamp = *stamp;
  window_.Discounts().rate = 100;
  window_.m_controls.number = std::to_string(billid);
  window_.HideMarks();
  window_.HideCellEditors();
  window_.Sheet().SetRows(window_.FirstDataRow());
  window_.ClearBillData();
  window_.Transfers().imported = 0;
  if (!stored.body) return true;
  if (stored.body->Rows() <= 0) {
    if (window_.m_controls.number == "1") window_.m_controls.number.clear();
    return true;
  }
  window_.EnableEditing();

  const PackedGrid& rows = *stored.body;
  const int cols = window_.Sheet().Cols();
  const int numberOffset = session_.TwoHeaderRows() ? 1 : 0;
  for (int r = 0; r < rows.Rows(); ++r) {
    // Cell by cell: no stored text can shift the columns.
    std::vector<std::string> cells{" ", std::to_string(window_.Sheet().Rows() - numberOffset)};
    for (int c = 2; c < cols; ++c) cells.push_back(rows.CellString(r, c));
    window_.Sheet().AppendRow(std::move(cells));
    for (int extra = cols, slot = 1; extra < rows.Columns(); ++extra, ++slot)
      window_.SetLookupId(0, slot + 1, text::LeadingInt(rows.Cell(r, extra)), 0);
  }
  window_.Sheet().AppendRow({});
  window_.SetTotalCaption(window_.Sheet().Rows() - 1);
  window_.RefreshTotalsAndAmounts();
  window_.Head().ForgetIds();

  if (stored.head && stored.head->Rows() > 0) {
    auto cell = [&](int c) { return stored.head->CellString(0, c); };
    window_.m_controls.number = BillNumberText(text::LeadingInt(cell(1)));
    if (const std::string date = cell(3); !date.empty()) {
      const QDate loaded = DateOfText(date);
      if (loaded.isValid()) window_.m_dtBillDate = loaded;
      // A month whose state is not known is treated as settled.
      const std::optional<bool> settled = window_.MonthSettled(window_.m_dtBillDate);
      if (settled.value_or(true)) window_.DisableEditing();
    }
    window_.m_controls.recorder = cell(4);
    if (cell(4) != session_.UserName()) window_.DisableEditing();
    window_.Audit().audited = text::LeadingInt(cell(5));
    if (window_.Audit().audited != 0) {
      window_.DisableEditing();
      window_.m_marks.audited = true;
    }
    window_.m_controls.auditor = cell(6);
    const std::string source = cell(7);
    if (source.find(',') == std::string::npos) {
      links.bill = text::LeadingInt(source);
    } else {
      links.several = links.savedSeveral = 1;
      links.bills = links.savedBills = source;
      links.bill = text::LeadingInt(source.substr(0, source.find(',')));
    }
    if (links.bill >= 1)
      window_.m_marks.source = SourceNote(window_.m_strBillName, links.several != 0, links.bill);
    window_.OrderLinks().orderState = text::LeadingInt(cell(8));
    if (window_.OrderLinks().orderState >= 1) window_.DisableEditing();
    window_.m_marks.stopped = window_.OrderLinks().orderState == 3;
    window_.FinanceHandOff().voucher = text::LeadingInt(cell(9));
    window_.m_marks.carried = std::abs(window_.FinanceHandOff().voucher) >= 1;
    // The ids follow the eight text places; an answer that carries only the bill type's own
    // head fields has them right after its texts.
    const int heads = static_cast<int>(window_.Head().Fields().size());
    const int idsFrom =
        stored.head->Columns() >= 10 + kHeadSlots + heads ? 10 + kHeadSlots : 10 + heads;
    for (int k = 0; k < kHeadSlots; ++k) {
      const std::string text = k < heads ? cell(10 + k) : std::string();
      const int32_t id = k < heads ? text::LeadingInt(cell(idsFrom + k)) : 0;
      window_.ShowHeadField(k, text, id);
    }
  }
  if (window_.m_controls.number == "1") window_.m_controls.number.clear();

  if (stored.dailyNumber == 0) {
    window_.m_marks.status.clear();
    window_.EnableDatePicker();
  } else {
    window_.DisableDatePicker();
  }
  if (stored.printed == 1) window_.m_marks.printed = "此单据已打印";
  if (window_.FinanceHandOff().voucher > 0) window_.m_marks.voucher = "已转入财务凭证";
  window_.BodyRows().rowBills.clear();
  window_.BodyRows().rowNumbers.clear();
  if (stored.links) {
    for (int r = 0; r < stored.links->Rows(); ++r) {
      window_.BodyRows().rowBills.push_back(stored.links->CellString(r, 0));
      window_.BodyRows().rowNumbers.push_back(stored.links->CellString(r, 1));
      links.date = stored.links->CellString(r, 2);
    }
    std::string first;
    for (const std::string& entry : window_.BodyRows().rowBills)
      if (first.empty() && entry != "0") first = entry;
    for (const std::string& entry : window_.BodyRows().rowBills)
      if (!first.empty() && entry != "0" && entry != first) links.byLines = links.savedByLines = 1;
  }
  if (session_.TwoHeaderRows()) window_.StripeRows();
  window_.SetGridPosition(0, window_.GridCol());
  return true;
}

// --- A new bill ---

int BillLoading::TakeNextNumber() {
  auto next = window_.Navigation().NextNumber();
  if (!next) return 0;
  window_.m_controls.number = BillNumberText(*next);
  return 1;
}

void BillLoading::New() {
  if (!window_.FineRightCheck(window_.Rights().create)) {
    Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
    return;
  }
  window_.Discounts().rate = 100;
  window_.HideCellEditors();
  const int32_t state = session_.EditState();
  if (window_.Audit().audited != 1 && state != 0) {
    const char* question = state == 1 ? "您正在增加单据,是否保存?" : "您正在修改单据,是否保存?";
    const ui::MessageResult answer =
        Prompt(question, ui::MessageIcon::Question, ui::MessageButtons::YesNoCancel);
    if (answer == ui::MessageResult::Cancel) return;
    if (answer == ui::MessageResult::Yes && !window_.OnSave()) return;
  }
  window_.HideMarks();
  const bool wasAudited = window_.Audit().audited != 0;
  window_.LoadFormulas();
  window_.ResetSourceState();
  window_.BodyRows().rowBills.clear();
  window_.BodyRows().rowNumbers.clear();
  window_.ClearBillData();
  if (wasAudited) {
    window_.m_controls.recorder.clear();
    window_.m_controls.auditor.clear();
  }
  window_.ResetGridToTotalRow();
  window_.m_bNewBill = 1;
  window_.m_nChangeStamp = -1;
  if (TakeNextNumber()) {
    window_.m_controls.recorder = session_.UserName();
    const QDate login = DateOfText(session_.LoginDate());
    window_.m_dtBillDate = login.isValid() ? login : QDate::currentDate();
    session_.SetEditState(1);
    window_.OnAdd();
  }
  window_.EnableEditing();
  window_.EnableDatePicker();
}

}  // namespace koval::client
