#pragma once
// The delete-table dialog's window: the list of definitions, 删除此表 and 刷新, bound to
// Dialog1Model.
#include "designer/shell/DesignWindow.h"
#include "designer/shell/Dialog1Model.h"
#include "platform/ui/qt/FlexGrid.h"

namespace koval::client {
class CXPButton;
}

namespace koval::designer {

class Dialog1 : public DesignWindow {
  Q_OBJECT

 public:
  explicit Dialog1(QWidget* parent = nullptr);

  Dialog1Model& Model() { return model_; }
  void Show();
  void OnDeleteTable();
  void FillTableList();

  ui::FlexGrid* Grid = nullptr;
  client::CXPButton* DeleteButton = nullptr;   // 1026
  client::CXPButton* RefreshButton = nullptr;  // 1027

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  Dialog1Model model_;
  bool showing_ = false;
};

}  // namespace koval::designer
