#pragma once
// A tree query designed through its window, as the tree-query tests and the journey design it.
#include <QString>

#include "designer/treedesign/QueryDesignerView.h"
#include "tests/designer/shell/FormsmithFixture.h"

namespace koval::designer {

// 新建 and a tree query over the product tree, in 查询报表: the category's name (名称), and the
// quantity of the sales deliveries of the period (销量, totalled).
inline void DesignSalesQuery(QueryDesignerView& window, const QString& name) {
  test::Click(window.NewButton);
  test::ReplaceText(*window.NameEdit, name);
  test::ChooseInCombo(*window.ModuleCombo, "查询报表");
  test::ChooseInCombo(*window.TreeCombo, "产品资料");
  ui::FlexGrid& head = *window.HeadGrid;
  AddFieldRow(window.AddButton, head, "名称", "字符型", "160", "居左");
  FillCell(head, 1, 6, "产品资料");
  FillCell(head, 1, 7, "类别名称");
  AddFieldRow(window.AddButton, head, "销量", "浮点型", "90", "居右");
  test::ClickCell(head, 2, 8);
  ui::FlexGrid& items = *window.CalcGrid;
  test::Click(window.AddItemButton);
  FillCell(items, 1, 2, "2");
  FillCell(items, 1, 3, "加项");
  FillCell(items, 1, 4, "销售发货单明细");
  FillCell(items, 1, 5, "数量");
  FillCell(items, 1, 6, "产品");
  test::ClickCell(items, 1, 1);
}

}  // namespace koval::designer
