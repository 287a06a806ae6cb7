#include "designer/shell/Dialog1.h"

#include "client/shell/CTamselGrid.h"
#include "client/shell/CXPButton.h"
#include "client/shell/DialogLook.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "designer/shell/DesignState.h"
#include "designer/shell/DesignerCommon.h"
#include "designer/shell/DesignerGrid.h"
#include "platform/text/Trim.h"
#include "server/base/IDeleteTable.h"

namespace koval::designer {
namespace {

const DesignWindowRegistration kRegistration(DesignSlot::DeleteTable,
                                             [](QWidget* parent) { return new Dialog1(parent); });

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

using Align = FlexGrid::Align;
constexpr GridColumn kColumns[] = {
    {" ", 300, Align::Left},
    {"序号", 600, Align::Center},
    {"表名称", 2100, Align::Left},
    {"表类型", 1500, Align::Center},
    {"表的所属模块", 2250, Align::Left},
};

client::CreationFailure Failure() {
  return client::CreationFailure::Text("创建中间层组件失败!", ui::MessageIcon::Warning);
}

}  // namespace

std::optional<QString> KindName(int32_t kind) {
  for (const auto& [code, name] : kKindNames)
    if (code == kind) return QString::fromUtf8(name);
  return std::nullopt;
}

std::optional<int32_t> KindOfName(const QString& name) {
  for (const auto& [code, text] : kKindNames)
    if (name == QString::fromUtf8(text)) return code;
  return std::nullopt;
}

Dialog1::Dialog1(QWidget* parent) : DesignWindow(parent) {
  client::SetDialogBackground(*this, QColor(240, 236, 240));
  Grid = new client::CTamselGrid(this);
  DeleteButton = MakeButton(this, "删除此表(&D)", "删除表", "彻底删除选中的表");
  RefreshButton = MakeButton(this, "刷   新(&F)", "刷新", "从新显示数据");
  DeleteButton->setGeometry(10, 15, 100, 28);
  RefreshButton->setGeometry(120, 15, 100, 28);
  connect(DeleteButton, &QPushButton::clicked, this, &Dialog1::OnDeleteTable);
  connect(RefreshButton, &QPushButton::clicked, this, &Dialog1::FillTableList);
  connect(Grid, &QTableWidget::currentCellChanged, this, &Dialog1::MarkCurrentRow);
  connect(Grid, &QTableWidget::cellClicked, this, &Dialog1::MarkCurrentRow);
  SetupGrid();
  FillTableList();
}

void Dialog1::SetupGrid() {
  LayOutGrid(*Grid, kColumns, 1);
}

void Dialog1::FillTableList() {
  Grid->SetRedraw(false);
  CutToCaptionRow(*Grid);
  if (auto deleter = client::CreateServerObject<IDeleteTable>("billcore.DeleteTable", Failure())) {
    const std::optional<PackedGrid> list = PackedGrid::FromVariant(deleter->FillGirdData());
    deleter = {};
    for (int r = 0; list && r < list->Rows(); ++r) {
      const std::string kindCell = list->CellString(r, 3);
      const std::optional<QString> kind = KindName(text::LeadingInt(kindCell));
      const int row =
          AppendRow(*Grid, {"", std::to_string(Grid->Rows()), list->CellString(r, 1),
                            kind ? kind->toStdString() : kindCell, list->CellString(r, 2)});
      Grid->SetRowData(row, text::LeadingInt(list->Cell(r, 0)));
    }
  }
  // No data row is current after a fill.
  Grid->setCurrentCell(-1, -1);
  Grid->SetRedraw(true);
  MarkCurrentRow();
}

void Dialog1::OnDeleteTable() {
  const int row = Grid->Row();
  if (row <= 0) return;
  if (ui::ShowMessage("提示", "您确认要删除第" + std::to_string(row) + "行的表吗?",
                      ui::MessageIcon::None, ui::MessageButtons::OkCancel) != ui::MessageResult::Ok)
    return;
  auto deleter = client::CreateServerObject<IDeleteTable>("billcore.DeleteTable", Failure());
  if (!deleter) return;
  // A kind without a name shows as its number, which is what the server is given then.
  const QString kindCell = Grid->TextMatrix(row, 3);
  std::optional<int32_t> kind = KindOfName(kindCell);
  bool number = false;
  if (const int code = kindCell.toInt(&number); !kind && number) kind = code;
  if (kind)
    deleter->DelTable(static_cast<int32_t>(Grid->RowData(row)), *kind,
                      Grid->TextMatrix(row, 2).toStdString());
  deleter = {};
  FillTableList();
  WaitCursor wait;
  RefreshDefinitionTrees();
}

void Dialog1::MarkCurrentRow() {
  designer::MarkCurrentRow(*Grid, QString());
}

void Dialog1::resizeEvent(QResizeEvent* event) {
  DesignWindow::resizeEvent(event);
  Grid->setGeometry(rect().adjusted(10, 60, -10, -10));
}

}  // namespace koval::designer
