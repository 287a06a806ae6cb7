/*
 * Holds the operators of the account set as rows and sends each deletion and edit to the server at
 * once. An id of 0 marks a row that exists only here, and this decides the path: SaveEdit passes
 * such a row to StoreOffered, which first has the server make an operator and then writes its
 * fields, while a stored row goes straight to AlterEmployee. Rows are addressed by their index in
 * rows_, so an index is good only until the next FillGrid or Delete.
 */
#include "client/admin/SetEmployeeModel.h"

#include <algorithm>

#include "client/admin/ListAnswer.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "common/ShownNames.h"
#include "platform/text/Trim.h"
#include "server/admin/staffrights/ISetEmployee.h"

namespace koval::client {
namespace {

// What the cells' edit takes; a name's own limit is told as it is stored.
constexpr int kTextLimit = 200;

ServerAsk<ISetEmployee> CreateStaffrights() {
  return ServerAsk<ISetEmployee>("Staffrights.SetEmployee");
}

// The columns are id, number, name and remark. Employee and NewEmployee answer in this same
// layout, so a freshly made operator is read like a listed one.
OperatorRow RowOf(const PackedGrid& grid, int r) {
  return {text::LeadingInt(grid.Cell(r, 0)), text::LeadingInt(grid.Cell(r, 1)),
          grid.CellString(r, 2), grid.CellString(r, 3)};
}

// A store that completed: the call went through and did not answer the failure 1.
bool Done(const std::optional<Variant>& answer) {
  return answer && *answer != Variant::Int(1);
}

}  // namespace

void SetEmployeeModel::FillGrid() {
  rows_.clear();
  auto employee = CreateStaffrights();
  if (!employee) return;
  const std::optional<Variant> answer =
      employee([&](ISetEmployee& s) { return s.Employee(session_.HostID()); });
  if (auto grid = ListAnswer(answer))
    for (int r = 0; r < grid->Rows(); ++r) rows_.push_back(RowOf(*grid, r));
}

int SetEmployeeModel::Offer() {
  if (!rows_.empty() && rows_.back().id == 0) return static_cast<int>(rows_.size()) - 1;
  int32_t number = 0;
  // The next number is one above the highest in use, and gaps are not filled: 1, 2 and 5 lead to
  // 6, an empty list to 1.
  for (const OperatorRow& row : rows_) number = std::max(number, row.number);
  rows_.push_back({0, number + 1, "", ""});
  return static_cast<int>(rows_.size()) - 1;
}

bool SetEmployeeModel::Delete(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  // The server knows nothing of an offered row, so it goes without a question, a call or a log
  // line.
  if (rows_[row].id == 0) {
    rows_.erase(rows_.begin() + row);
    return true;
  }
  if (Prompt("您真的要删除这个操作员吗?如果删除的话可能会造成已经\n"
             "录完的单据查询不到该操作员的相关信息，强烈建议您确认后再删除!",
             ui::MessageIcon::Question, ui::MessageButtons::OkCancel) != ui::MessageResult::Ok)
    return false;
  auto employee = CreateStaffrights();
  if (!employee) return false;
  const std::optional<Variant> answer =
      employee([&](ISetEmployee& s) { return s.Delete(session_.HostID(), rows_[row].id); });
  // The row is erased only after the server has deleted the operator; a failed call leaves the
  // list as it was.
  if (!Done(answer)) return false;
  rows_.erase(rows_.begin() + row);
  session_.WriteOperationLog("执行删除操作员操作");
  return true;
}

CellEditor SetEmployeeModel::EditorAt(int gridRow, int col) const {
  // Grid row 1 edits rows_[0]. An offered row gets the same editors as a stored one, which is how
  // it comes by its name.
  const int row = gridRow - 1;
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  if (col == kNameColumn) return CellEditor::Edit(gridRow, col, rows_[row].name, kTextLimit);
  if (col == kRemarkColumn) return CellEditor::Edit(gridRow, col, rows_[row].brief, kTextLimit);
  return {};
}

SetEmployeeModel::Edit SetEmployeeModel::SaveEdit(int row, int column, const std::string& typed) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return Edit::Unchanged;
  if (column != kNameColumn && column != kRemarkColumn) return Edit::Unchanged;
  const std::string text(text::Trim(typed));
  // A reference into rows_, written to after the server call: nothing in between may add or remove
  // rows.
  std::string& cell = column == kNameColumn ? rows_[row].name : rows_[row].brief;
  // This must come before the search for duplicates. That loop visits the edited row too, so a
  // name left as it was would otherwise be refused as already taken.
  if (text == cell) return Edit::Unchanged;
  if (column == kNameColumn) {
    for (const OperatorRow& other : rows_)
      if (other.name == text) {
        Prompt("已有此名称,请重新输入!", ui::MessageIcon::Warning);
        return Edit::Refused;
      }
    // Told before anything is stored: an offered row would otherwise leave a nameless operator.
    if (std::string misfit = NameMisfit(text, kOperatorName, kOperatorNameBytes); !misfit.empty()) {
      Prompt(misfit, ui::MessageIcon::Warning);
      return Edit::Refused;
    }
  }
  if (rows_[row].id == 0) return StoreOffered(row, column, text);
  auto employee = CreateStaffrights();
  if (!employee) return Edit::Refused;
  const std::optional<Variant> answer = employee([&](ISetEmployee& s) {
    return s.AlterEmployee(session_.HostID(), rows_[row].id, column, text);
  });
  if (!Done(answer)) return Edit::Refused;
  cell = text;
  return Edit::Stored;
}

SetEmployeeModel::Edit SetEmployeeModel::StoreOffered(int row, int column,
                                                      const std::string& text) {
  OperatorRow& offered = rows_[row];
  if (column == kRemarkColumn) {
    // Stored means only that the row now holds the remark; the server gets it when the row is
    // named.
    offered.brief = text;
    return Edit::Stored;
  }
  // A row left without a name stays an offer.
  if (text.empty()) return Edit::Unchanged;
  auto employee = CreateStaffrights();
  if (!employee) return Edit::Refused;
  const std::optional<Variant> answer =
      employee([&](ISetEmployee& s) { return s.NewEmployee(session_.HostID()); });
  auto added = ListAnswer(answer);
  if (!added || added->Rows() < 1) return Edit::Refused;
  OperatorRow made = RowOf(*added, 0);
  session_.WriteOperationLog("执行增加操作员操作");
  // The server's row replaces the offered one whole, so the remark typed earlier is carried over
  // first. From the next line on the row has a real id, and a later SaveEdit alters this operator
  // instead of making a second one.
  made.brief = offered.brief;
  offered = made;
  // The name is written before the remark, and an empty remark costs no call.
  for (const auto& [field, value] :
       {std::pair{kNameColumn, text}, std::pair{kRemarkColumn, made.brief}}) {
    if (value.empty()) continue;
    const std::optional<Variant> stored = employee(
        [&, field = field, &value = value](ISetEmployee& s) {
          return s.AlterEmployee(session_.HostID(), made.id, field, value);
        });
    if (!Done(stored)) return Edit::Refused;
    (field == kNameColumn ? offered.name : offered.brief) = value;
  }
  return Edit::Stored;
}

}  // namespace koval::client
