#pragma once
// The bill query window (module kind 6) on screen: the period line, the head-condition rows, the
// product condition, the list grid and the per-bill summary grid in one place, the painted title
// and the order-state legend. What it does is QueryBillModel's; this class lays out the controls,
// hands what the operator typed to the model and shows the model again after each command.
#include <QLabel>
#include <QPushButton>
#include <array>
#include <cstdint>
#include <string>

#include "client/query/ConditionControls.h"
#include "client/query/FocusWatch.h"
#include "client/query/QueryBillModel.h"
#include "client/query/QueryTable.h"
#include "client/query/QueryWindow.h"
#include "client/widgets/CFlatDatetime1.h"
#include "client/widgets/CFlatEdit.h"

namespace koval::client {

class CQueryBillDlg : public QueryWindow {
  Q_OBJECT

 public:
  explicit CQueryBillDlg(QWidget* parent = nullptr);
  ~CQueryBillDlg() override;

  void ApplyModule(const ModuleRecord& record, Moment moment) override;
  bool HandleCommand(int commandId) override;
  std::optional<bool> CommandAvailable(int commandId) const override;
  void FirstShown() override;
  void SaveColumnWidths() override;

  query::QueryBillModel& Model() { return model_; }

  void OnInitDialog();
  void ReloadForTable();
  void OnQuery();
  void OnRefresh();
  void OnPrint(int preview);
  void OnPreview(int preview);
  void OnExport();
  void OnCopyData();
  void OnColumnFilter();
  void OnSetFixCol();
  void OnExtraFilter();
  void OnGridDblClick(int row, int col);
  void OnSummaryGridDblClick(int row, int col);
  void OnHeadLookup(int k);
  void OnHeadComboKillFocus(int k);
  void OnHeadEditKillFocus(int k);
  void OnProductLookup();
  void OnProductEditKillFocus();

  CFlatDatetime1* m_dtStart;  // 1020
  CFlatDatetime1* m_dtEnd;    // 1038
  CFlatEdit* m_edtRecorder;   // 1002
  CFlatEdit* m_edtFrom;       // 1003
  CFlatEdit* m_edtTo;         // 1004
  CFlatEdit* m_edtProduct;    // 1005
  QPushButton* m_btnProduct;  // 1016
  QLabel* m_lblProduct;       // 1087
  std::array<query::ConditionRow, 8> m_rows;
  query::QueryTable* m_grid;        // 1007
  query::QueryTable* m_gridDetail;  // 1008

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void OnSize();
  void CreateConditionRows();
  void ReadControls();
  void ShowModel();
  void ShowGrids();
  void ShowProductControls();
  void Follow(query::QueryBillModel::Click click, const query::QueryBillModel::BillCard& card);

  AppSession session_;
  query::QueryBillModel model_{session_};
  bool initialised_ = false;
  std::array<QLabel*, 5> periodLabels_{};
  query::FocusWatch productWatch_;
};

}  // namespace koval::client
