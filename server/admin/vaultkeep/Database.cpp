#include "server/admin/vaultkeep/Database.h"

#include <functional>
#include <optional>
#include <string_view>

#include "common/CellText.h"
#include "common/serverframe/ConnectData.h"
#include "common/serverframe/MethodFrame.h"
#include "common/serverframe/ServerLog.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Pool.h"
#include "platform/system/ComputerName.h"
#include "platform/text/Trim.h"
#include "server/admin/vaultkeep/DatabaseDump.h"
#include "server/base/ColumnRoom.h"
#include "server/base/DefinitionNames.h"
#include "server/base/HeldRights.h"

namespace koval::vaultkeep {
namespace {

// A database renamed while other sessions work in it.
constexpr const char* kDatabaseInUseState = "55006";

// What a method knows of the login once the host record is read.
struct HostLogin {
  server::FrameTarget target;  // the record's server and user, this workstation's password
  int32_t ztId = 0;
};

using HostWork = std::function<void(db::Connection&, Variant&, const HostLogin&)>;

// Which rule a command's right is checked by: the login's account set's, as the window reads it
// (a right the set leaves undefined is every login's), or the fixed ids, for the restore, which
// replaces the set whose rights it would read.
enum class RightsOf { Set, FixedIds };

// Refuses (logged) a login without right `right` of 数据备份, as its account set defines it.
void RequireSetRight(const HostLogin& login, const server::HeldRights& held,
                     std::string_view right) {
  server::FrameTarget set = login.target;
  set.database = text::AsciiLower(server::AccountSetDatabaseName(login.ztId));
  server::ConnectData helper;
  db::Connection db;
  db.Open(server::TargetConnectString(helper, set), set.user, set.password);
  server::RequireFineRight(db, held, server::kBackupFunction, right);
}

// The frame with the host record, on `database` of the record's server (on the maintenance
// database when it is empty). Without a login nothing runs and nothing is shown; the call fails.
// The backup window's commands are made under its rights (`right`, of 数据备份) whoever calls; a
// refusal of one, the right's or one of the caller's values, goes to the server log naming the
// operator and the command.
Variant OnHostServer(int32_t /*hostId*/, const std::string& database,
                     const server::FrameOptions& options, const HostWork& work,
                     std::string_view right = {}, RightsOf rights = RightsOf::Set) {
  server::ConnectData helper;
  const std::optional<HostInfoRecord> host = server::FrameHost(helper);
  Variant answer;
  if (!host) return answer;
  std::optional<server::HeldRights> held;
  if (!right.empty() && !(held = server::ThisSessionRights())) return server::Refuse();
  const HostLogin login{{host->server, host->serverUser, helper.DatabasePassword(), database},
                        host->ztId};
  const std::string set = text::AsciiLower(server::AccountSetDatabaseName(login.ztId));
  const std::string function = "数据备份/" + std::string(right);
  server::RunFrameOn(helper, login.target, answer, options,
                     [&](db::Connection& db, Variant& answer) {
                       server::LoggingRefusals(set, held, function, [&] {
                         if (held && rights == RightsOf::Set) RequireSetRight(login, *held, right);
                         if (held && rights == RightsOf::FixedIds)
                           server::RequireSystemRight(*held, server::kBackupFunction, right);
                         work(db, answer, login);
                       });
                     });
  return answer;
}

// A backup copies a database whole and a restore replaces one: only the login's own account set,
// never another set nor the system database with its logins and passwords. `verb` is 备份 or 恢复.
std::string OwnAccountSet(const std::string& database, const HostLogin& login,
                          std::string_view verb) {
  const std::string own = text::AsciiLower(server::AccountSetDatabaseName(login.ztId));
  if (database != own)
    throw db::Error("只能" + std::string(verb) + "当前账套的数据库: " + database);
  return database;
}

ServerLogin ToolLogin(const HostLogin& login) {
  server::ConnectData helper;
  return ServerLoginFor(helper, login.target.server, login.target.user, login.target.password);
}

// One restore of a database at a time, whichever workstation starts it.
class RestoreLock {
 public:
  RestoreLock(db::Connection& admin, const std::string& database)
      : admin_(admin), key_("koval.restore." + database) {
    admin_.MarkSessionState();
    admin_.Execute("select pg_advisory_lock(hashtextextended($1, 0))", {key_});
  }
  ~RestoreLock() {
    try {
      admin_.Execute("select pg_advisory_unlock(hashtextextended($1, 0))", {key_});
    } catch (const std::exception&) {
      // The session is reset before it serves again, and its lock goes with that.
    }
  }
  RestoreLock(const RestoreLock&) = delete;
  RestoreLock& operator=(const RestoreLock&) = delete;

 private:
  db::Connection& admin_;
  std::string key_;
};

// A restore that stopped between its two renames left the account set under the name of the
// replaced copy: it gets its name back. Other leftovers go.
void FinishInterruptedRestore(db::Connection& admin, const std::string& target,
                              const std::string& restoring, const std::string& replaced) {
  if (!DatabaseExists(admin, target) && DatabaseExists(admin, replaced))
    RenameDatabase(admin, replaced, target);
  for (const std::string& leftover : {restoring, replaced}) {
    try {
      DropDatabase(admin, leftover);
    } catch (const db::Error& e) {
      if (e.origin() == db::ErrorOrigin::Connection) throw;
      server::LogServerError(leftover, e);
      throw db::Error("上次恢复留下的数据库" + leftover + "未能删除,请稍后再试!");
    }
  }
}

// The restored copy takes the target's name. Renaming fails while anyone else works in the
// target, and then the target stays as it was.
void SwapIn(db::Connection& admin, const std::string& restored, const std::string& target,
            const std::string& replaced) {
  const bool existed = DatabaseExists(admin, target);
  if (existed) RenameDatabase(admin, target, replaced);
  try {
    RenameDatabase(admin, restored, target);
  } catch (...) {
    if (existed) RenameDatabase(admin, replaced, target);
    throw;
  }
}

// The dump reads the catalogue as it stood at its start, but a view's text as it stands when it
// comes to it: a view a definition's modification dropped and made again meanwhile fails the
// dump. While it lasts, the account set's definitions stay as they are: every definition written
// moves its version, which waits for this lock (within its own bound). Other databases have no
// definitions to hold.
class DefinitionsHeld {
 public:
  DefinitionsHeld(const server::FrameTarget& server, const std::string& database,
                  const server::FrameOptions& options) {
    server::FrameTarget target = server;
    target.database = database;
    server::ConnectData helper;
    session_.SetLockWait(options.lockWait);
    session_.SetSessionName(server::SessionNameOf(server::Work::Backup));
    session_.Open(server::TargetConnectString(helper, target), target.user, target.password);
    session_.BeginTrans();
    if (session_.Execute("select 1 where to_regclass('ta_definitionversion') is not null").IsEOF())
      return;
    session_.Execute("lock table ta_DefinitionVersion in share mode");
  }
  ~DefinitionsHeld() {
    try {
      session_.RollbackTrans();
    } catch (const std::exception&) {
      // Closing the session ends its transaction too.
    }
  }
  DefinitionsHeld(const DefinitionsHeld&) = delete;
  DefinitionsHeld& operator=(const DefinitionsHeld&) = delete;

 private:
  db::Connection session_;
};

// A text of the catalogue: within its column's length, and, where it is shown in the list
// (the name), without control characters, which no list can show.
void RequireCatalogueText(std::string_view text, std::string_view field, int32_t characters,
                          bool shown) {
  if (std::string misfit = server::ValueMisfit(
          {.kind = server::ColumnRoom::Kind::Text, .characters = characters}, text, field);
      !misfit.empty())
    throw db::Error(misfit);
  if (!shown) return;
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f)
      throw db::Error(std::string(field) + "含有不能显示的字符(如换行、制表符),请更正后再试!");
}

// What a backup's row keeps: a name the list can show, its file, its time (a date with its time
// of day or not) and its database, each within its column.
void RequireCatalogueRow(const std::string& name, const std::string& path, const std::string& time,
                         const std::string& dataname) {
  RequireCatalogueText(name, "备份名称", 200, true);
  RequireCatalogueText(path, "备份文件", 500, false);
  RequireCatalogueText(time, "备份日期", 50, true);
  if (std::string misfit =
          server::ValueMisfit({.kind = server::ColumnRoom::Kind::Date}, time, "备份日期");
      !misfit.empty() || text::Trim(time).empty())
    throw db::Error(misfit.empty() ? "备份日期不是有效的日期: \"\"" : misfit);
  RequireCatalogueText(dataname, "数据库名称", 50, true);
}

// A set is not replaced under another workstation logged in to it, idle or not: its program
// would go on with the old set's rows in hand. The caller's own login does not count.
void RequireNoOtherWorkstationIn(int32_t ztId) {
  const std::optional<std::vector<std::string>> working = server::WorkstationsWorkingIn(ztId);
  if (!working) throw std::runtime_error("the workstations in the set could not be read");
  std::string others;
  for (const std::string& computer : *working)
    if (!text::EqualsNoCase(computer, text::Trim(sys::ComputerName())))
      others += (others.empty() ? "" : ",") + computer;
  if (!others.empty())
    throw db::Error("工作站 " + others + " 正在使用此账套,不能恢复!请先让其退出。");
}

// A backup of another database (no account set's) is no set to log in to: without the operation
// log every login counts its wrong passwords in, no login would be checked as it must be. Refused
// before the restored copy takes the set's place; the copy's session is closed so that it can.
void RequireAccountSetBackup(const HostLogin& login, const std::string& restored) {
  server::FrameTarget target = login.target;
  target.database = restored;
  server::ConnectData helper;
  bool hasLog = false;
  {
    db::Connection copy;
    copy.Open(server::TargetConnectString(helper, target), target.user, target.password);
    hasLog = !copy.Execute("select 1 where to_regclass('ta_log') is not null").IsEOF();
  }
  db::Pool::Instance().CloseDatabase(restored);
  if (!hasLog)
    server::RefuseLogged(restored, "所选的备份不是账套的备份(其中没有操作日志TA_Log),不能恢复!");
}

// The account set `database` replaced by the backup in `file`: restored beside it, then swapped
// in. A refusal on the way leaves the set as it was and nothing else behind.
void Restore(db::Connection& admin, const HostLogin& login, const std::string& database,
             const std::string& file) {
  const std::string target = OwnAccountSet(database, login, "恢复");
  const std::string restoring = server::FitIdentifier(target + "_restoring");
  const std::string replaced = server::FitIdentifier(target + "_replaced");
  RestoreLock lock(admin, target);
  FinishInterruptedRestore(admin, target, restoring, replaced);

  CreateEmptyDatabase(admin, restoring);
  DatabaseUnderConstruction restored(admin, restoring);
  try {
    RestoreDump(ToolLogin(login), file, restoring);
    RequireAccountSetBackup(login, restoring);
    SwapIn(admin, restoring, target, replaced);
  } catch (const db::Error& failure) {
    restored.Abandon(failure,
                     "恢复未能完成,且中途建立的数据库" + restoring + "未能删除,下次恢复时将删除!");
    throw;
  }
  restored.Keep();
  try {
    DropDatabase(admin, replaced);
  } catch (const db::Error& e) {
    // The restore is done; the old copy goes with the next restore of this database.
    server::LogServerError(replaced, e);
  }
}

}  // namespace

Variant Database::data(int32_t HostID, const std::string& dabasename, const std::string& path,
                       const std::string&) {
  const server::FrameOptions backup{.lockWait = server::kLongWorkLockWait,
                                    .lockWaitScope = db::LockWaitScope::Statement,
                                    .work = server::Work::Backup};
  return OnHostServer(
      HostID, "", backup,
      [&](db::Connection& admin, Variant&, const HostLogin& login) {
        const std::string database = OwnAccountSet(CheckedDatabaseName(dabasename), login, "备份");
        try {
          const DefinitionsHeld held(login.target, database, backup);
          DumpDatabase(ToolLogin(login), database, path, backup.lockWait,
                       server::SessionNameOf(server::Work::Backup));
        } catch (const db::Error& e) {
          if (!db::HeldElsewhere(e)) throw;
          // The tool's session is gone: what held the table is looked for on the database itself.
          server::LogServerError(database, e);
          throw db::Error(server::InUseElsewhereText(server::LockHolderWork(admin, database)));
        }
      },
      "创建备份");
}

Variant Database::RestoreData(int32_t HostID, const std::string& name, const std::string& path,
                              const std::string&) {
  // Making a database and renaming one are long statements of their own: each waits its own
  // bound, not what is left of the call's.
  const server::FrameOptions restore{.lockWait = server::kLongWorkLockWait,
                                     .lockWaitScope = db::LockWaitScope::Statement};
  return OnHostServer(
      HostID, "", restore,
      [&](db::Connection& admin, Variant&, const HostLogin& login) {
        RequireNoOtherWorkstationIn(login.ztId);
        try {
          Restore(admin, login, CheckedDatabaseName(name), path);
        } catch (const db::Error& e) {
          if (e.sqlState() != kDatabaseInUseState) throw;
          // No other workstation is logged in to the set, yet a session works in it: another
          // program of this workstation, or one without a login.
          server::LogServerError(name, e);
          throw db::Error("其他程序正在使用此账套,不能恢复!请先让其退出。");
        }
      },
      "恢复备份", RightsOf::FixedIds);
}

Variant Database::SaveData(int32_t HostID, int32_t Number, const std::string& name,
                           const std::string& path, const std::string& time,
                           const std::string& dataname) {
  return OnHostServer(
      HostID, server::SystemDatabaseName(), {.transaction = true},
      [&](db::Connection& db, Variant&, const HostLogin& login) {
        RequireCatalogueRow(name, path, time, dataname);
        db.Execute(
            "insert into ta_dabase (l_number, l_name, l_address, l_date, l_dataname, l_dataid)"
            " values ($1, $2, $3, $4, $5, $6)",
            {Number, name, path, time, dataname, login.ztId});
      },
      "创建备份");
}

Variant Database::Fillbill(int32_t HostID) {
  return OnHostServer(
      HostID, server::SystemDatabaseName(), {.transaction = true},
      [&](db::Connection& db, Variant& answer, const HostLogin& login) {
        db::Recordset rs = db.Execute(
            "select l_id, l_number, l_name, l_address, l_date, l_dataname from ta_dabase"
            " where l_dataid = $1 order by l_id",
            {login.ztId});
        answer = GridFromRecordset(rs, 6, CellRule::GatehouseTrimRight);
      });
}

Variant Database::Delete(int32_t HostID, int32_t l_id) {
  return OnHostServer(
      HostID, server::SystemDatabaseName(), {.transaction = true},
      [&](db::Connection& db, Variant&, const HostLogin&) {
        int64_t deleted = 0;
        db.Execute("delete from ta_dabase where l_id = $1", {l_id}, &deleted);
        if (deleted == 0) throw db::Error("备份记录不存在: " + std::to_string(l_id));
      },
      "删除备份");
}

Variant Database::FileRestoreData(int32_t, const std::string&, const std::string&,
                                  const std::string&) {
  return Variant();
}

}  // namespace koval::vaultkeep
