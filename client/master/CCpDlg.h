#pragma once
// The product window (module kinds 2 and 7): the category tree on the left, the grid of the
// selected node's siblings or of its detail items on the right, the command column between them.
// What it shows and does is master::ProductModel's; the window binds its controls to the model,
// runs the filter dialogs and the file dialog the model's commands need, and keeps the look.
#include <cstdint>
#include <memory>
#include <string>

#include "client/master/ProductModel.h"
#include "client/shell/CModuleWindow.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace koval::client {

class CTamselGrid;
class CXPButton;
class InPlaceEditor;

namespace master {
class PaneSplitter;
class TreeMirror;
}  // namespace master

class CCpDlg : public CModuleWindow {
  Q_OBJECT

 public:
  explicit CCpDlg(QWidget* parent = nullptr);
  ~CCpDlg() override;

  // CModuleWindow
  void ApplyModule(const ModuleRecord& record, Moment moment) override;
  bool HandleCommand(int commandId) override;
  void Reused() override;
  void FirstShown() override;
  int ContextPopup() const override;

  void OnInitDialog();
  void ReloadForTable();
  void OnTreeSelChanged();
  void OnTreeSetFocus();
  void OnTreeKillFocus();
  void OnTreeClick();
  void OnCellChanged(bool click);
  void OnDetail();
  void OnExitDetail();
  void OnRefresh();
  void OnKeyDown(int key);
  void OnOK();
  void OnCancel() {}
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
  void OnPrint(int preview);
  void OnPreview(int preview);
  void OnExport();

  const master::ProductModel& Model() const { return model_; }
  master::ProductModel& Model() { return model_; }
  InPlaceEditor& Editor() { return *editor_; }
  // The tree item of a node of the model.
  QTreeWidgetItem* ItemOf(int node) const;

  int32_t m_nTableID = 0;
  int32_t m_nKind = 2;

  QTreeWidget* m_tree;
  CTamselGrid* m_grid;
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
  QGroupBox* m_frameTree;  // 9004
  QGroupBox* m_frameGrid;  // 9005

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void ConnectSignals();
  void InitialiseOnce();
  void SetTips();
  // Every control as the model has it now.
  void ShowModel();
  // Commits an open editor before anything else is done: false when it was refused (nothing else
  // is done then).
  bool CloseEditors();
  // Runs a model command after committing the open editor, then shows the model.
  template <class Command>
  void Run(Command&& command);

  AppSession session_;
  master::ProductModel model_{session_};
  std::unique_ptr<master::TreeMirror> mirror_;
  // After the model: it goes first, and no commit reaches a model that is gone.
  std::unique_ptr<InPlaceEditor> editor_;
  master::PaneSplitter* splitter_ = nullptr;
  uint64_t shownHead_ = 0;
  bool initialised_ = false;
  int32_t initialisedTableId_ = 0;
  int32_t initialisedKind_ = 0;
  bool showing_ = false;
};

}  // namespace koval::client
