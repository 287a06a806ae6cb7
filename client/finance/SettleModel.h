#pragma once
// What the month-end window CSettleDlg computes and does, without widgets: the periods of the
// working year with their settled state, the marks, and the three commands on the marked
// periods (settle, reverse, compute cost) through the month-settlement service, each guarded by
// its fine right and by the order rules; the cost-sharing amount of the period last clicked.
//
// Settling or costing several months is one action, done whole or not at all: the service runs
// every month in one transaction, so a failure part way leaves every month (its costs, the costs
// in its bills, its settled mark) as the action found it.
#include <cstdint>
#include <string>
#include <vector>

#include "client/admin/FineRight.h"
#include "client/finance/FinanceCommon.h"
#include "client/shell/ClientSession.h"
#include "client/widgets/ServerAsk.h"
#include "server/period/IMonthSettle.h"

namespace koval::client {

struct SettleRow {
  int32_t period = 0;  // 0 the opening period, else the month
  std::string label;   // "前期" or "%02d月"
  bool settled = false;
  bool marked = false;
};

class SettleModel {
 public:
  enum class Mode { Settle = 0, Unsettle = 1 };

  explicit SettleModel(ClientSession& session) : session_(session) {}

  // The list, then the fine rights of the month-end function.
  void OnInitDialog();
  // The periods anew from the service, every mark gone. The login date and the account set's
  // start date come from the session.
  void FillMonthList();
  void OnRefresh() { FillMonthList(); }

  // A click on a row: its mark toggles as the mode allows, and the amount of a period not yet
  // settled is read into CostAmount (emptied for a settled one).
  void OnClickMonthList(int row);
  void OnSelectAll();
  void OnClearAll();
  void OnInvertSelection();
  bool MayMark(int row) const;

  // Each answers true when the command was carried out (the list is then refilled).
  bool OnSettle();
  bool OnUnSettle();
  bool OnComputeCost();
  void OnToggleUnsettleMode();
  // The amount's check when the edit loses the focus: false after the refusal, the amount
  // emptied.
  bool OnKillFocusCostAmount();
  // Whether the batch-audit dialog and the voucher-template window may be opened.
  bool OnBatchAudit() const;
  bool OnVoucherSettings() const;

  const std::vector<SettleRow>& Rows() const { return rows_; }
  Mode mode() const { return mode_; }
  // The periods the last command collected, in the order sent; 0 is the opening period.
  const std::vector<int32_t>& SelectedMonths() const { return selected_; }

  std::string CostAmount;  // edit 1131
  int32_t BatchAuditRight = kUnknownFineRight;
  int32_t SettleRight = kUnknownFineRight;
  int32_t VoucherRight = kUnknownFineRight;

 private:
  enum class Command { Settle, Unsettle, ComputeCost };
  struct Dates {
    Day login;
    Day start;
    bool sameYear() const { return login.year == start.year; }
  };
  // False when the session has no dates to build the list from.
  bool ReadDates(Dates& dates) const;
  // The marked periods in the order the command sends them; false after telling the operator.
  bool Collect(Command command);
  bool CollectForward(Command command);
  bool CollectBackward();
  bool SettleMonths();
  // The marked months settled (record) or costed in one service call; false after telling the
  // operator.
  bool RunWhole(Command command);
  void Done(Command command);
  // What the costing of the marked months left uncosted ("测试入库单(2行)、…"); empty when nothing
  // was or it could not be told.
  std::string UncostedBills() const;
  // Before a reversal: the vouchers already made from the months it reopens, named in a question;
  // true when there are none or the operator reverses all the same.
  bool VouchersMayStay(const ServerAsk<IMonthSettle>& settlement);
  int32_t Year() const;
  int32_t PeriodOfRow(int row) const;

  ClientSession& session_;
  std::vector<SettleRow> rows_;
  std::vector<int32_t> selected_;
  Mode mode_ = Mode::Settle;
  Dates dates_;
};

}  // namespace koval::client
