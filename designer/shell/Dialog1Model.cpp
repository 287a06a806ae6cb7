/*
 * Keeps the list of definitions in a grid and deletes the one in the current row. A fill turns the
 * server's kind numbers into names; a deletion turns the shown name back into a number, asks the
 * server what data is held, puts one or two questions and then calls DelTable. The definition's id
 * travels as row data, not as a column. Once the delete call has been made, the list and the trees
 * are read again whatever its result.
 */
#include "designer/shell/Dialog1Model.h"

#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "designer/shell/DesignState.h"
#include "designer/shell/DesignerCommon.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"
#include "server/billcore/IDeleteTable.h"

namespace koval::designer {
namespace {

// Searched in both directions, first match first. A name given to two codes would be read back as
// the earlier code, and OnDeleteTable would send that kind to the server.
constexpr std::pair<int32_t, const char*> kKindNames[] = {
    {1, "基本表"},
    {2, "树"},
    {4, "单据"},
    {6, "单据查询"},
    {7, "简单树"},
    {8, "树的查询"},
    {9, "不带明细的树的查询"},
    {10, "明细账"},
    {11, "订单"},
};

using enum ColumnAlign;
const std::vector<GridColumn> kColumns = {
    {" ", 300, Left},         {"序号", 600, Center},        {"表名称", 2100, Left},
    {"表类型", 1500, Center}, {"表的所属模块", 2250, Left},
};

client::CreationFailure Failure() {
  return client::CreationFailure::Text("创建中间层组件失败!", ui::MessageIcon::Warning);
}

}  // namespace

std::optional<std::string> KindName(int32_t kind) {
  for (const auto& [code, name] : kKindNames)
    if (code == kind) return name;
  return std::nullopt;
}

std::optional<int32_t> KindOfName(std::string_view name) {
  for (const auto& [code, text] : kKindNames)
    if (name == text) return code;
  return std::nullopt;
}

Dialog1Model::Dialog1Model() : Grid(kColumns, "") {
  FillTableList();
}

void Dialog1Model::FillTableList() {
  // Cut before the server is asked, so a failed read leaves an empty list and not stale rows that
  // could still be chosen for deletion.
  Grid.CutToCaptionRow();
  const std::optional<Variant> answer = AskServer<IDeleteTable>(
      "billcore.DeleteTable", [&](IDeleteTable& d) { return d.FillGirdData(); }, Failure(),
      ReadFailed());
  if (!answer) return;
  const std::optional<PackedGrid> list = PackedGrid::FromVariant(*answer);
  for (int r = 0; list && r < list->Rows(); ++r) {
    const std::string kindCell = list->CellString(r, 3);
    const std::optional<std::string> kind = KindName(text::LeadingInt(kindCell));
    // Grid.Rows() is read before the row is added and counts the caption row, so the first
    // definition gets number 1. The server's columns are id, name, module, kind; the grid shows
    // kind before module.
    const int row = Grid.AppendRow({"", std::to_string(Grid.Rows()), list->CellString(r, 1),
                                    kind.value_or(kindCell), list->CellString(r, 2)});
    Grid.SetRowData(row, text::LeadingInt(list->Cell(r, 0)));
  }
  // No data row is current after a fill.
  Grid.SetCurrent(0, 0);
}

void Dialog1Model::SetCurrentRow(int row, int col) {
  Grid.SetCurrent(row, col);
}

namespace {

bool HoldsBills(int32_t kind) {
  return kind == 4 || kind == 11;
}

}  // namespace

// Built from the back: each later part is put in front of the question. A kind 1 table with 5 rows
// that the costing reads gives the row count, then the costing notice, then the question; with 0
// rows the count is left out.
std::string DeleteQuestion(const std::string& name, int32_t kind, const HeldData& held) {
  const std::string quoted = "\"" + name + "\"";
  std::string question = "您确认要删除表" + quoted + "吗?";
  // Only a bill type moves stock; any other definition the costing reads is said so here, once.
  if (held.stock && !HoldsBills(kind))
    question = quoted + "是库存和成本计算读取的表,删除后成本计算中将不再有它的数据。" + question;
  if (held.rows == 0) return question;
  if (HoldsBills(kind))
    return quoted + "已经保存了" + std::to_string(held.rows) + "张单据,删除表将同时删除这些单据。" +
           question;
  return "表" + quoted + "中有" + std::to_string(held.rows) + "行数据,删除表将同时删除这些数据。" +
         question;
}

std::string SecondDeleteQuestion(const std::string& name, int32_t kind, const HeldData& held) {
  // An empty text means no second question, and OnDeleteTable tests for just that. With 3 audited
  // bills and stock set, both clauses appear, joined by a comma; with stock alone the comma is
  // left out.
  if (!HoldsBills(kind) || (!held.stock && held.audited == 0)) return {};
  std::string text = "\"" + name + "\"";
  if (held.audited > 0) text += "有" + std::to_string(held.audited) + "张已经审核的单据";
  if (held.stock)
    text += std::string(held.audited > 0 ? "," : "") +
            "是改变库存的单据,删除后库存和成本中将不再有它的单据";
  return text + "。您真的要删除吗?";
}

namespace {

bool Confirmed(const std::string& question) {
  return ui::ShowMessage("提示", question, ui::MessageIcon::None, ui::MessageButtons::OkCancel) ==
         ui::MessageResult::Ok;
}

// What the deletion takes with it; nothing when it could not be read (the server has said why).
std::optional<HeldData> ReadHeldData(int32_t id, int32_t kind) {
  const std::optional<Variant> answer = client::AskServer<IDeleteTable>(
      "billcore.DeleteTable", [&](IDeleteTable& d) { return d.HeldData(id, kind); }, Failure());
  // An answer of another type or with fewer than three numbers counts as unreadable, which ends
  // the deletion before any question.
  if (!answer || !answer->isIntList() || answer->intList().size() < 3) return std::nullopt;
  const std::vector<int32_t>& held = answer->intList();
  return HeldData{.rows = held[0], .audited = held[1], .stock = held[2] != 0};
}

}  // namespace

void Dialog1Model::OnDeleteTable() {
  const int row = Grid.Row();
  // Row 0 is the caption row, where every fill leaves the current cell, so a row must be chosen
  // anew after each deletion.
  if (row <= 0) return;
  const std::string name = Grid.Text(row, 2);
  const int32_t id = static_cast<int32_t>(Grid.RowData(row));
  // A kind without a name shows as its number, which is what the server is given then.
  const std::string& kindCell = Grid.Text(row, 3);
  std::optional<int32_t> kind = KindOfName(kindCell);
  if (!kind && !kindCell.empty() && text::LeadingInt(kindCell) != 0)
    kind = text::LeadingInt(kindCell);
  if (!kind) return;
  const std::optional<HeldData> held = ReadHeldData(id, *kind);
  if (!held || !Confirmed(DeleteQuestion(name, *kind, *held))) return;
  if (const std::string second = SecondDeleteQuestion(name, *kind, *held);
      !second.empty() && !Confirmed(second))
    return;
  // Declared outside the block so that the ServerAsk is gone before the message box opens and the
  // list is read again.
  bool deleted = false;
  {
    // A refusal is the server's to tell, once.
    const ServerAsk<IDeleteTable> deleter("billcore.DeleteTable", Failure());
    if (!deleter) return;
    deleted = deleter([&](IDeleteTable& d) { d.DelTable(id, *kind, name); });
  }
  if (deleted)
    ui::ShowMessage("提示", "表\"" + name + "\"已经删除!", ui::MessageIcon::Information,
                    ui::MessageButtons::Ok);
  FillTableList();
  BusyScope busy;
  RefreshDefinitionTrees();
}

}  // namespace koval::designer
