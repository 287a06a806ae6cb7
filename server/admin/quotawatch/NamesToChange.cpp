#include "server/admin/quotawatch/NamesToChange.h"

#include "common/ShownNames.h"
#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionWriter.h"

namespace koval::quotawatch {
namespace {

namespace kind = server::kind;

void AddLine(std::string& lines, const std::string& misfit) {
  if (!misfit.empty()) lines += misfit + "\n";
}

}  // namespace

std::string NamesToChange(db::Connection& db) {
  std::string definitions;
  // A detail table's row carries its head's name: the head's row stands for both.
  for (db::Recordset rs =
           db.Execute("select l_id, coalesce(l_name, ''), coalesce(l_extern, '') from ta_tablename"
                      " where coalesce(l_type, 0) not in ($1, $2, $3) order by l_id",
                      {kind::kTreeDetail, kind::kBillDetail, kind::kOrderDetail});
       !rs.IsEOF(); rs.MoveNext()) {
    const std::string which = "定义" + std::to_string(rs.Fields(0).AsInt()) + "的";
    AddLine(definitions, server::TitleMisfit(rs.Fields(1).AsText(),
                                             which + std::string(server::kDefinitionName)));
    AddLine(definitions,
            server::TitleMisfit(rs.Fields(2).AsText(), which + std::string(server::kModuleName)));
  }
  std::string operators;
  for (db::Recordset rs =
           db.Execute("select coalesce(l_Name, '') from TA_EnterEmployee order by l_Number, l_ID");
       !rs.IsEOF(); rs.MoveNext())
    AddLine(operators, NameMisfit(rs.Fields(0).AsText(), kOperatorName, kOperatorNameBytes));
  if (definitions.empty() && operators.empty()) return {};
  std::string text = "以下名称过长,请改短:\n" + definitions + operators;
  if (!definitions.empty()) text += "定义的名称和模块名称在设计程序中修改。\n";
  if (!operators.empty()) text += "操作员名称在 权限设置 的 操作员设置 中修改。\n";
  return text;
}

}  // namespace koval::quotawatch
