/*
 * Carries unsaved entry from one bill window to another whose fields may since have been moved,
 * removed or added. TakeTyping copies the head values, the data rows and the bill's own values out
 * of a window, together with the field lists they were read by. ShowTyping empties the other
 * window's body, refills it from that copy, then shows the head and puts the bill's values back.
 * Old and new fields are matched by field id alone, so a renamed or moved field keeps its value,
 * and ShowTyping returns the names of those that lost one.
 */
#include "client/bill/BillTyping.h"

#include <functional>

#include "client/bill/BillWindowModel.h"
#include "platform/text/Trim.h"

namespace koval::client {
namespace {

// The place of the field of id `fieldId` among `fields`; -1 when it is not there.
int PlaceOf(const std::vector<TypedField>& fields, int32_t fieldId) {
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].fieldId == fieldId) return static_cast<int>(i);
  return -1;
}

// The id is the same item's only while the field looks up the same table.
int32_t CarriedId(const TypedField& from, int32_t sourceTable, int32_t id) {
  // Two fields that look up nothing both have table 0 and would compare equal, so 0 is ruled out
  // first. Only the id is dropped here; the callers still carry the text.
  return from.sourceTable != 0 && from.sourceTable == sourceTable ? id : 0;
}

TypedValue HeadValue(const BillHead& head, int k) {
  if (k < kHeadSlots && head.Slots()[k].made) {
    const HeadSlotState& slot = head.Slots()[k];
    // A text typed over a choice can leave the old item selected. The item's id therefore counts
    // only while its text is still the one shown; otherwise the id held by the head is taken.
    const bool chosen = !slot.isEdit && slot.selected >= 0 &&
                        slot.selected < static_cast<int>(slot.items.size()) &&
                        slot.items[slot.selected].text == slot.text;
    return {slot.text, chosen ? slot.items[slot.selected].id : head.Ids()[k]};
  }
  // A field past the slots, or one whose control was not made, is read from the head's lists.
  // These may be shorter than the field list, and a missing entry reads as empty text and id 0.
  return {head.Texts().size() > static_cast<size_t>(k) ? head.Texts()[k] : std::string(),
          head.Ids().size() > static_cast<size_t>(k) ? head.Ids()[k] : 0};
}

// The names of the fields of `fields` missing from `now` whose values held something.
void NameRemoved(const std::vector<TypedField>& fields, const std::vector<TypedField>& now,
                 const std::function<bool(size_t)>& held, std::vector<std::string>& removed) {
  for (size_t i = 0; i < fields.size(); ++i)
    if (PlaceOf(now, fields[i].fieldId) < 0 && held(i)) removed.push_back(fields[i].name);
}

std::vector<TypedField> HeadFieldsOf(const BillHead& head) {
  std::vector<TypedField> fields;
  for (const BillHeadField& f : head.Fields()) fields.push_back({f.fieldId, f.name, f.sourceTable});
  return fields;
}

std::vector<TypedField> ColumnsOf(const BillState& bill) {
  std::vector<TypedField> fields;
  for (const BillColumn& c : bill.Columns())
    fields.push_back({c.fieldId, c.caption, c.sourceTable});
  return fields;
}

void ShowBody(BillWindowModel& window, const BillTyping& typing) {
  const std::vector<TypedField> now = ColumnsOf(window.bill);
  LookupIdCache& ids = window.bill.lookupIds;
  for (const std::vector<TypedValue>& row : typing.rows) {
    std::vector<std::string> cells(now.size());
    // Lookup slots count from 1, so the last lookup column's slot gives the length of the list. A
    // body without lookup columns has no last entry to ask and gets an empty list.
    std::vector<int32_t> rowIds(ids.Columns().empty() ? 0 : ids.Columns().back().second, 0);
    for (size_t i = 0; i < now.size(); ++i) {
      const int from = PlaceOf(typing.columns, now[i].fieldId);
      // A column the typing did not have stays empty, with id 0.
      if (from < 0) continue;
      cells[i] = row[from].text;
      // Body column i stands at grid column i + 2: the column at index 3 is asked for as grid
      // column 5, and if its slot is 2 the id goes to rowIds[1].
      if (const int slot = ids.SlotOf(static_cast<int>(i) + 2); slot > 0)
        rowIds[slot - 1] = CarriedId(typing.columns[from], now[i].sourceTable, row[from].id);
    }
    window.bill.AppendSourceRow(cells, rowIds);
  }
  window.bill.FinishBody();
}

// The bill's values besides its head and body, named alike in the typing and the bill state.
template <typename From, typename To>
void CopyBillValues(const From& from, To& to) {
  // Used in both directions, so a value left out of this list is lost when the typing is carried
  // over.
  to.changeStamp = from.changeStamp;
  to.date = from.date;
  to.controls = from.controls;
  to.marks = from.marks;
  to.links = from.links;
  to.orderState = from.orderState;
  to.confirmed = from.confirmed;
  to.audited = from.audited;
  to.voucher = from.voucher;
  to.discountRate = from.discountRate;
  to.rowBills = from.rowBills;
  to.rowNumbers = from.rowNumbers;
}

}  // namespace

bool TypedValue::Empty() const {
  return id == 0 && text::Trim(text).empty();
}

BillTyping TakeTyping(BillWindowModel& window) {
  BillTyping typing;
  typing.editState = window.Session().EditState();
  typing.newBill = window.bill.isNew;
  CopyBillValues(window.bill, typing);
  typing.headEditable = window.Head().Editable();

  typing.headFields = HeadFieldsOf(window.Head());
  for (size_t k = 0; k < typing.headFields.size(); ++k)
    typing.head.push_back(HeadValue(window.Head(), static_cast<int>(k)));
  typing.columns = ColumnsOf(window.bill);
  // The grid's last row is not read: with 6 rows and the first data row at 1, rows 1 to 4 are
  // taken.
  for (int r = window.FirstDataRow(); r <= window.Sheet().Rows() - 2; ++r) {
    std::vector<TypedValue>& row = typing.rows.emplace_back();
    for (size_t i = 0; i < typing.columns.size(); ++i) {
      const int col = static_cast<int>(i) + 2;
      row.push_back({window.Cell(r, col),
                     typing.columns[i].sourceTable != 0 ? window.bill.lookupIds.IdAt(col, r) : 0});
    }
  }
  return typing;
}

std::vector<std::string> ShowTyping(BillWindowModel& window, const BillTyping& typing) {
  window.LoadFormulas();
  window.Loading().ForgetSources();
  window.Transfers().EmptyBodyForFill();
  ShowBody(window, typing);

  const std::vector<TypedField> head = HeadFieldsOf(window.Head());
  for (size_t k = 0; k < head.size(); ++k)
    if (const int from = PlaceOf(typing.headFields, head[k].fieldId); from >= 0)
      window.Head().Show(
          static_cast<int>(k), typing.head[from].text,
          CarriedId(typing.headFields[from], head[k].sourceTable, typing.head[from].id));
  if (typing.headEditable) window.EnableEditing();

  window.bill.isNew = typing.newBill;
  // Put back only after the body and head are filled, so that whatever those steps set in these
  // values gives way to what the typing held.
  CopyBillValues(typing, window.bill);
  if (window.Session().TwoHeaderRows()) window.StripeRows();
  window.bill.SetPosition(0, window.GridCol());
  // Set after the filling for the same reason: the edit state ends as it was when the typing was
  // taken.
  window.Session().SetEditState(typing.editState);

  std::vector<std::string> removed;
  NameRemoved(
      typing.headFields, head, [&](size_t i) { return !typing.head[i].Empty(); }, removed);
  NameRemoved(
      typing.columns, ColumnsOf(window.bill),
      [&](size_t i) {
        // One filled row is enough, so a removed column is named once however many rows held
        // something in it.
        for (const std::vector<TypedValue>& row : typing.rows)
          if (!row[i].Empty()) return true;
        return false;
      },
      removed);
  return removed;
}

std::string CarriedTypingText(const std::string& billName,
                              const std::vector<std::string>& removed) {
  std::string text =
      "模块'" + billName + "'已经在设计平台中被修改,录入的内容已按新的格式显示,请核对后再保存!";
  if (removed.empty()) return text;
  text += "以下字段已被删除,其中录入的内容不能保存:";
  for (size_t i = 0; i < removed.size(); ++i) text += (i ? "、" : "") + removed[i];
  return text;
}

}  // namespace koval::client
