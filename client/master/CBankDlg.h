#pragma once
// The code-table editor's window (module kind 1): the grid of one user-defined basic table with
// its overlay edit. What it shows and does is master::CodeTableModel's; the window binds the grid,
// the edit and the main view's commands to it. The window's own command buttons are hidden: the
// main view's toolbar, menu and console drive it.
#include <cstdint>
#include <memory>

#include "client/master/CodeTableModel.h"
#include "client/shell/CModuleWindow.h"

class QGroupBox;
class QLineEdit;

namespace koval::client {

class CTamselGrid;
class InPlaceEditor;

class CBankDlg : public CModuleWindow {
  Q_OBJECT

 public:
  explicit CBankDlg(QWidget* parent = nullptr);
  ~CBankDlg() override;

  // CModuleWindow
  void ApplyModule(const ModuleRecord& record, Moment moment) override;
  bool HandleCommand(int commandId) override;
  void Reused() override;
  void FirstShown() override;
  int ContextPopup() const override;

  void OnInitDialog();
  void ReloadForTable();
  void OnRefresh();
  void OnAdd();
  void OnDelete();
  void OnPrint(int preview);
  void OnPreview(int preview);
  void OnExport();
  void OnOK();
  void OnCancel() {}
  void OnKeyDown(int key);
  void OnCellChanged();
  // The open editor committed before a command: false when refused (the command stops).
  bool OnEditKillFocus();

  const master::CodeTableModel& Model() const { return model_; }
  master::CodeTableModel& Model() { return model_; }
  InPlaceEditor& Editor() { return *editor_; }

  int32_t m_nTableID = 0;
  CTamselGrid* m_grid;
  QLineEdit* m_edit;  // the in-place editor's edit
  QGroupBox* m_frame;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void ConnectSignals();
  void InitialiseOnce();
  // The grid, its head and the edit as the model has them now.
  void ShowModel();

  AppSession session_;
  master::CodeTableModel model_{session_};
  // After the model: it goes first, and no commit reaches a model that is gone.
  std::unique_ptr<InPlaceEditor> editor_;
  uint64_t shownHead_ = 0;
  bool initialised_ = false;
  int32_t initialisedTableId_ = 0;
};

}  // namespace koval::client
