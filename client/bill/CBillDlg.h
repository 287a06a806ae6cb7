#pragma once
// The bill window: one window per user-defined bill type (module kinds 4 and 11), hosted by the
// main view. It shows a title, up to eight head fields around the date, number, entered-by and
// audited-by fields, and the body grid with its computed columns and totals; it saves, loads,
// pages through, audits and deletes bills, prints and previews them, keeps templates and exports.
// What it computes lives in the headless classes beside it (BillFormulas, BillSaveTexts,
// BillSheetTexts, LookupIdCache, BillLayout); the handlers keep the names the main view routes
// its commands to.
#include <QDate>
#include <QFont>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/bill/BillColumn.h"
#include "client/bill/BillFormulas.h"
#include "client/bill/BillHeadField.h"
#include "client/bill/BillSheetTexts.h"
#include "client/bill/GridTexts.h"
#include "client/bill/LookupIdCache.h"
#include "client/shell/CModuleWindow.h"
#include "common/BillSaveRecord.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace koval::ui {
class FlexGrid;
}

namespace koval::client {

class CFlatDatetime1;
class CFlatEdit;
class CMyStatic;
class CMycombobox;
class CMyedit;
class CTamselGrid;

class CBillDlg : public CModuleWindow {
  Q_OBJECT

 public:
  explicit CBillDlg(QWidget* parent = nullptr);
  ~CBillDlg() override;

  // --- The main view's side ---
  void ApplyModule(const ModuleRecord& record, Moment moment) override;
  bool HandleCommand(int commandId) override;
  bool SaveForQuestion() override;
  void Reused() override;
  void FirstShown() override;
  int ContextPopup() const override;
  const ui::FlexGrid* MainGrid() const override;

  // --- Opening, rights and head fields ---
  bool OnInitDialog();
  void OnSize();
  void OnOK();
  void OnMouseMove(const QPoint& point);
  void LoadHeadFields();
  void FillHeadCombo(int slot);
  void OnHeadLookup(int slot);
  void OnHeadComboKillFocus(int slot);
  void OnHeadEditKillFocus(int slot);
  void OnFileLocation() {}
  // Whether an action guarded by the fine right passes: its id is 0 or the operator holds it.
  bool FineRightCheck(int32_t rightId) const;

  // --- Body grid and cell entry ---
  void BuildGrid();
  void OnGridRowColChange();
  void OnGridScroll();
  int StartCellEdit();
  void FillFilteredCombo(int col);
  void OnCellEditKillFocus();
  void OnCellComboKillFocus();
  void OnCellComboEditChange();
  int CheckCellInput(int typeCode, std::string text);
  void OnKeyDown(int key);
  void SetLookupId(int row, int key, int32_t id, int mode);

  // --- Formulas and totals ---
  void LoadFormulas();
  void CollectFormulaRefs(const std::string& text) { m_formulas.CollectFormulaRefs(text); }
  bool IsFormulaSource(int column) const { return m_formulas.IsFormulaSource(column); }
  bool CurrentColumnHasFormula() const;
  void SubstituteCellValue(const std::string& oldText, const std::string& newText, int column);
  void EvaluateRowFormulas(int row, int edited);
  void EvaluateImportedRowFormulas(int row);
  void SumColumn(int column);

  // --- Save texts and saving ---
  std::string BuildHeadData();
  std::string GetLookupId(int column, int row);
  bool OnSave();
  bool ValidateBeforeSave();
  bool SaveBill();
  bool CheckHeadRequired();
  int FindEmptyRequiredHeadField();
  int FindEmptyRequiredColumn();
  int CheckSeveralOrdersRemaining(int32_t orderTableId, int32_t orderBillId);
  int CheckOrderRemainingAtSave(int32_t orderTableId, int32_t orderBillId);

  // --- New bill, loading and navigation ---
  void OnNew();
  int GetNextBillNumber();
  void LoadBill(int32_t billid);
  void OnFirst();
  void OnPrevious();
  void OnNext();
  void OnLast();
  int HasMoreAfterNext();
  void OnSearch();
  int ClearBillData();
  void ClearBillForm();
  void EnableDatePicker();
  int DisableDatePicker();

  // --- Rows, bill deletion and audit ---
  void OnAdd();
  void OnInsertRow();
  void OnDelete();
  void OnAudit();
  int InsertLookupRow(int row);
  int RemoveLookupRow(int row);
  int SetAudited();
  int ClearAudited();
  void IsAudited();
  void OnBatchAudit();

  // --- Printing ---
  void OnPrint(int preview = 0);
  void OnPreview();

  // --- Templates ---
  void OnSelectTemplate();
  void ApplyTemplate();
  void OnSaveTemplate();
  void OnTemplateCount();

  // --- Export, column widths, combo refresh, head editing ---
  void OnExport();
  // The export itself, to a chosen path (OnExport asks for it).
  void ExportTo(const std::string& path);
  void SaveColumnWidths() override;
  void OnRefreshCombos();
  void EnableEditing();
  void DisableEditing();

  // --- Committing a cell and picking items ---
  bool RecalcRowAfterPick();
  void OnProducts();
  void StripeRow(int row);
  void StripeRows();
  void DeriveRowFromItem(int32_t id, const std::string& name);
  void DeriveRowWithQuantity(int32_t id, const std::string& name, const std::string& quantity,
                             int quantityCol, int decimals);

  // --- The grid as the engines see it, and its current cell ---
  GridTexts& Texts() { return *m_texts; }
  int GridRow() const { return m_gridRow; }
  int GridCol() const { return m_gridCol; }
  // Makes a cell current; a change raises RowColChange as the grid does.
  void SetGridCell(int row, int col);
  void SetGridRow(int row) { SetGridCell(row, m_gridCol); }
  void SetGridCol(int col) { SetGridCell(m_gridRow, col); }
  int DataRowCount() const;
  int FirstDataRow() const;
  std::string Cell(int row, int col) const;
  void SetCell(int row, int col, const std::string& text);
  // What the head shows, for printing and export.
  BillHeadTexts HeadTexts() const;
  std::string NumberText() const;
  static std::string BillNumberText(int32_t number);

  // --- Members shared by the window's parts ---
  int32_t m_nTableID = 0;
  std::string m_strDoublePrint, m_strDoublePrintData;
  int32_t m_bShowBom = 0;
  std::string m_strBillName;
  QDate m_dtBillDate;
  int32_t m_nRightNew = 0, m_nRightModify = 0, m_nRightPrint = 0, m_nRightExport = 0,
          m_nRightAudit = 0, m_nRightUnaudit = 0, m_nRightToVoucher = 0, m_nRightUndoCarry = 0;
  int m_bNewBill = 0;
  int m_bAudited = 0, m_bConfirmed = 0;
  int32_t m_nDDTag = 0;
  int32_t m_nDDBillID = 0;
  std::string m_strDDMoreBill, m_strDDMoreBillLoaded;
  int m_bMoreBill = 0, m_bMoreBillLoaded = 0, m_bRowsMoreBill = 0, m_bRowsMoreBillLoaded = 0;
  std::vector<std::string> m_arrRowBillID, m_arrRowNumberID;
  std::string m_szDDDate;
  int32_t m_nVoucherID = 0;
  int m_bHeadEditable = 0;
  int m_nSecondRowFields = 0;
  int m_bHasDiscountColumn = 0;
  double m_dDiscountRate = 100.0;
  std::vector<BillHeadField> m_headFields;
  std::vector<int32_t> m_arrHeadID;
  std::vector<std::string> m_arrHeadText;
  int m_nCurRow = 0, m_nCurCol = 0, m_nRows = 0, m_nCols = 0;
  std::vector<BillColumn> m_columns;
  LookupIdCache m_lookupIds;
  BillFormulas m_formulas;
  BillSaveRecord m_record;
  int32_t m_nTemplateID = 0, m_nAccumulateCol = 0, m_bTemplateSaved = 0;
  int m_bImported = 0;  // the import mark of the transfer commands, reset by loading

  // --- Controls (public so the tests drive them as an operator would) ---
  CTamselGrid* m_Grid = nullptr;             // 1007
  CFlatDatetime1* m_datePicker = nullptr;    // 1093
  CFlatEdit* m_editNumber = nullptr;         // 1092
  CFlatEdit* m_editRecorder = nullptr;       // 1012
  CFlatEdit* m_editAuditor = nullptr;        // 1032
  CFlatEdit* m_editSearch = nullptr;         // 19020
  CFlatEdit* m_editTemplateCount = nullptr;  // 19021
  QPushButton* m_btnSearch = nullptr;        // 1004
  QPushButton* m_btnSaveTemplate = nullptr;  // 1009
  QPushButton* m_btnSave = nullptr;          // 1030
  QPushButton* m_btnPrint = nullptr;         // 9009
  QPushButton* m_btnFirst = nullptr;         // 1003
  QPushButton* m_btnPrevious = nullptr;      // 1005
  QPushButton* m_btnNext = nullptr;          // 1008
  QPushButton* m_btnLast = nullptr;          // 19000
  CMyedit* m_cellEdit = nullptr;             // 1002
  CMycombobox* m_cellCombo = nullptr;        // 1000
  QPushButton* m_btnProducts = nullptr;      // 1016 产品
  QPushButton* m_btnFileLocation = nullptr;  // 1159
  QLabel* m_stampAudited = nullptr;          // 1046 已审核
  QLabel* m_stampStopped = nullptr;          // 1047 已停用
  QLabel* m_stampCarried = nullptr;          // 1048 已结转
  QLabel* m_stampAllocated = nullptr;        // 1049 已分配
  CMyStatic* m_staticSource = nullptr;       // 1107
  CMyStatic* m_staticStatus = nullptr;       // 1109
  CMyStatic* m_staticPrinted = nullptr;      // 1110 此单据已打印
  CMyStatic* m_staticVoucher = nullptr;      // 1113 已转入财务凭证
  struct HeadSlot {
    QLabel* label = nullptr;
    CFlatEdit* edit = nullptr;      // made at the first layout, kind 编辑框
    QComboBox* combo = nullptr;     // kind 组合框
    QToolButton* lookup = nullptr;  // '..' of an edit with a source table
  };
  std::array<HeadSlot, kHeadSlots> m_slots;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class FlexGridTexts;
  enum class OpenEditor { None, Edit, Combo };

  void CreateControls();
  void ConnectSignals();
  void CreateHeadControl(int slot, const QRect& rect);
  void UpdateData(bool save);
  FormulaGrid Formula();
  const BillColumn* ColumnOf(int gridCol) const { return ColumnAt(m_columns, gridCol); }
  const std::string& UserName() const;
  int32_t ZtId() const;
  bool Modifiable() const;  // the 修改 right, or a new bill being added
  void MarkChanged();       // EditState 3 unless a new bill is being added
  void HideCellEditors();
  // The open cell editor commits once when the focus leaves it (or the window moves the focus).
  void CommitOpenEditor();
  void HideStamps();
  void ResetGridToTotalRow();
  void SetTotalCaption(int totalRow);
  void RefreshTotalsAndAmounts();
  void RemoveGridRow(int row);
  void AppendGridRow(const std::vector<std::string>& cells);
  // Whether the month of a date is settled (before the account set's start: the opening
  // period). NoObject and BadAnswer have told the operator.
  enum class MonthState { Open, Settled, NoObject, BadAnswer };
  MonthState MonthStateOf(const QDate& date);
  void TrimRowCommas(int row);
  void ResetSourceState();
  // The current row's data-row number as "%d".
  std::string DataRowNumber(int gridRows) const;

  std::unique_ptr<GridTexts> m_texts;
  int m_gridRow = 0, m_gridCol = 0;
  bool m_settingCell = false;
  OpenEditor m_openEditor = OpenEditor::None;
  bool m_headControlsMade = false;
  bool m_initialised = false;
  QFont m_fontHead;
  QGroupBox* m_frameGrid = nullptr;
  QGroupBox* m_frameHead = nullptr;
  QGroupBox* m_frameSearch = nullptr;
  QLabel* m_picture1119 = nullptr;
  QLabel* m_picture1059 = nullptr;
  QLabel* m_labelDate = nullptr;
  QLabel* m_labelNumber = nullptr;
  QLabel* m_labelAuditor = nullptr;
  QLabel* m_labelRecorder = nullptr;
  QLabel* m_labelSearch = nullptr;
  QLabel* m_labelCount = nullptr;
};

}  // namespace koval::client
