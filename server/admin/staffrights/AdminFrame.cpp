/*
 * Runs SQL for the operator services in server frames and packs the rows into grid answers. Grid
 * executes and packs on a connection it is handed; GridOfAccountSet opens a transaction around it.
 * OnDatabase instead runs the caller's work on the server and database named in the call.
 */
#include "server/admin/staffrights/AdminFrame.h"

#include "common/serverframe/ConnectData.h"

namespace koval::admin {

Variant Grid(db::Connection& db, std::string_view sql, const db::Params& params, int columns,
             CellRule rule) {
  db::Recordset rs = db.Execute(sql, params);
  return GridFromRecordset(rs, columns, rule);
}

Variant GridOfAccountSet(std::string_view sql, const db::Params& params, int columns,
                         CellRule rule) {
  return server::frame::Run(Variant(), kInTransaction, [&](db::Connection& db, Variant& answer) {
    answer = Grid(db, sql, params, columns, rule);
  });
}

Variant ExecuteOnAccountSet(std::string_view sql, const db::Params& params) {
  return server::frame::Run(Variant(), kInTransaction,
                            [&](db::Connection& db, Variant&) { db.Execute(sql, params); });
}

std::string UnknownCode(int32_t code, std::string_view choices) {
  // Code 7 with choices "0(ID)" reads 修改项代码7无效,只能是0(ID)!
  return "修改项代码" + std::to_string(code) + "无效,只能是" + std::string(choices) + "!";
}

Variant OnDatabase(const DatabaseLogin& login, const std::string& database, Variant preset,
                   const server::FrameOptions& options, const server::FrameWork& work) {
  server::ConnectData helper;
  server::FrameTarget target{login.server, login.user,
                             helper.PasswordFor(login.server, login.user, login.password),
                             database};
  // preset is a local copy, so the frame's answer is handed back without touching the caller's
  // value.
  server::RunFrameOn(helper, target, preset, options, work);
  return preset;
}

}  // namespace koval::admin
