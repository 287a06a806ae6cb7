#pragma once
// The code-table editor's window (module kind 1): the grid of one user-defined basic table with
// its overlay edit. What it shows and does is master::CodeTableModel's; the window binds the grid,
// the edit and the main view's commands to it. The window's own command buttons are hidden: the
// main view's toolbar, menu and console drive it.
#include <cstdint>

#include "client/master/CodeTableModel.h"
#include "client/master/MasterWindow.h"

class QGroupBox;
class QLineEdit;

namespace koval::client {

class CBankDlg : public master::MasterWindow<master::CodeTableModel> {
  Q_OBJECT

 public:
  explicit CBankDlg(QWidget* parent = nullptr);
  ~CBankDlg() override;

  // CModuleWindow
  void ApplyModule(const ModuleRecord& record, Moment moment) override;
  bool HandleCommand(int commandId) override;
  void Reused() override;
  int ContextPopup() const override;

  void OnInitDialog() override;
  void ReloadForTable() override;
  void OnAdd();
  void OnDelete();
  void OnCellChanged();

  int32_t m_nTableID = 0;
  QLineEdit* m_edit;  // the in-place editor's edit
  QGroupBox* m_frame;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void ShowModel() override;
  std::pair<int32_t, int32_t> TableShown() const override { return {m_nTableID, 0}; }

 private:
  uint64_t shownHead_ = 0;
};

}  // namespace koval::client
