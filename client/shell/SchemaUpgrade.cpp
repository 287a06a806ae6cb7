/*
 * Creates the schema upgrade object and turns its answer into a message for the operator; the
 * optional overload handles a call that did not complete and passes other answers on.
 */
#include "client/shell/SchemaUpgrade.h"

#include "client/widgets/Prompt.h"

namespace koval::client {

ServerAsk<IAddDataBaseField> CreateSchemaUpgrade() {
  return ServerAsk<IAddDataBaseField>("quotawatch.AddDataBaseField",
                                      CreationFailure::Text("创建中间层组件失败"));
}

bool TellSchemaUpgrade(const Variant& answer) {
  if (!answer.isInt()) {
    Prompt("创建中间层组件失败", ui::MessageIcon::Warning);
    return false;
  }
  // Zero is reported but still returns true, so true does not mean the upgrade succeeded.
  if (answer.asInt() == 0) Prompt("更新数据库字段失败", ui::MessageIcon::Warning);
  return true;
}

bool TellSchemaUpgrade(const std::optional<Variant>& answer) {
  if (answer) return TellSchemaUpgrade(*answer);
  Prompt("更新数据库字段失败", ui::MessageIcon::Warning);
  return false;
}

}  // namespace koval::client
