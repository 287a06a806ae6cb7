#pragma once
// What the operator alarm settings CEmployeeWornSetDlg compute and do, without widgets: the
// alarm modules (tables defined with the alarm flag) ticked as one operator's choice, ticking
// and clearing them, and storing the choice, which the operator sees from the next login on.
#include <cstdint>
#include <string>
#include <vector>

#include "client/shell/ClientSession.h"

namespace koval::client {

struct AlarmModuleRow {
  int32_t id = 0;  // the table id
  std::string name;
  bool ticked = false;
};

class EmployeeWornModel {
 public:
  // The room the operator's choice has where it is kept.
  static constexpr size_t kAlarmTextLimit = 300;

  EmployeeWornModel(ClientSession& session, int32_t operatorId, std::string operatorName);

  // "操作员" + name + "报警设置".
  std::string Caption() const;
  // The alarm modules, ticked as the operator's stored choice (刷新 too).
  void FillGrid();
  const std::vector<AlarmModuleRow>& Rows() const { return rows_; }
  void Toggle(int row);
  void SetAll(bool ticked);
  // ";" then "%d;" per ticked module, in row order.
  std::string ChosenText() const;
  // 保存: false when nothing was stored (the list not read, no modules, a choice too long, a failed store); each
  // is told, as the store is.
  bool Save();

  const int32_t OperatorId;
  const std::string OperatorName;

 private:
  ClientSession& session_;
  std::vector<AlarmModuleRow> rows_;
  bool listRead_ = false;  // the last read answered a list (of any length)
};

}  // namespace koval::client
