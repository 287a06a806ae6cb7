#pragma once
// The audit state of a bill type's bills dated up to the login date ("审核情况"): unaudited,
// audited or all, with the auditor; the widgets of an AuditStateModel.
#include <QDialog>
#include <cstdint>

#include "client/bill/AuditStateModel.h"
#include "client/bill/BillSession.h"

class QTreeWidget;

namespace koval::client {

class CXPButton;

class CAuditStateDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAuditStateDlg(QWidget* parent = nullptr);

  int DoModal() { return exec(); }
  void SetupColumns();
  void ShowNotAudited() { Show(0); }
  void ShowAudited() { Show(1); }
  void ShowAll() { Show(2); }

  int32_t m_nTableID = 0;                // set by the opener
  QTreeWidget* m_list = nullptr;         // 12000
  CXPButton* m_btnNotAudited = nullptr;  // 12042
  CXPButton* m_btnAudited = nullptr;     // 4007
  CXPButton* m_btnAll = nullptr;         // 12064
  CXPButton* m_btnExit = nullptr;        // 1

 private:
  void Show(int flag);
  AppBillSession session_;
};

}  // namespace koval::client
