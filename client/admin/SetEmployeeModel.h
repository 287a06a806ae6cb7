#pragma once
// What the operators dialog CSetEmployeeDlg computes and does, without widgets: the account
// set's operators with their numbers, names and remarks; adding and deleting operators and
// storing a changed name or remark at once. The row 增加 and Enter offer after the last one
// becomes an operator only when it is named, so no nameless operator is left behind (the login
// list would show it as a blank user). Passwords and rights are not handled here.
#include <cstdint>
#include <string>
#include <vector>

#include "client/shell/ClientSession.h"
#include "client/widgets/CellEditor.h"

namespace koval::client {

struct OperatorRow {
  int32_t id = 0;  // 0: a row offered for a new operator, not stored yet
  int32_t number = 0;
  std::string name;
  std::string brief;
};

class SetEmployeeModel {
 public:
  explicit SetEmployeeModel(ClientSession& session) : session_(session) {}

  static constexpr int kNameColumn = 2;
  static constexpr int kRemarkColumn = 3;

  void FillGrid();
  const std::vector<OperatorRow>& Rows() const { return rows_; }

  // 增加, and Enter on the last cell: a row for the next operator at the end (the one offered
  // already, when the last row is one), stored by SaveEdit once it is named; its row.
  int Offer();
  // 删除 of a row, after the question; true when the operator is gone (an offered row goes
  // without one).
  bool Delete(int row);

  // The editor of a cell of the grid, whose row 0 is the head and row k the operator Rows()[k - 1]:
  // the name and the remark have an edit of what the row holds; the number has none.
  CellEditor EditorAt(int gridRow, int col) const;

  enum class Edit { Stored, Unchanged, Refused };
  // A name (column 2) or remark (column 3) as typed, trimmed: stored at once when it changed;
  // refused for a name another operator has, or one longer than an operator's name may be. An
  // offered row is stored as a new operator with its name (and the remark typed before it); until
  // then its remark is only kept.
  Edit SaveEdit(int row, int column, const std::string& typed);

 private:
  ClientSession& session_;
  Edit StoreOffered(int row, int column, const std::string& text);

  std::vector<OperatorRow> rows_;
};

}  // namespace koval::client
