/*
 * Holds the condition rows of a query window and turns typed texts into item ids by asking the
 * server. Load comes first, as it resets fields and rows; FillCombo then fills a combo row,
 * SetText and Select follow the operator, and LeaveCombo, LeaveEdit or Pick settles the choice.
 * The settled choice lives in fields_ and the text on display in rows_, so the two can differ
 * between typing and leaving. Filter reads both.
 */
#include "client/query/HeadConditions.h"

#include "client/widgets/ServerAsk.h"
#include "server/billcore/IShowTable.h"
#include "server/bills/IBillTable.h"
#include "server/trees/ITree.h"

namespace koval::client::query {
namespace {

constexpr char kLookupFailed[] = "创建中间层组件失败";

}  // namespace

bool HeadConditions::Load(int32_t headTable, const std::string& creationFailure) {
  // Both lists are reset before the server is asked, so a failed load keeps nothing of the
  // previous table.
  fields_ = HeadFieldList{};
  rows_.assign(kRows, Row{});
  const std::optional<Variant> answer = AskServer<IBillTable>(
      "Billcore.BillTable", [&](IBillTable& b) { return b.BillHead(headTable); },
      CreationFailure::Text(creationFailure));
  if (!answer) return false;
  fields_.Load(*answer);
  return true;
}

std::string HeadConditions::Label(size_t k) const {
  return k < fields_.Count() ? fields_.names[k] + ":" : std::string();
}

int32_t HeadConditions::ChosenId(size_t k) const {
  // A field that does not exist reads as 0, the same value as no choice.
  return k < fields_.chosenIds.size() ? fields_.chosenIds[k] : 0;
}

void HeadConditions::SetChosenId(size_t k, int32_t id) {
  if (k < fields_.chosenIds.size()) fields_.chosenIds[k] = id;
}

void HeadConditions::SetChosenDetail(size_t k, int32_t detail) {
  if (k < fields_.chosenDetail.size()) fields_.chosenDetail[k] = detail;
}

void HeadConditions::SetText(size_t k, std::string text) {
  // Only the text on display changes; the chosen id stays as it was until the control is left.
  // at() throws for a k of 8 or more.
  rows_.at(k).text = std::move(text);
}

void HeadConditions::Select(size_t k, int index) {
  Row& row = rows_.at(k);
  // An index outside the list clears the selection but not the text, so a typed text survives
  // Select(k, -1).
  if (index < 0 || index >= static_cast<int>(row.items.size())) {
    row.selected = -1;
    return;
  }
  row.selected = index;
  row.text = row.items[index].text;
}

bool HeadConditions::SelectId(size_t k, int32_t id) {
  const Row& row = rows_.at(k);
  for (size_t i = 0; i < row.items.size(); ++i)
    if (row.items[i].id == id) {
      Select(k, static_cast<int>(i));
      return true;
    }
  return false;
}

void HeadConditions::FillCombo(size_t k, const std::string& creationFailure) {
  Row& row = rows_.at(k);
  // "全部" has id 0, which the filter takes as no condition, so choosing it leaves the row out.
  row.items.assign(1, ComboItem{0, std::string(kAll)});
  row.selected = -1;
  row.text.clear();
  if (k >= fields_.Count()) return;
  const std::optional<Variant> answer = AskServer<IShowTable>(
      "Billcore.ShowTable",
      [&](IShowTable& s) {
        return s.FillCombobox(fields_.sourceTables[k], fields_.sourceFields[k]);
      },
      CreationFailure::Text(creationFailure));
  if (!answer) return;
  for (auto& [id, text] : ReadComboRows(*answer)) row.items.push_back({id, std::move(text)});
}

bool HeadConditions::LeaveCombo(size_t k) {
  if (k >= fields_.Count()) return false;
  Row& row = rows_.at(k);
  if (row.text.empty()) {
    row.selected = -1;
    fields_.chosenIds[k] = 0;
    return false;
  }
  // The list is searched first, so a picked entry or a fully typed name needs no server call. Of
  // several entries with the same text the first one wins.
  int found = -1;
  for (size_t i = 0; i < row.items.size() && found < 0; ++i)
    if (row.items[i].text == row.text) found = static_cast<int>(i);
  if (found < 0) {
    ServerAsk<ITree> tree("Billcore.Tree", CreationFailure::Text(kLookupFailed));
    if (!tree) return false;
    const std::optional<Variant> answer = tree([&](ITree& t) {
      return t.HelpCodeNew(fields_.sourceTables[k], row.text, fields_.sourceFields[k]);
    });
    // A lookup that did not complete found nothing.
    const auto item = !answer ? std::nullopt : ReadHelpCode(*answer);
    // The looked-up item counts only when the combo's own list has its id; otherwise the text is
    // treated as not found.
    if (item && item->id > 0)
      for (size_t i = 0; i < row.items.size() && found < 0; ++i)
        if (row.items[i].id == item->id) found = static_cast<int>(i);
  }
  if (found >= 0) {
    Select(k, found);
    fields_.chosenIds[k] = row.items[found].id;
    fields_.texts[k] = row.text;
    return true;
  }
  // With id 12 chosen earlier and an unknown text typed, entry 12 is selected again and its text
  // comes back. With no earlier choice the row is emptied.
  if (fields_.chosenIds[k] != 0) {
    SelectId(k, fields_.chosenIds[k]);
  } else {
    row.selected = -1;
    row.text.clear();
  }
  return false;
}

void HeadConditions::LeaveEdit(size_t k) {
  if (k >= fields_.Count() || fields_.sourceTables[k] == 0) return;
  Row& row = rows_.at(k);
  if (row.text.empty()) {
    fields_.chosenIds[k] = fields_.chosenDetail[k] = 0;
    return;
  }
  ServerAsk<ITree> tree("Billcore.Tree", CreationFailure::Text(kLookupFailed));
  if (!tree) return;
  const std::optional<Variant> answer = tree([&](ITree& t) {
    return t.HelpCodeNew(fields_.sourceTables[k], row.text, fields_.sourceFields[k]);
  });
  const auto item = !answer ? std::nullopt : ReadHelpCode(*answer);
  if (!item) {
    if (fields_.chosenIds[k] != 0) {
      // texts[k] is the name stored with the id still chosen, so display and id agree again after
      // a mistyped text.
      row.text = fields_.texts[k];
    } else {
      row.text.clear();
      fields_.chosenIds[k] = fields_.chosenDetail[k] = 0;
    }
    return;
  }
  // Name, id and detail flag change together, because the filter reads the flag to choose between
  // one id and everything below a node.
  row.text = item->name;
  fields_.chosenIds[k] = item->id;
  fields_.chosenDetail[k] = item->detail;
  fields_.texts[k] = item->name;
}

void HeadConditions::Pick(size_t k, const PickedItem& item) {
  if (k >= fields_.Count()) return;
  // Writes the same four values as a successful LeaveEdit, so typing and picking end in the same
  // state.
  rows_.at(k).text = item.name;
  fields_.chosenIds[k] = item.id;
  fields_.texts[k] = item.name;
  fields_.chosenDetail[k] = item.detail;
}

std::string HeadConditions::Filter(FilterFlavour flavour) const {
  ConditionTexts texts;
  // Combo rows enter the filter by their chosen id alone. An edit row with a source table must
  // have been left before this call, or its new text goes with the old id.
  for (size_t k = 0; k < texts.size(); ++k)
    if (IsEdit(k)) texts[k] = rows_[k].text;
  return BuildHeadFilter(fields_, texts, flavour);
}

}  // namespace koval::client::query
