#pragma once
// The product window (module kinds 2 and 7): the category tree on the left, the grid of the
// selected node's siblings or of its detail items on the right, the command column between them.
// What it shows and does is master::ProductModel's; the window binds its controls to the model,
// runs the filter dialogs and the file dialog the model's commands need, and keeps the look.
#include <cstdint>
#include <memory>
#include <string>

#include "client/master/MasterWindow.h"
#include "client/master/ProductModel.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace koval::client {

class CXPButton;

class CCpDlg : public master::MasterTreeWindow<master::ProductModel> {
  Q_OBJECT

 public:
  explicit CCpDlg(QWidget* parent = nullptr);
  ~CCpDlg() override;

  // CModuleWindow
  void ApplyModule(const ModuleRecord& record, Moment moment) override;
  bool HandleCommand(int commandId) override;
  void Reused() override;
  int ContextPopup() const override;

  void OnInitDialog() override;
  void ReloadForTable() override;
  void OnTreeSelChanged();
  void OnTreeKillFocus();
  void OnTreeClick();
  void OnCellChanged(bool click);
  void OnDetail();
  void OnExitDetail();
  void OnCategoryChange(int clicked);
  void OnAddSibling();
  void OnAddChild();
  void OnAddDetail();
  void OnDelete();
  void OnDeleteDetail();
  void OnNumberUp();
  void OnNumberDown();
  void OnRenumberDetails();
  void OnLocate();
  void OnUploadDrawing();

  int32_t m_nTableID = 0;
  int32_t m_nKind = 2;

  QLineEdit* m_edit;             // the in-place editor's edit
  QComboBox* m_combo;            // and its list
  CXPButton* m_btnAddSibling;    // 1022
  CXPButton* m_btnAddChild;      // 1005
  CXPButton* m_btnDelete;        // 1006
  CXPButton* m_btnRefresh;       // 1042
  CXPButton* m_btnDetail;        // 1008
  CXPButton* m_btnAddDetail;     // 1023
  CXPButton* m_btnDeleteDetail;  // 1017
  CXPButton* m_btnExitDetail;    // 1024
  CXPButton* m_btnNumberUp;      // 207
  CXPButton* m_btnNumberDown;    // 208
  CXPButton* m_btnRenumber;      // 210
  CXPButton* m_btnLocate;        // 1148
  CXPButton* m_btnUpload;        // 1159, never shown
  QGroupBox* m_groupCategory;    // 1121
  QRadioButton* m_radioFinished;
  QRadioButton* m_radioRaw;
  QRadioButton* m_radioOther;
  QButtonGroup* m_categories;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void ShowModel() override;
  std::pair<int32_t, int32_t> TableShown() const override { return {m_nTableID, m_nKind}; }

 private:
  void CreateControls();
  void ConnectSignals();
  void SetTips();
};

}  // namespace koval::client
