#pragma once
// Batch audit ("批量审核"): the widgets of an AllAuditModel, which audits every unaudited bill of a
// bill type (or of every bill and order type) inside a period, for a maker and a number range.
// Mode 0 audits the opener's bill type; mode 1 lets the operator choose the type.
#include <QDialog>
#include <cstdint>

#include "client/bill/AllAuditModel.h"
#include "client/bill/BillSession.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace koval::client {

class CFlatDatetime1;
class CXPButton;

class CAllAuditDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAllAuditDlg(QWidget* parent = nullptr);

  int DoModal();
  bool OnInitDialog();
  int FillMakers();
  int FillBillTypes();
  int UpdateNumberRange();
  void OnNumberChange();
  void OnAllPeriod();
  void OnAllMakers();
  void OnAllBillTypes();
  void OnBillTypeChange();
  void OnAudit();
  void OnAuditState();

  int32_t m_nTableID = 0;  // set by the opener; the chosen type in mode 1
  int32_t m_nMode = 0;
  AllAuditModel& Model() { return model_; }

  CFlatDatetime1* m_dateFrom = nullptr;      // 1020
  CFlatDatetime1* m_dateTo = nullptr;        // 1038
  QCheckBox* m_checkAllPeriod = nullptr;     // 1009
  QComboBox* m_comboMaker = nullptr;         // 4006
  QCheckBox* m_checkAllMakers = nullptr;     // 1010
  QSpinBox* m_spinFirst = nullptr;           // 12046 with 12041
  QSpinBox* m_spinLast = nullptr;            // 12047 with 12042
  QLabel* m_labelBillType = nullptr;         // 1109
  QComboBox* m_comboBillType = nullptr;      // 1110
  QCheckBox* m_checkAllBillTypes = nullptr;  // 1011
  CXPButton* m_btnAudit = nullptr;           // 4007
  CXPButton* m_btnState = nullptr;           // 4008
  CXPButton* m_btnExit = nullptr;            // 2

 private:
  // The operator's input into the model, and the model into the widgets.
  void Push();
  void Sync();

  AppBillSession session_;
  AllAuditModel model_{session_};
  bool syncing_ = false;
};

}  // namespace koval::client
