#pragma once
// The bill-of-materials editor's window (module kind 13): the tree "产品及原材料" on the left,
// the composition grid of the product chosen in it on the right, the command column between
// them. What it shows and does is master::BomModel's; the window binds its controls to the model,
// runs the product picker and the file dialog the model's commands need, and keeps the look.
#include <cstdint>
#include <memory>

#include "client/master/BomModel.h"
#include "client/shell/CModuleWindow.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace koval::client {

class CTamselGrid;
class CXPButton;
class InPlaceEditor;

namespace master {
class PaneSplitter;
class TreeMirror;
}  // namespace master

class CBomDlg : public CModuleWindow {
  Q_OBJECT

 public:
  explicit CBomDlg(QWidget* parent = nullptr);
  ~CBomDlg() override;

  // CModuleWindow
  void ApplyModule(const ModuleRecord& record, Moment moment) override;
  bool HandleCommand(int commandId) override;
  bool SaveForQuestion() override;
  void Reused() override;
  void FirstShown() override;
  int ContextPopup() const override;

  void OnInitDialog();
  void ReloadForTable();
  void OnRefresh();
  void OnTreeSelChanged();
  void OnTreeSetFocus();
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
  void OnOK();
  void OnCancel() {}
  void OnKeyDown(int key);
  void OnPrint(int preview);
  void OnPreview(int preview);
  void OnExport();

  const master::BomModel& Model() const { return model_; }
  master::BomModel& Model() { return model_; }
  InPlaceEditor& Editor() { return *editor_; }
  QTreeWidgetItem* ItemOf(int node) const;

  // Set by the main view.
  int32_t m_nTableID = 0;
  int32_t m_nModuleKind = 13;
  int32_t m_nTreeTableID = 0;

  QTreeWidget* m_tree;
  CTamselGrid* m_grid;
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
  QGroupBox* m_frameTree;      // 9004
  QGroupBox* m_frameGrid;      // 9005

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
  void ShowHead();
  void ShowModel();
  // Commits an open editor before anything else is done: false when it was refused (nothing else
  // is done then).
  bool CloseEditors();
  template <class Command>
  void Run(Command&& command);

  AppSession session_;
  master::BomModel model_{session_};
  std::unique_ptr<master::TreeMirror> mirror_;
  // After the model: it goes first, and no commit reaches a model that is gone.
  std::unique_ptr<InPlaceEditor> editor_;
  master::PaneSplitter* splitter_ = nullptr;
  uint64_t shownHead_ = 0;
  bool initialised_ = false;
  int32_t initialisedTableId_ = 0;
  bool showing_ = false;
};

}  // namespace koval::client
