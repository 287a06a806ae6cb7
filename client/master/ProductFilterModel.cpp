/*
 * Asks the server for the labels of a filter's condition fields and keeps them beside the texts
 * the operator enters. Labels and texts share one order, with the mnemonic last. Load has to run
 * before Confirm, because it sets how many position texts Confirm keeps.
 */
#include "client/master/ProductFilterModel.h"

#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "server/trees/ITree.h"

namespace koval::client::master {

std::optional<std::vector<std::string>> LoadTreeShowColumns(int32_t tableId, size_t most) {
  const std::optional<Variant> answer =
      AskServer<ITree>("Billcore.Tree", [&](ITree& t) { return t.TreeShowCol(tableId); });
  if (!answer) return std::nullopt;
  std::vector<std::string> names;
  const std::optional<PackedGrid> columns = PackedGrid::FromVariant(*answer);
  // An answer that is no grid skips the loop and gives an empty list, not nullopt; Load then keeps
  // the mnemonic as its one label.
  for (int r = 0; columns && r < columns->Rows() && names.size() < most; ++r)
    names.push_back(columns->CellString(r, 0));
  return names;
}

const std::vector<std::string>& ProductFilterModel::TemplateNames() {
  static const std::vector<std::string> names = {"名称", "规格", "型号", "规格", "型号"};
  return names;
}

void ProductFilterModel::Load(int32_t tableId) {
  const std::optional<std::vector<std::string>> columns = LoadTreeShowColumns(tableId, kPositions);
  names_ = columns ? *columns : TemplateNames();
  // Counted before the mnemonic is appended: three columns give shown_ 3 and four names.
  shown_ = static_cast<int>(names_.size());
  names_.push_back("助记符");
}

bool ProductFilterModel::Confirm(std::vector<std::string> positionTexts, std::string mnemonic) {
  // Cuts or pads with empty texts, so that the mnemonic lands at index shown_, as it does in
  // names_.
  positionTexts.resize(static_cast<size_t>(shown_));
  positionTexts.push_back(std::move(mnemonic));
  values_ = std::move(positionTexts);
  for (const std::string& value : values_)
    if (!value.empty()) return true;
  Prompt("请输入至少一个过滤条件!", ui::MessageIcon::Warning);
  return false;
}

}  // namespace koval::client::master
