#pragma once
// The delete-table dialog: every definition of the account set in a grid (detail tables aside),
// and the one in the current row deleted with its generated tables, views and procedures.
#include <QString>
#include <cstdint>
#include <optional>

#include "designer/shell/DesignWindow.h"
#include "platform/ui/qt/FlexGrid.h"

namespace koval::client {
class CXPButton;
}

namespace koval::designer {

// The names of the definition kinds, both ways: 1 基本表, 2 树, 4 单据, 6 单据查询, 7 简单树,
// 8 树的查询, 9 不带明细的树的查询, 10 明细账, 11 订单.
std::optional<QString> KindName(int32_t kind);
std::optional<int32_t> KindOfName(const QString& name);

class Dialog1 : public DesignWindow {
  Q_OBJECT

 public:
  explicit Dialog1(QWidget* parent = nullptr);

  void SetupGrid();
  void FillTableList();
  void OnDeleteTable();
  void MarkCurrentRow();

  ui::FlexGrid* Grid = nullptr;
  client::CXPButton* DeleteButton = nullptr;   // 1026
  client::CXPButton* RefreshButton = nullptr;  // 1027

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace koval::designer
