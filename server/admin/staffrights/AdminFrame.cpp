#include "server/admin/staffrights/AdminFrame.h"

#include "server/base/ConnectData.h"

namespace koval::admin {

Variant OnAccountSet(Variant failed, const server::FrameOptions& options,
                     const server::FrameWork& work) {
  Variant answer = failed;
  return server::RunFrame(answer, options, work) ? answer : failed;
}

Variant Grid(db::Connection& db, std::string_view sql, const db::Params& params, int columns,
             CellRule rule) {
  db::Recordset rs = db.Execute(sql, params);
  return GridFromRecordset(rs, columns, rule);
}

Variant GridOfAccountSet(std::string_view sql, const db::Params& params, int columns,
                         CellRule rule) {
  return OnAccountSet(Variant(), kInTransaction, [&](db::Connection& db, Variant& answer) {
    answer = Grid(db, sql, params, columns, rule);
  });
}

Variant ExecuteOnAccountSet(std::string_view sql, const db::Params& params) {
  return OnAccountSet(Variant(), kInTransaction,
                      [&](db::Connection& db, Variant&) { db.Execute(sql, params); });
}

Variant OnDatabase(const DatabaseLogin& login, const std::string& database, Variant failed,
                   const server::FrameOptions& options, const server::FrameWork& work) {
  server::ConnectData helper;
  server::FrameTarget target{login.server, login.user,
                             helper.PasswordFor(login.server, login.user, login.password),
                             database};
  Variant answer = failed;
  return server::RunFrameOn(helper, target, answer, options, work) ? answer : failed;
}

}  // namespace koval::admin
