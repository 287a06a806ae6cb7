#pragma once
// What the operators dialog CSetEmployeeDlg computes and does, without widgets: the account
// set's operators with their numbers, names and remarks; adding and deleting operators and
// storing a changed name or remark at once. Passwords and rights are not handled here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace koval::client {

struct OperatorRow {
  int32_t id = 0;
  int32_t number = 0;
  std::string name;
  std::string brief;
};

class SetEmployeeModel {
 public:
  static constexpr int kNameColumn = 2;
  static constexpr int kRemarkColumn = 3;

  void FillGrid();
  const std::vector<OperatorRow>& Rows() const { return rows_; }

  // 增加: a new operator with the next number and no name, at the end; its row, or nullopt
  // when none was made.
  std::optional<int> Add();
  // 删除 of a row, after the question; true when the operator is gone.
  bool Delete(int row);

  enum class Edit { Stored, Unchanged, Refused };
  // A name (column 2) or remark (column 3) as typed, trimmed: stored at once when it changed;
  // refused for a name another operator has.
  Edit SaveEdit(int row, int column, const std::string& typed);

 private:
  std::vector<OperatorRow> rows_;
};

}  // namespace koval::client
