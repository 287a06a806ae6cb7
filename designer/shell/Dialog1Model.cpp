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
  Grid.CutToCaptionRow();
  const std::optional<Variant> answer = AskServer<IDeleteTable>(
      "billcore.DeleteTable", [&](IDeleteTable& d) { return d.FillGirdData(); }, Failure(),
      ReadFailed());
  if (!answer) return;
  const std::optional<PackedGrid> list = PackedGrid::FromVariant(*answer);
  for (int r = 0; list && r < list->Rows(); ++r) {
    const std::string kindCell = list->CellString(r, 3);
    const std::optional<std::string> kind = KindName(text::LeadingInt(kindCell));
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

void Dialog1Model::OnDeleteTable() {
  const int row = Grid.Row();
  if (row <= 0) return;
  // The question names what goes: a row number says nothing of it.
  if (ui::ShowMessage("提示", "您确认要删除表\"" + Grid.Text(row, 2) + "\"吗?",
                      ui::MessageIcon::None, ui::MessageButtons::OkCancel) != ui::MessageResult::Ok)
    return;
  {
    const ServerAsk<IDeleteTable> deleter(
        "billcore.DeleteTable", Failure(),
        client::CallFailure::Text("删除表失败!", ui::MessageIcon::Warning));
    if (!deleter) return;
    // A kind without a name shows as its number, which is what the server is given then.
    const std::string& kindCell = Grid.Text(row, 3);
    std::optional<int32_t> kind = KindOfName(kindCell);
    if (!kind && !kindCell.empty() && text::LeadingInt(kindCell) != 0)
      kind = text::LeadingInt(kindCell);
    if (kind)
      deleter([&](IDeleteTable& d) {
        d.DelTable(static_cast<int32_t>(Grid.RowData(row)), *kind, Grid.Text(row, 2));
      });
  }
  FillTableList();
  BusyScope busy;
  RefreshDefinitionTrees();
}

}  // namespace koval::designer
