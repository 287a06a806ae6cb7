#pragma once
// What the delete-table dialog does, without widgets: every definition of the account set in a
// list (detail tables aside), and the one in the current row deleted with its generated tables,
// views and procedures after the user's OK to a question that names the rows or bills that go
// with it (and a second one for a bill type that moves stock or holds audited bills). A deletion
// the server will refuse is refused, once, before any question; a deletion done is said; the list
// is filled again either way.
#include <cstdint>
#include <optional>
#include <string>

#include "designer/shell/DesignGrid.h"

namespace koval::designer {

// The names of the definition kinds, both ways: 1 基本表, 2 树, 4 单据, 6 单据查询, 7 简单树,
// 8 树的查询, 9 不带明细的树的查询, 10 明细账, 11 订单.
std::optional<std::string> KindName(int32_t kind);
std::optional<int32_t> KindOfName(std::string_view name);

// What a deletion takes with it, as IDeleteTable::HeldData answers it.
struct HeldData {
  int32_t rows = 0;  // bills for a bill or order type
  int32_t audited = 0;
  bool stock = false;
};
// The question before deleting the definition `name` of kind `kind`.
std::string DeleteQuestion(const std::string& name, int32_t kind, const HeldData& held);
// The second question, for a bill type that moves stock or holds audited bills; empty when none
// is asked (any other kind the costing reads is told so in the first).
std::string SecondDeleteQuestion(const std::string& name, int32_t kind, const HeldData& held);

class Dialog1Model {
 public:
  Dialog1Model();

  // The list from IDeleteTable::FillGirdData; no data row is current afterwards.
  void FillTableList();
  // The definition of the current row deleted after DeleteQuestion (and SecondDeleteQuestion);
  // then the list and both trees are filled again. While others use it the server refuses,
  // naming them, before anything is asked.
  void OnDeleteTable();
  // A click or a key made another row current.
  void SetCurrentRow(int row, int col);

  DesignGrid Grid;
};

}  // namespace koval::designer
