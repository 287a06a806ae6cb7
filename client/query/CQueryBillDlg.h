#pragma once
// The bill query window (module kind 6): the lines of the bills of one bill or order type in a
// period, narrowed by bill numbers, recorder, up to eight head-field conditions and a product
// category; a list grid with a totals row, a per-bill summary grid, print, preview, export,
// a column filter, frozen columns and the copy of its rows for a bill's paste. What it computes
// lives in BillQueryModel and HeadFilter; this class holds the controls and the handlers.
#include <QLabel>
#include <QPushButton>
#include <array>
#include <cstdint>
#include <string>

#include "client/query/BillQueryModel.h"
#include "client/query/ConditionControls.h"
#include "client/query/PrintRequest.h"
#include "client/shell/CFlatDatetime1.h"
#include "client/shell/CFlatEdit.h"
#include "client/shell/CModuleWindow.h"
#include "platform/ui/qt/FlexGrid.h"

namespace koval::client {

class CQueryBillDlg : public CModuleWindow {
  Q_OBJECT

 public:
  explicit CQueryBillDlg(QWidget* parent = nullptr);

  void ApplyModule(const ModuleRecord& record, Moment moment) override;
  bool HandleCommand(int commandId) override;
  void FirstShown() override;
  // The main grid (control 1007), which the view reads.
  const ui::FlexGrid* MainGrid() const { return m_grid; }

  // Initialisation: dates, head fields, grid, rights.
  void OnInitDialog();
  void LoadHeadFields();
  void BuildGrid();
  void ReloadForTable();
  int IsOrderQuery();

  void OnQuery();
  void RunQuery();
  void OnRefresh();
  void OnGridDblClick(int row, int col);
  void OnSummaryGridDblClick(int row, int col);
  void FillBillSummary();
  void OnPrint(int preview);
  void OnPreview(int preview);
  void OnExport();
  void SaveColumnWidths();
  void SaveDetailColumnWidths();
  void OnCopyData();
  void OnColumnFilter();
  void OnSetFixCol();
  void OnExtraFilter();

  // The head-condition rows (k = 0 to 7) and the product condition.
  std::string BuildHeadFilter() const;
  void FillHeadCombo(int k);
  void OnHeadLookup(int k);
  void OnHeadComboKillFocus(int k);
  void OnHeadEditKillFocus(int k);
  void OnProductLookup();
  void OnProductEditKillFocus();

  // The print job of what the window shows (print arguments 1 to 15).
  query::PrintRequest MakePrintRequest(int preview) const;
  // The grid on view: the list, or the summary after a double click on columns 0 or 1.
  const query::QueryGrid& ShownGrid() const;
  bool SummaryShown() const { return summaryShown_; }

  // Set by the main view.
  std::string m_strDoublePrint;
  std::string m_strDoublePrintData;
  int32_t m_nQueryTableID = 0;
  std::string m_strTitle;
  int32_t m_nSourceTableID = 0;
  int32_t m_bOrderQuery = 0;

  int32_t m_nFixedCols = 0;
  int32_t m_bPreview = 0;
  int32_t m_nLateConditions = 0;
  int32_t m_nQueryRightID = 0;
  int32_t m_nPrintRightID = 0;
  int32_t m_nExportRightID = 0;
  // The product (category) condition.
  int32_t m_nProductID = 0;
  int32_t m_nProductFieldID = 0;
  int32_t m_nProductTableID = 0;
  int32_t m_bProductDetail = 1;
  std::string m_strProductName;
  // The extra amount filter's texts while one query runs.
  std::string m_strAmountFrom;
  std::string m_strAmountTo;

  query::HeadFieldList m_heads;
  query::BillQueryColumns m_columns;
  query::QueryGrid m_list;
  query::QueryGrid m_summary;
  query::BillQueryRun m_run;

  CFlatDatetime1* m_dtStart;  // 1020
  CFlatDatetime1* m_dtEnd;    // 1038
  CFlatEdit* m_edtRecorder;   // 1002
  CFlatEdit* m_edtFrom;       // 1003
  CFlatEdit* m_edtTo;         // 1004
  CFlatEdit* m_edtProduct;    // 1005
  QPushButton* m_btnProduct;  // 1016
  QLabel* m_lblProduct;       // 1087
  std::array<query::ConditionRow, 8> m_rows;
  ui::FlexGrid* m_grid;        // 1007
  ui::FlexGrid* m_gridDetail;  // 1008

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnSize();
  void CreateConditionRow(int k);
  void ShowList();
  void ShowSummary();
  void OpenBillCard(int billId);
  bool twoHeaderRows() const;

  bool initialised_ = false;
  bool summaryShown_ = false;
  std::array<QLabel*, 5> periodLabels_{};
};

}  // namespace koval::client
