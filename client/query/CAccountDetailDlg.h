#pragma once
// The account-book window (module kind 10): the lines of one detail ledger for a period, as the
// summary book (总账) or the detail book (明细, one line per bill), with month totals, cumulative
// lines and a running balance; the ledger's first head field as its condition; refresh, print,
// preview, export and the column-width file. What it computes lives in AccountBookModel.
#include <QRadioButton>
#include <cstdint>
#include <string>

#include "client/query/AccountBookModel.h"
#include "client/query/ConditionControls.h"
#include "client/shell/CFlatDatetime1.h"
#include "client/shell/CModuleWindow.h"
#include "platform/ui/qt/FlexGrid.h"

namespace koval::client {

class CAccountDetailDlg : public CModuleWindow {
  Q_OBJECT

 public:
  explicit CAccountDetailDlg(QWidget* parent = nullptr);

  void ApplyModule(const ModuleRecord& record, Moment moment) override;
  bool HandleCommand(int commandId) override;
  void FirstShown() override;
  // The main grid (control 1007), which the view reads.
  const ui::FlexGrid* MainGrid() const { return m_gridLedger; }

  void OnInitDialog();
  void BuildGrid();
  void LoadHeadFields();
  void ReloadForTable();
  void OnQuery();
  void OnBookKindChanged();
  void FillData();
  void OnRefresh();
  void OnPrint(int preview);
  void OnPreview(int preview);
  void OnExport();
  void SaveColumnWidths();
  void OnGridDblClick();
  void OnGridRowColChange();
  void FillConditionCombo();
  void OnConditionComboKillFocus();
  void OnConditionEditKillFocus();
  void OnPickCondition();

  query::PrintRequest MakePrintRequest(int preview) const;

  int32_t m_nTableID = 0;
  std::string m_strTitle;
  int32_t m_bPreview = 0;
  int32_t m_nQueryRightID = 0;
  int32_t m_nPrintRightID = 0;
  int32_t m_nExportRightID = 0;
  int32_t m_nConditionID = 0;
  int32_t m_nBookKind = 0;  // 0 总账, 1 明细

  query::HeadFieldList m_heads;
  query::LedgerColumns m_columns;
  query::QueryGrid m_ledger;

  CFlatDatetime1* m_dtBegin;        // 1020
  CFlatDatetime1* m_dtEnd;          // 1038
  QRadioButton* m_radioSummary;     // 1054 "总账"
  QRadioButton* m_radioDetail;      // 1058 "明细"
  query::ConditionRow m_condition;  // label 1094, combo 50000, edit 50004, button 50008
  ui::FlexGrid* m_gridLedger;       // 1007
  ui::FlexGrid* m_gridSecond;       // 1008

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CreateConditionControls();
  void TakeConditionText(bool trimmed);
  bool twoHeaderRows() const;

  bool initialised_ = false;
  QWidget* conditions_;
};

}  // namespace koval::client
