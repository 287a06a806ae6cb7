#pragma once
// The template list of a bill type ("模板"): templates are named, given their accumulate column,
// deleted and chosen here. Each row keeps its template's id as the grid's row data.
#include <QDialog>
#include <cstdint>
#include <string>

class QPushButton;

namespace koval::ui {
class FlexGrid;
}

namespace koval::client {

class CMyedit;
class CXPButton;

class CBillMoBanDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CBillMoBanDlg(QWidget* parent = nullptr);

  int DoModal();
  bool OnInitDialog();
  void LoadTemplates();
  void OnGridRowColChange();
  void OnGridScroll();
  int PlaceEditor();
  int CommitCell();
  void OnEditorKillFocus();
  void OnKeyDown(int key);
  void OnOK();
  void OnDelete();
  void OnConfirm();
  void OnCancel() { reject(); }
  // Makes a cell current, as the grid's row and column properties did.
  void SetCell(int row, int col);

  int32_t m_nTableID = 0;
  int32_t m_nTemplateID = 0;
  int32_t m_nAccumulateCol = 0;
  int m_nCurRow = 0, m_nCurCol = 0, m_nRows = 0, m_nCols = 0;

  ui::FlexGrid* m_Grid = nullptr;     // 1007
  CMyedit* m_editor = nullptr;        // 9003
  CXPButton* m_btnDelete = nullptr;   // 1002
  CXPButton* m_btnConfirm = nullptr;  // 9014
  CXPButton* m_btnExit = nullptr;     // 9016

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool HasTemplates() const;
  bool editorOpen_ = false;
  bool settingCell_ = false;
};

}  // namespace koval::client
