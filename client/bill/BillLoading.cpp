/*
 * Replaces the bill held in the shared BillState, either with a stored bill or with a new one.
 * Load gathers the service's answers into a local StoredBill, then resets the state and fills
 * body, head, marks and row links from it. A new bill takes two calls, StartNew for the right and
 * the pending change, then ShowNew for the reset and the number. Both ways pass through
 * ForgetSources, so links and discounts of the former bill do not carry over.
 */
#include "client/bill/BillLoading.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "client/bill/BillBodyBuild.h"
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
  // An empty optional means no grid could be read from the answer; Load treats it as a bill
  // without rows.
  std::optional<PackedGrid> body;
  std::optional<PackedGrid> head;
  int32_t dailyNumber = 0;
  int32_t printed = 0;
  // Asked for only when the session's order flag is 1, and otherwise empty.
  std::optional<PackedGrid> links;
};

}  // namespace

BillLoading::BillLoading(BillState& bill, BillServer& server, BillSession& session,
                         BillRules& rules)
    : bill_(bill), server_(server), session_(session), rules_(rules) {}

// The calls whose failure returns false all come before the first change to bill_. True does not
// mean that a bill was found: a number without rows returns true as well, so callers that need a
// bill must check the data rows.
bool BillLoading::Load(int32_t billid) {
  BillSourceLinks& links = bill_.links;
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return false;
  // Every answer first: a failed call leaves the bill on screen as it was. The change version
  // before the bill: a save stored in between makes the window's own save refused, never lost.
  StoredBill stored;
  auto stamp =
      server_.AskInt(bills, [&](IBillTable& b) { return b.BillStamp(bill_.type.tableId, billid); });
  if (!stamp) return false;
  auto body =
      server_.Ask(bills, [&](IBillTable& b) { return b.FillBillGrid(bill_.type.tableId, billid); });
  if (!body) return false;
  stored.body = PackedGrid::FromVariant(*body);
  // A number without rows has no head worth asking for, so the remaining calls are skipped.
  if (stored.body && stored.body->Rows() > 0) {
    auto head =
        server_.Ask(bills, [&](IBillTable& b) { return b.FillBill(bill_.type.tableId, billid); });
    if (!head) return false;
    stored.head = PackedGrid::FromVariant(*head);
    // The follow-up calls use the number from the head answer, not billid, and 0 when there is no
    // head row.
    const int32_t shown =
        stored.head && stored.head->Rows() > 0 ? text::LeadingInt(stored.head->Cell(0, 1)) : 0;
    auto daily = server_.AskInt(
        bills, [&](IBillTable& b) { return b.CurBilllDateID(bill_.type.tableId, shown); });
    // Asked only once the daily number has arrived; either failure ends the load with the old bill
    // still in place.
    auto printed = daily ? server_.AskInt(bills,
                                          [&](IBillTable& b) {
                                            return b.SetCheckUNAID(bill_.type.tableId, shown, 1);
                                          })
                         : std::nullopt;
    if (!daily || !printed) return false;
    stored.dailyNumber = *daily;
    stored.printed = *printed;
    if (session_.ModuleOrderFlag() == 1) {
      auto links = server_.Ask(
          bills, [&](IBillTable& b) { return b.FillSelectNumber(bill_.type.tableId, shown); });
      if (!links) return false;
      stored.links = PackedGrid::FromVariant(*links);
    }
  }
  bills = {};

  LoadBodyFormulas(bill_, server_);
  // `links` refers to bill_.links, so this reset has to come before the head and row links fill it
  // below.
  ForgetSources();
  bill_.isNew = 0;
  bill_.changeStamp = *stamp;
  bill_.discountRate = 100;
  // Provisional: the head's own number replaces it below, and it stays when the head is missing.
  bill_.controls.number = std::to_string(billid);
  bill_.marks = BillMarks{};
  bill_.CloseEditor();
  // Cuts the sheet back to its heading rows; the data rows and the total row are appended anew.
  bill_.sheet.SetRows(bill_.FirstDataRow());
  bill_.lookupIds.Clear();
  bill_.head.Clear();
  bill_.imported = 0;
  if (!stored.body) return true;
  if (stored.body->Rows() <= 0) {
    // An empty bill 1 leaves the number field blank, while other numbers without rows stay shown.
    if (bill_.controls.number == "1") bill_.controls.number.clear();
    return true;
  }
  // Opened first, then locked by the checks below. None of them unlocks it again, so one reason is
  // enough to keep the head closed.
  bill_.EnableHeadEditing();

  const PackedGrid& rows = *stored.body;
  const int cols = bill_.sheet.Cols();
  const int numberOffset = session_.TwoHeaderRows() ? 1 : 0;
  for (int r = 0; r < rows.Rows(); ++r) {
    // Cell by cell: no stored text can shift the columns.
    std::vector<std::string> cells{" ", std::to_string(bill_.sheet.Rows() - numberOffset)};
    // Columns 0 and 1 are supplied here, a blank and the row number; from column 2 on, the
    // answer's columns match the sheet's.
    for (int c = 2; c < cols; ++c) cells.push_back(rows.CellString(r, c));
    bill_.sheet.AppendRow(std::move(cells));
    // Columns beyond the sheet's width carry the lookup ids. With 10 sheet columns, answer column
    // 10 is the id for column 2, column 11 the id for column 3, and so on.
    for (int extra = cols, slot = 1; extra < rows.Columns(); ++extra, ++slot)
      bill_.SetLookupId(0, slot + 1, text::LeadingInt(rows.Cell(r, extra)), 0);
  }
  bill_.sheet.AppendRow({});
  // The total row must exist before its caption is set and the totals are worked out.
  bill_.SetTotalCaption(bill_.sheet.Rows() - 1);
  bill_.RefreshTotalsAndAmounts();
  bill_.head.ForgetIds();

  if (stored.head && stored.head->Rows() > 0) {
    auto cell = [&](int c) { return stored.head->CellString(0, c); };
    bill_.controls.number = BillNumberText(text::LeadingInt(cell(1)));
    if (const std::string date = cell(3); !date.empty()) {
      const QDate loaded = DateOfText(date);
      if (loaded.isValid()) bill_.date = loaded;
      // A month whose state is not known is treated as settled.
      const std::optional<bool> settled = rules_.MonthSettled(bill_.date);
      if (settled.value_or(true)) bill_.DisableHeadEditing();
    }
    bill_.controls.recorder = cell(4);
    // A bill recorded by another operator can be viewed, but its head is locked.
    if (cell(4) != session_.UserName()) bill_.DisableHeadEditing();
    bill_.audited = text::LeadingInt(cell(5));
    if (bill_.audited != 0) {
      bill_.DisableHeadEditing();
      bill_.marks.audited = true;
    }
    bill_.controls.auditor = cell(6);
    const std::string source = cell(7);
    // The source is one number or a comma list. "12" sets links.bill to 12; "12,15" sets the
    // several flag, keeps the whole list and takes 12 as links.bill. The saved copies start out
    // equal to the current values.
    if (source.find(',') == std::string::npos) {
      links.bill = text::LeadingInt(source);
    } else {
      links.several = links.savedSeveral = 1;
      links.bills = links.savedBills = source;
      links.bill = text::LeadingInt(source.substr(0, source.find(',')));
    }
    if (links.bill >= 1)
      bill_.marks.source = SourceNote(bill_.type.name, links.several != 0, links.bill);
    bill_.orderState = text::LeadingInt(cell(8));
    // Order states from 1 up lock the head; state 3 also shows the stopped mark.
    if (bill_.orderState >= 1) bill_.DisableHeadEditing();
    bill_.marks.stopped = bill_.orderState == 3;
    bill_.voucher = text::LeadingInt(cell(9));
    // The sign does not matter for this mark, but the voucher text further down appears only for a
    // positive value.
    bill_.marks.carried = std::abs(bill_.voucher) >= 1;
    // The ids follow the eight text places; an answer that carries only the bill type's own
    // head fields has them right after its texts.
    const int heads = static_cast<int>(bill_.head.fields.size());
    // With 5 head fields an answer of 23 columns or more has its ids from column 18; a narrower
    // one has them from column 15.
    const int idsFrom =
        stored.head->Columns() >= 10 + kHeadSlots + heads ? 10 + kHeadSlots : 10 + heads;
    // Runs over all eight slots, so those without a definition are given an empty text and id 0.
    // Definitions past the eighth are not shown.
    for (int k = 0; k < kHeadSlots; ++k) {
      const std::string text = k < heads ? cell(10 + k) : std::string();
      const int32_t id = k < heads ? text::LeadingInt(cell(idsFrom + k)) : 0;
      bill_.head.Show(k, text, id);
    }
  }
  if (bill_.controls.number == "1") bill_.controls.number.clear();

  // A daily number other than 0 closes the date field; with 0 the date can still be changed.
  if (stored.dailyNumber == 0) {
    bill_.marks.status.clear();
    bill_.controls.dateEnabled = true;
  } else {
    bill_.controls.dateEnabled = false;
  }
  if (stored.printed == 1) bill_.marks.printed = "此单据已打印";
  if (bill_.voucher > 0) bill_.marks.voucher = "已转入财务凭证";
  bill_.rowBills.clear();
  bill_.rowNumbers.clear();
  if (stored.links) {
    for (int r = 0; r < stored.links->Rows(); ++r) {
      bill_.rowBills.push_back(stored.links->CellString(r, 0));
      bill_.rowNumbers.push_back(stored.links->CellString(r, 1));
      // Overwritten on each pass, so the last link row's date stands.
      links.date = stored.links->CellString(r, 2);
    }
    std::string first;
    for (const std::string& entry : bill_.rowBills)
      if (first.empty() && entry != "0") first = entry;
    // Rows linked to "0" do not count. "0", "12", "12" is a single source, while "0", "12", "15"
    // sets byLines, because the rows come from different bills.
    for (const std::string& entry : bill_.rowBills)
      if (!first.empty() && entry != "0" && entry != first) links.byLines = links.savedByLines = 1;
  }
  if (session_.TwoHeaderRows()) bill_.StripeRows();
  bill_.SetPosition(0, bill_.Col());
  return true;
}

// --- A new bill ---

int BillLoading::TakeNextNumber() {
  // The number field changes only on success, so a failed call leaves the old number there.
  auto next = rules_.NextNumber();
  if (!next) return 0;
  bill_.controls.number = BillNumberText(*next);
  return 1;
}

// The right is checked before anything changes, so a refused operator keeps the bill and the open
// editor. The question about a pending change is skipped for an audited bill and for edit state 0.
BillLoading::NewStart BillLoading::StartNew() {
  if (!rules_.FineRightCheck(rules_.Rights().create)) {
    Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
    return NewStart::kStop;
  }
  bill_.discountRate = 100;
  bill_.CloseEditor();
  const int32_t state = session_.EditState();
  if (bill_.audited != 1 && state != 0) {
    const char* question = state == 1 ? "您正在增加单据,是否保存?" : "您正在修改单据,是否保存?";
    const ui::MessageResult answer =
        Prompt(question, ui::MessageIcon::Question, ui::MessageButtons::YesNoCancel);
    if (answer == ui::MessageResult::Cancel) return NewStart::kStop;
    // Only a No gets past these two lines, and the window may then show the new bill without
    // saving the pending change.
    if (answer == ui::MessageResult::Yes) return NewStart::kSaveFirst;
  }
  return NewStart::kShow;
}

bool BillLoading::ShowNew() {
  bill_.marks = BillMarks{};
  const bool wasAudited = bill_.audited != 0;
  LoadBodyFormulas(bill_, server_);
  ForgetSources();
  bill_.rowBills.clear();
  bill_.rowNumbers.clear();
  bill_.lookupIds.Clear();
  bill_.head.Clear();
  if (wasAudited) {
    bill_.controls.recorder.clear();
    bill_.controls.auditor.clear();
  }
  bill_.ResetToTotalRow();
  bill_.isNew = 1;
  // No stored version exists yet for a new bill; Load puts the service's stamp here instead.
  bill_.changeStamp = -1;
  const bool numbered = TakeNextNumber() != 0;
  // Recorder, date and edit state 1 are set only with a number in hand. The date is the session's
  // login date, or the computer's current date when that cannot be read.
  if (numbered) {
    bill_.controls.recorder = session_.UserName();
    const QDate login = DateOfText(session_.LoginDate());
    bill_.date = login.isValid() ? login : QDate::currentDate();
    session_.SetEditState(1);
  }
  bill_.EnableHeadEditing();
  bill_.controls.dateEnabled = true;
  return numbered;
}

void BillLoading::ForgetSources() {
  bill_.ForgetStamps();
  bill_.links = BillSourceLinks{};
  bill_.templateChoice.BillLoaded();
  bill_.undiscounted.clear();
}

}  // namespace koval::client
