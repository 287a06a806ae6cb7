#pragma once
// The bill-of-materials editor's window (module kind 13): the tree "产品及原材料" on the left,
// the composition grid of the product chosen in it on the right, the command column between
// them. What it shows and does is master::BomModel's; the window binds its controls to the model,
// runs the product picker and the file dialog the model's commands need, and keeps the look.
#include <cstdint>
#include <memory>

#include "client/master/BomModel.h"
#include "client/master/MasterWindow.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace koval::client {

class CXPButton;

class CBomDlg : public master::MasterTreeWindow<master::BomModel> {
  Q_OBJECT

 public:
  explicit CBomDlg(QWidget* parent = nullptr);
  ~CBomDlg() override;

  // CModuleWindow
  void ApplyModule(const ModuleRecord& record, Moment moment) override;
  bool SaveForQuestion() override;
  int ContextPopup() const override;

  void OnInitDialog() override;
  void ReloadForTable() override;
  void OnTreeSelChanged();
  void OnTreeClick();
  void OnCellChanged();
  void OnGridClick() {}
  void OnAddRow();
  void OnDeleteRow();
  void OnNumberUp();
  void OnNumberDown();
  void OnProducts();
  // 1 when saved, else 0.
  int OnSave();
  void OnDeleteBom();
  void OnCopy();
  void OnPaste();

  // Set by the main view.
  int32_t m_nTableID = 0;
  int32_t m_nModuleKind = 13;
  int32_t m_nTreeTableID = 0;

  QLineEdit* m_edit;           // the in-place editor's edit
  QComboBox* m_combo;          // and its list
  QPushButton* m_btnProduct;   // 1016 "产品", beside the list
  CXPButton* m_btnAdd;         // 1022
  CXPButton* m_btnDelete;      // 1006
  CXPButton* m_btnSave;        // 1030
  CXPButton* m_btnDeleteBom;   // 1043
  CXPButton* m_btnCopy;        // 1044
  CXPButton* m_btnPaste;       // 211
  CXPButton* m_btnNumberUp;    // 207
  CXPButton* m_btnNumberDown;  // 208
  CXPButton* m_btnRefresh;     // 1042, hidden

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void ShowModel() override;
  std::pair<int32_t, int32_t> TableShown() const override { return {m_nTableID, 0}; }

 private:
  void CreateControls();
  void ConnectSignals();
  void SetTips();
  void ShowHead();
};

}  // namespace koval::client
