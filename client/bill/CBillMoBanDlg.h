#pragma once
// The template list of a bill type ("模板"), bound to its BillTemplateListModel: the grid of
// templates with the grids' one in-place editor over the name and accumulate-column cells, and
// 删除, 确定, 退出.
#include <QDialog>
#include <cstdint>
#include <memory>

#include "client/bill/BillTemplateListModel.h"

class QLineEdit;

namespace koval::ui {
class FlexGrid;
}

namespace koval::client {

class CXPButton;
class InPlaceEditor;

class CBillMoBanDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CBillMoBanDlg(QWidget* parent = nullptr);
  ~CBillMoBanDlg() override;

  int DoModal();
  bool OnInitDialog();
  void OnGridRowColChange();
  // The open editor's cell stored: false when refused (nothing else is done then).
  bool OnEditorKillFocus();
  void OnKeyDown(int key);
  void OnOK();
  void OnDelete();
  void OnConfirm();
  void OnCancel() { reject(); }
  // Makes a cell current, as the grid's row and column properties did.
  void SetCell(int row, int col);
  void Sync();

  BillTemplateListModel& Model() { return *model_; }
  InPlaceEditor& InPlace() { return *editor_; }

  int32_t m_nTableID = 0;     // input, before DoModal
  int32_t m_nTemplateID = 0;  // output after 确定
  int32_t m_nAccumulateCol = 0;

  ui::FlexGrid* m_Grid = nullptr;     // 1007
  QLineEdit* m_editor = nullptr;      // 9003, the in-place editor's edit
  CXPButton* m_btnDelete = nullptr;   // 1002
  CXPButton* m_btnConfirm = nullptr;  // 9014
  CXPButton* m_btnExit = nullptr;     // 9016

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Push();
  std::unique_ptr<BillTemplateListModel> model_;
  // After the model: it goes first, and no commit reaches a model that is gone.
  std::unique_ptr<InPlaceEditor> editor_;
  bool syncing_ = false;
};

}  // namespace koval::client
