#pragma once
// The month-end window (月末结账): the view of SettleModel. The list shows the periods of the
// working year with their marks and settled state; the buttons run the model's commands, and
// settling shows the waiting program while the service works.
#include "client/admin/SystemPanel.h"
#include "client/finance/SettleModel.h"

class QGroupBox;
class QLabel;
class QLineEdit;

namespace koval::client {

class CMyListCtrl;
class CXPButton;

class CSettleDlg : public SystemPanel {
  Q_OBJECT

 public:
  explicit CSettleDlg(QWidget* parent = nullptr);

  bool HandleCommand(int commandId) override;

  void OnInitDialog();
  void OnRefresh();
  void OnClickMonthList();
  void OnSelectAll();
  void OnClearAll();
  void OnInvertSelection();
  void OnSettle();
  void OnUnSettle();
  void OnComputeCost();
  void OnToggleUnsettleMode();
  void OnKillFocusCostAmount();
  void OnBatchAudit();
  void OnVoucherSettings();

  SettleModel& Model() { return model_; }

  CMyListCtrl* MonthList;        // 1063
  CXPButton* BatchAuditButton;   // 1085 "批量审核(&B)"
  CXPButton* SelectAllButton;    // 1006 "全部选择(&L)"
  CXPButton* ClearAllButton;     // 1007 "全部清空(&Q)"
  CXPButton* InvertButton;       // 1004 "反向选择(&F)"
  CXPButton* SettleButton;       // 1017 "结    账(&G)"
  CXPButton* UnSettleButton;     // 1016 "反结账(&U)", shown in un-settle mode
  CXPButton* ToggleButton;       // 1005 "显示反结账(&Z)", hidden
  CXPButton* VoucherButton;      // 1018 "转凭证设置(&T)"
  CXPButton* ComputeCostButton;  // 1158 "计算成本(&J)"
  CXPButton* RefreshButton;      // 1042, hidden
  QLabel* CostAmountLabel;       // 1132, hidden
  QLineEdit* CostAmountEdit;     // 1131, hidden
  QGroupBox* Frame;              // 1025 "结账情况"

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The list anew from the model's rows, and the buttons of the mode.
  void ShowRows();
  void ShowMarks();

  AppSession session_;
  SettleModel model_{session_};
};

}  // namespace koval::client
