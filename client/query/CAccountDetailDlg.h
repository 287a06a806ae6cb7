#pragma once
// The account-book window (module kind 10) on screen: the period, the book-kind buttons, the
// head condition and the ledger grid under the painted title. What it does is
// AccountDetailModel's; this class hands the controls to the model and shows it again.
#include <QRadioButton>
#include <cstdint>
#include <string>

#include "client/query/AccountDetailModel.h"
#include "client/query/ConditionControls.h"
#include "client/query/QueryWindow.h"
#include "client/widgets/CFlatDatetime1.h"
#include "platform/ui/qt/FlexGrid.h"

namespace koval::client {

class CAccountDetailDlg : public QueryWindow {
  Q_OBJECT

 public:
  explicit CAccountDetailDlg(QWidget* parent = nullptr);

  void ApplyModule(const ModuleRecord& record, Moment moment) override;
  bool HandleCommand(int commandId) override;
  std::optional<bool> CommandAvailable(int commandId) const override;
  void FirstShown() override;
  void SaveColumnWidths() override;
  // The main grid (control 1007), which the view reads.
  const ui::FlexGrid* MainGrid() const override { return m_gridLedger; }

  query::AccountDetailModel& Model() { return model_; }

  void OnInitDialog();
  void ReloadForTable();
  void OnQuery();
  void OnBookKindChanged();
  void OnRefresh();
  void OnPrint(int preview);
  void OnPreview(int preview);
  void OnExport();
  void OnGridDblClick();
  void OnGridRowColChange();
  void OnConditionComboKillFocus();
  void OnConditionEditKillFocus();
  void OnPickCondition();

  CFlatDatetime1* m_dtBegin;        // 1020
  CFlatDatetime1* m_dtEnd;          // 1038
  QRadioButton* m_radioSummary;     // 1054 "总账"
  QRadioButton* m_radioDetail;      // 1058 "明细"
  query::ConditionRow m_condition;  // label 1094, combo 50000, edit 50004, button 50008
  ui::FlexGrid* m_gridLedger;       // 1007
  ui::FlexGrid* m_gridSecond;       // 1008

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void CreateConditionControls();
  void ReadControls();
  void ShowModel();

  AppSession session_;
  query::AccountDetailModel model_{session_};
  bool initialised_ = false;
  QWidget* conditions_;
};

}  // namespace koval::client
