#pragma once
// The code-table editor: one user-defined basic table (module kind 1) as a single grid, edited in
// place. Every changed cell is saved at once, rows are added and deleted one at a time; print,
// preview and export are the master-data windows' shared commands. The window's own command
// buttons are hidden: the main view's toolbar, menu and console drive it.
#include <cstdint>
#include <string>
#include <vector>

#include "client/master/MasterFields.h"
#include "client/shell/CModuleWindow.h"

class QGroupBox;

namespace koval::client {

class CMyedit;
class CTamselGrid;

class CBankDlg : public CModuleWindow {
  Q_OBJECT

 public:
  explicit CBankDlg(QWidget* parent = nullptr);

  // CModuleWindow
  void ApplyModule(const ModuleRecord& record, Moment moment) override;
  bool HandleCommand(int commandId) override;
  void Reused() override;
  void FirstShown() override;
  int ContextPopup() const override;

  // Creation: the head, the rows and the four fine rights.
  void OnInitDialog();
  // The window shows another table: head and rows again.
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
  void OnGridScroll();
  void OnEditKillFocus();
  // 1 when the edit was saved or nothing was to be done, 0 when it was refused.
  int CommitCell();
  void BeginEdit();
  void BuildGridHead();
  void FillRows();

  int32_t m_nTableID = 0;
  std::string m_strTitle;
  CTamselGrid* m_grid;
  CMyedit* m_edit;
  QGroupBox* m_frame;
  std::vector<int32_t> m_arrColFieldId;
  std::vector<std::string> m_arrColCaption;
  std::vector<int32_t> m_arrColType;
  std::vector<int32_t> m_arrColWidth;
  std::vector<int32_t> m_arrColAlign;
  std::vector<int32_t> m_arrNewRowIds;
  std::vector<int32_t> m_arrOwnRowIds;
  int32_t m_nRightAdd = 0;
  int32_t m_nRightModify = 0;
  int32_t m_nRightPrint = 0;
  int32_t m_nRightExport = 0;
  int m_nRow = 0;
  int m_nCol = 0;
  int m_nRows = 0;
  int m_nCols = 0;
  int m_bPreview = 0;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ConnectSignals();
  void InitialiseOnce();
  // Editing a row is open to the operator with the modify right, or for a row he added.
  bool MayModifyRow(int row) const;
  int32_t RowId(int row) const;
  void MoveTo(int row, int col);
  std::vector<int32_t> FieldAligns() const;

  bool initialised_ = false;
  int32_t initialisedTableId_ = 0;
  bool inKillFocus_ = false;
};

}  // namespace koval::client
