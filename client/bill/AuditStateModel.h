#pragma once
// What the audit-state list ("审核情况") shows, without widgets: the bills of a bill type dated
// up to the login date, unaudited, audited or all, with their auditor.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/bill/BillServer.h"
#include "client/bill/BillSession.h"

namespace koval::client {

class AuditStateModel {
 public:
  AuditStateModel(BillSession& session, int32_t tableId) : session_(session), m_nTableID(tableId) {}

  void ShowNotAudited() { Show(0); }
  void ShowAudited() { Show(1); }
  void ShowAll() { Show(2); }

  // Per bill: number, date, "√" when audited, auditor.
  std::vector<std::array<std::string, 4>> rows;

 private:
  void Show(int flag);

  BillSession& session_;
  BillServer server_;

 public:
  int32_t m_nTableID = 0;
};

}  // namespace koval::client
