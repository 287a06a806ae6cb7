#pragma once
// The checks every part of the bill window makes alike: a fine right held, the bill open to
// change, its month settled, the stored bill still as it was read, and the log line of an action
// on it. A check that finds the stored bill changed elsewhere has the window read it again (the
// window's loading, given as `reload`): no part reaches the loading for it.
#include <QDate>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/bill/BillRights.h"
#include "client/bill/BillServer.h"
#include "client/bill/BillSession.h"
#include "client/bill/BillWindowState.h"

namespace koval::client {

class BillRules {
 public:
  BillRules(BillSession& session, BillServer& server, const BillRights& rights, BillState& bill)
      : session_(session), server_(server), rights_(rights), bill_(bill) {}

  bool FineRightCheck(int32_t rightId) const;
  const BillRights& Rights() const { return rights_; }
  bool Modifiable() const;  // the 修改 right, or a new bill being added
  void MarkChanged();       // EditState 3 unless a new bill is being added
  // Whether the month of a date is settled (a date before the account set's start asks about
  // the opening period); nothing when the question could not be answered (the operator has been
  // told).
  std::optional<bool> MonthSettled(const QDate& date);
  // True, after telling the operator `refusal`, when the bill's month is settled, and when that
  // could not be found out (the operator has been told why).
  bool RefusedForMonth(const std::string& refusal);
  // True, after telling the operator, when the bill's order state forbids `action` ("删除",
  // "引入", "再次保存").
  bool RefusedForOrderState(const std::string& action) const;
  // The order state as stored now; false when it could not be asked (the operator was told).
  bool RefreshOrderState();
  // One line of the bill table's log for `action` on bill `number`.
  void WriteLog(const std::string& action, const std::string& number);

  // The stored bill `number` shown in place of the one on screen; false when a call failed (the
  // operator was told) and the screen stays as it was.
  bool Reload(int32_t number) const { return reload && reload(number); }
  // A bill shown as not audited is read again when the server has it audited meanwhile.
  void ReloadIfAuditedMeanwhile();
  // Whether the stored bill on screen is still as it was read (neither changed nor deleted since):
  // asked before the operator is asked to confirm a save or a deletion. When not, the server
  // has told why, and a bill changed elsewhere is offered to be opened.
  bool StillAsRead();
  // After a change of the stored bill was refused: when another workstation stored it since the
  // window read version `readStamp`, the operator may open that bill in place of the typing.
  void OfferNewerBill(int32_t bill, int32_t readStamp);
  // The number a new bill of the type takes; nothing when it could not be asked (the operator
  // was told).
  std::optional<int32_t> NextNumber();

  // The window's loading, which Reload runs.
  std::function<bool(int32_t number)> reload;

 private:
  BillSession& session_;
  BillServer& server_;
  const BillRights& rights_;
  BillState& bill_;
};

}  // namespace koval::client
