#include "server/admin/vaultkeep/IDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <thread>

#include "common/PackedGrid.h"
#include "common/serverframe/ConnectData.h"
#include "platform/com/CreateObject.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"
#include "server/admin/vaultkeep/DatabaseDump.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Catalogue.h"
#include "tests/support/DatabaseSnapshot.h"
#include "tests/support/DesignerChanges.h"
#include "tests/support/DesignerRows.h"
#include "tests/support/Eventually.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/OperatorLogin.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

namespace koval::test {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

std::string FileContent(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An account set with a workstation logged in to it; backups go to its install folder.
class VaultkeepTest : public ::testing::Test {
 protected:
  com::Ref<IDatabase> Vault() {
    auto vault = com::CreateInstance<IDatabase>("Vaultkeep.Database");
    EXPECT_TRUE(vault);
    return vault;
  }
  // The account set's name as the client passes it.
  std::string SetName() const { return server::AccountSetDatabaseName(accountSet_.ztId()); }
  fs::path BackupFile(const std::string& name) const {
    return workstation_.install().folder() / name;
  }
  void Exec(const std::string& sql) const { accountSet_.Exec(sql); }
  Lines Snapshot() const {
    db::Connection c;
    accountSet_.Open(c);
    return DatabaseSnapshot(c);
  }
  // Every database whose name begins with the account set's: leftovers of a restore show here.
  Lines DatabasesLikeTheSet() const {
    db::Connection c;
    TestServer::Get().Open(c);
    return Rows(c, "select datname from pg_database where starts_with(datname, $1) order by 1",
                {accountSet_.name()});
  }
  Lines Catalogue(const std::string& sql, const db::Params& params = {}) const {
    db::Connection c;
    workstation_.systemDatabase().Open(c);
    return Rows(c, sql, params);
  }
  Lines FilesBesideBackups() const {
    Lines files;
    for (const auto& entry : fs::directory_iterator(workstation_.install().folder()))
      if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
  }
  void ExpectOneErrorShown(const std::string& why) {
    ASSERT_EQ(messages_.Count(), 1u) << why;
    const ui::Message message = messages_.Messages()[0];
    EXPECT_EQ(message.caption, "提示") << why;
    EXPECT_EQ(message.icon, ui::MessageIcon::Error) << why;
    EXPECT_EQ(message.text.find(TestServer::Get().password), std::string::npos) << why;
    messages_.Clear();
  }

  AccountSet accountSet_;
  Workstation workstation_{Workstation::Login{.ztId = accountSet_.ztId()},
                           {"Billcore", "Gatehouse", "Vaultkeep"}};
  ui::MessageRecorder messages_;
};

TEST_F(VaultkeepTest, ARestoreBringsBackTheAccountSetAsItWasBackedUp) {
  Exec("insert into TA_Log (l_EmployeeID, l_Operate) values (1, '执行备份操作')");
  const Lines backedUp = Snapshot();
  const fs::path file = BackupFile("账套备份.bak");
  EXPECT_EQ(Vault()->data(1, SetName(), file.string(), "测试账套"), Variant());
  EXPECT_EQ(messages_.Count(), 0u);
  ASSERT_TRUE(fs::is_regular_file(file));

  Exec("delete from TA_Log; insert into TA_Log (l_EmployeeID, l_Operate) values (2, '之后');");
  {
    // The schema changed since the backup by a designer's new field, through Formsmith's writer:
    // the restore brings back the tables and their definitions as they were too.
    db::Connection c;
    accountSet_.Open(c);
    std::vector<Field> fields = DesignedFields(c, 1);
    fields.push_back(Field{.name = "后加"});
    ASSERT_EQ(ModifyTableAsDesigned(1, DesignedDefinition(c, 1), fields, {}),
              std::vector<std::string>{});
  }
  ASSERT_NE(Snapshot(), backedUp);
  EXPECT_EQ(Vault()->RestoreData(1, SetName(), file.string(), ""), Variant());
  EXPECT_EQ(messages_.Count(), 0u);
  EXPECT_EQ(Snapshot(), backedUp);
  EXPECT_EQ(DatabasesLikeTheSet(), Lines{accountSet_.name()});

  // The placeholder method leaves everything alone.
  EXPECT_EQ(Vault()->FileRestoreData(1, SetName(), file.string(), ""), Variant());
  EXPECT_EQ(Snapshot(), backedUp);
}

TEST_F(VaultkeepTest, ABackupReplacesTheFileOnlyWhenItIsComplete) {
  const fs::path file = BackupFile("backup");
  ASSERT_EQ(Vault()->data(1, SetName(), file.string(), "测试账套"), Variant());
  const std::string good = FileContent(file);
  ASSERT_FALSE(good.empty());

  struct Case {
    const char* why;
    std::string database;
  } failing[] = {
      {"a database that does not exist", "nadrel_none"},
      {"a name that is no name", SetName() + "; drop database x"},
  };
  for (const Case& c : failing) {
    EXPECT_EQ(Vault()->data(1, c.database, file.string(), "测试账套"), Variant()) << c.why;
    ExpectOneErrorShown(c.why);
    EXPECT_EQ(FileContent(file), good) << c.why;
    EXPECT_EQ(FilesBesideBackups(), (Lines{"backup", "registry.ini"})) << c.why;
  }

  // A later backup replaces the earlier one.
  Exec("insert into TA_Log (l_EmployeeID, l_Operate) values (1, '再次备份')");
  ASSERT_EQ(Vault()->data(1, SetName(), file.string(), "测试账套"), Variant());
  EXPECT_NE(FileContent(file), good);
  EXPECT_EQ(messages_.Count(), 0u);
}

// A designer's modification drops a bill's views and makes them again around its tables'
// change; a backup made meanwhile is still made, the modifications waiting for it (within their
// bound) rather than breaking it.
TEST_F(VaultkeepTest, ABackupIsMadeWhileDefinitionsAreModified) {
  constexpr int32_t kReceipt = 14;
  std::atomic<bool> stop{false};
  std::atomic<int> answered{0};
  std::thread designer([&] {
    db::Connection c;
    accountSet_.Open(c);
    const std::vector<HeadField> head = DesignedHead(c, kReceipt);
    const std::string note = "备份时的备注";
    while (!stop) {
      // The field added, or taken away again.
      std::vector<Field> body = DesignedFields(c, kReceipt + 1);
      const auto added =
          std::find_if(body.begin(), body.end(), [&](const Field& f) { return f.name == note; });
      if (added == body.end())
        body.push_back({.name = note});
      else
        body.erase(added);
      if (ModifyBillAsDesigned(kReceipt, "采购入库单", head, body, 1)) ++answered;
    }
  });
  const fs::path file = BackupFile("modified.bak");
  for (int backup = 0; backup < 6; ++backup) {
    fs::remove(file);
    Vault()->data(1, SetName(), file.string(), "测试账套");
    EXPECT_TRUE(fs::is_regular_file(file)) << backup << "\n" << workstation_.install().ServerLog();
  }
  stop = true;
  designer.join();
  EXPECT_GT(answered.load(), 0) << "no modification was answered beside the backups";
  // The modifications waiting for a backup may be told it holds the definitions; nothing else.
  for (const ui::Message& shown : messages_.Messages())
    EXPECT_EQ(shown.text.rfind("另一工作站正在使用", 0), 0u) << shown.text;
}

TEST_F(VaultkeepTest, AFailedRestoreLeavesTheAccountSetAsItWas) {
  const fs::path backup = BackupFile("good.bak"), text = BackupFile("text.bak");
  ASSERT_EQ(Vault()->data(1, SetName(), backup.string(), "测试账套"), Variant());
  std::ofstream(text) << "no backup at all";
  Exec("insert into TA_Log (l_EmployeeID, l_Operate) values (1, '备份之后')");
  const Lines current = Snapshot();

  // Someone still working in the account set keeps it from being replaced.
  db::Connection someoneElse;
  accountSet_.Open(someoneElse);
  struct Case {
    const char* why;
    fs::path file;
    bool inUse;
    std::string told;  // empty: not looked at here
  } cases[] = {
      {"a file that is not there", BackupFile("missing.bak"), false,
       "备份文件不存在或不能读取: " + BackupFile("missing.bak").string()},
      {"a file that is no backup", text, false, "所选的文件不是备份文件: " + text.string()},
      // As the restore window finds it: no file to read.
      {"a folder", workstation_.install().folder(), false,
       "备份文件不存在或不能读取: " + workstation_.install().folder().string()},
      {"an account set in use", backup, true, ""},
  };
  for (const Case& c : cases) {
    if (!c.inUse) someoneElse.Close();
    if (c.inUse) accountSet_.Open(someoneElse);
    EXPECT_EQ(Vault()->RestoreData(1, SetName(), c.file.string(), ""), Variant()) << c.why;
    if (!c.told.empty()) EXPECT_EQ(test::MessageTexts(messages_), Lines{c.told}) << c.why;
    ExpectOneErrorShown(c.why);
    someoneElse.Close();
    EXPECT_EQ(Snapshot(), current) << c.why;
    EXPECT_EQ(DatabasesLikeTheSet(), Lines{accountSet_.name()}) << c.why;
  }
}

// A backup of another database (no account set's) would leave the set without the operation log
// every login counts its wrong passwords in: it is refused naming what it lacks, logged, and the
// set stays as it was.
TEST_F(VaultkeepTest, ABackupOfAnotherDatabaseIsNotRestoredOverTheSet) {
  const ScratchDatabase other;
  other.Exec("create table t (x int)");
  const fs::path file = BackupFile("other.bak");
  {
    // Made by the tool itself: the service backs up only the login's own set.
    const TestServer& s = TestServer::Get();
    server::ConnectData helper;
    vaultkeep::DumpDatabase(vaultkeep::ServerLoginFor(helper, s.Address(), s.user, s.password),
                            other.name(), file.string());
  }
  const Lines current = Snapshot();
  messages_.Clear();
  const size_t logged = workstation_.install().ServerLog().size();
  auto vault = Vault();
  EXPECT_EQ(vault->RestoreData(1, SetName(), file.string(), ""), Variant());
  EXPECT_TRUE(vault.Failed());
  const std::string told = "所选的备份不是账套的备份(其中没有操作日志TA_Log),不能恢复!";
  EXPECT_EQ(test::MessageTexts(messages_), Lines{told});
  EXPECT_NE(workstation_.install().ServerLog().substr(logged).find(told), std::string::npos);
  EXPECT_EQ(Snapshot(), current);
  EXPECT_EQ(DatabasesLikeTheSet(), Lines{accountSet_.name()});
}

// A file that carries the backup mark but is damaged or cut short is named as such, logged with
// the tool's words, and the set stays as it was with nothing left behind.
TEST_F(VaultkeepTest, ADamagedBackupIsNamedAndTheSetStaysAsItWas) {
  const fs::path good = BackupFile("whole.bak");
  ASSERT_EQ(Vault()->data(1, SetName(), good.string(), "测试账套"), Variant());
  const std::string whole = test::FileBytes(good.string());
  ASSERT_GT(whole.size(), 8000u);
  const struct {
    const char* why;
    std::string bytes;
  } cases[] = {
      {"the mark then junk", "PGDMP" + std::string(200, '\x78')},
      {"a dump cut short", whole.substr(0, 4000)},
      {"a dump missing its end", whole.substr(0, whole.size() - 2000)},
  };
  Exec("insert into TA_Log (l_EmployeeID, l_Operate) values (1, '备份之后')");
  const Lines current = Snapshot();
  for (const auto& c : cases) {
    const fs::path file = BackupFile("damaged.bak");
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << c.bytes;
    }
    messages_.Clear();
    const size_t logged = workstation_.install().ServerLog().size();
    auto vault = Vault();
    EXPECT_EQ(vault->RestoreData(1, SetName(), file.string(), ""), Variant()) << c.why;
    EXPECT_TRUE(vault.Failed()) << c.why;
    const std::string told = "所选的备份文件已损坏或不完整,不能恢复: " + file.string();
    EXPECT_EQ(test::MessageTexts(messages_), Lines{told}) << c.why;
    EXPECT_NE(workstation_.install().ServerLog().substr(logged).find("pg_restore"),
              std::string::npos)
        << c.why;
    EXPECT_EQ(Snapshot(), current) << c.why;
    EXPECT_EQ(DatabasesLikeTheSet(), Lines{accountSet_.name()}) << c.why;
  }
}

// A workstation logged in to the set and idle holds no connection to it, yet works in it: the set
// is not replaced under it, and the refusal names it. The caller's own login does not count, and
// once the other has logged out the restore is made.
TEST_F(VaultkeepTest, ARestoreIsRefusedWhileAnotherWorkstationIsLoggedInToTheSet) {
  const fs::path backup = BackupFile("good.bak");
  ASSERT_EQ(Vault()->data(1, SetName(), backup.string(), "测试账套"), Variant());
  const Lines backedUp = Snapshot();
  Exec("insert into TA_Log (l_EmployeeID, l_Operate) values (1, '备份之后')");
  const Lines current = Snapshot();
  {
    const LoginElsewhere other(Workstation::Login{.ztId = accountSet_.ztId()}, "WSIDLE");
    auto vault = Vault();
    EXPECT_EQ(vault->RestoreData(1, SetName(), backup.string(), ""), Variant());
    EXPECT_TRUE(vault.Failed());
    ASSERT_EQ(messages_.Count(), 1u);
    EXPECT_EQ(messages_.Messages()[0].text, "工作站 WSIDLE 正在使用此账套,不能恢复!请先让其退出。");
    messages_.Clear();
    EXPECT_EQ(Snapshot(), current);
    EXPECT_EQ(DatabasesLikeTheSet(), Lines{accountSet_.name()});
  }
  auto vault = Vault();
  EXPECT_EQ(vault->RestoreData(1, SetName(), backup.string(), ""), Variant());
  EXPECT_FALSE(vault.Failed());
  EXPECT_EQ(messages_.Count(), 0u);
  EXPECT_EQ(Snapshot(), backedUp);
}

// The backup window's commands are made by a login holding their rights (创建备份, 恢复备份,
// 删除备份 of 数据备份), whoever calls; the others are refused in the window's words, logged, and
// nothing is written.
TEST_F(VaultkeepTest, BackupsAreMadeRestoredAndDeletedOnlyUnderTheirRights) {
  const fs::path backup = BackupFile("good.bak"), refused = BackupFile("refused.bak");
  ASSERT_EQ(Vault()->data(1, SetName(), backup.string(), "测试账套"), Variant());
  ASSERT_EQ(Vault()->SaveData(1, 1, "测试账套", backup.string(), "2026-01-01", SetName()),
            Variant());
  const std::string row = Catalogue("select l_id from ta_dabase").at(0);
  Exec("insert into TA_Log (l_EmployeeID, l_Operate) values (1, '备份之后')");
  const Lines catalogue = Catalogue("select l_id, l_name from ta_dabase order by 1");
  struct Case {
    const char* why;
    std::string rights;  // every backup right but the one the call needs
    std::function<void(com::Ref<IDatabase>&)> call;
  } cases[] = {
      {"backing up without 创建备份", "5014,5015,",
       [&](auto& v) { v->data(1, SetName(), refused.string(), "测试账套"); }},
      {"cataloguing a backup without 创建备份", "5014,5015,",
       [&](auto& v) { v->SaveData(1, 2, "测试账套", backup.string(), "2026-01-01", SetName()); }},
      {"restoring without 恢复备份", "5013,5015,",
       [&](auto& v) { v->RestoreData(1, SetName(), backup.string(), ""); }},
      {"deleting a backup without 删除备份", "5013,5014,",
       [&](auto& v) { v->Delete(1, std::stoi(row)); }},
  };
  for (const Case& c : cases) {
    LogInAgain({.ztId = accountSet_.ztId(), .userId = 1, .rights = c.rights},
               workstation_.computerName());
    // As the operator logged in stands, its rights those of the case.
    const Lines current = Snapshot();
    messages_.Clear();
    const size_t logged = workstation_.install().ServerLog().size();
    auto vault = Vault();
    c.call(vault);
    EXPECT_TRUE(vault.Failed()) << c.why;
    ASSERT_EQ(messages_.Count(), 1u) << c.why;
    EXPECT_EQ(messages_.Messages()[0].text, "您没有操作此功能的权限!") << c.why;
    EXPECT_NE(workstation_.install().ServerLog().substr(logged).find("您没有操作此功能的权限!"),
              std::string::npos)
        << c.why;
    EXPECT_FALSE(fs::exists(refused)) << c.why;
    EXPECT_EQ(Snapshot(), current) << c.why;
    EXPECT_EQ(Catalogue("select l_id, l_name from ta_dabase order by 1"), catalogue) << c.why;
  }
}

// A backup command refused for what the caller sent is told and written to the server log too,
// naming the operator and the command, as a refused right is; nothing is written.
TEST_F(VaultkeepTest, ARefusalOfABackupCommandIsLoggedNamingTheOperatorAndTheCommand) {
  const fs::path backup = BackupFile("good.bak"), refused = BackupFile("refused.bak");
  ASSERT_EQ(Vault()->data(1, SetName(), backup.string(), "测试账套"), Variant());
  AccountSet other;
  const std::string otherName = text::AsciiLower(server::AccountSetDatabaseName(other.ztId()));
  const std::string systemName = text::AsciiLower(workstation_.systemDatabase().name());
  const Lines catalogue = Catalogue("select l_id, l_name from ta_dabase order by 1");
  struct Case {
    const char* why;
    std::function<void(com::Ref<IDatabase>&)> call;
    std::string told;
    const char* function;
  } cases[] = {
      {"backing up a database whose name is none",
       [&](auto& v) { v->data(1, "a-b", refused.string(), "测试账套"); }, "无效的数据库名称: a-b",
       "数据备份/创建备份"},
      {"cataloguing a backup whose date is none",
       [&](auto& v) { v->SaveData(1, 2, "测试账套", backup.string(), "2026-02-30", SetName()); },
       "备份日期不是有效的日期: \"2026-02-30\"", "数据备份/创建备份"},
      // A backup holds a database whole: another set's, or the system database's logins and
      // passwords, are not the caller's to copy.
      {"backing up another set",
       [&](auto& v) { v->data(1, otherName, refused.string(), "测试账套"); },
       "只能备份当前账套的数据库: " + otherName, "数据备份/创建备份"},
      {"backing up the system database",
       [&](auto& v) { v->data(1, systemName, refused.string(), "测试账套"); },
       "只能备份当前账套的数据库: " + systemName, "数据备份/创建备份"},
      {"restoring over another set",
       [&](auto& v) { v->RestoreData(1, otherName, backup.string(), ""); },
       "只能恢复当前账套的数据库: " + otherName, "数据备份/恢复备份"},
      {"deleting a backup that is not catalogued", [&](auto& v) { v->Delete(1, 999999); },
       "备份记录不存在: 999999", "数据备份/删除备份"},
  };
  for (const Case& c : cases) {
    const Lines current = Snapshot();
    messages_.Clear();
    const size_t logged = workstation_.install().ServerLog().size();
    auto vault = Vault();
    c.call(vault);
    EXPECT_TRUE(vault.Failed()) << c.why;
    ASSERT_EQ(messages_.Count(), 1u) << c.why;
    EXPECT_EQ(messages_.Messages()[0].text, c.told) << c.why;
    const std::string log = workstation_.install().ServerLog().substr(logged);
    EXPECT_NE(log.find(std::string("使用") + c.function + "被拒绝: " + c.told), std::string::npos)
        << c.why << log;
    EXPECT_NE(log.find("操作员0("), std::string::npos) << c.why << log;
    EXPECT_FALSE(fs::exists(refused)) << c.why;
    EXPECT_EQ(Snapshot(), current) << c.why;
    EXPECT_EQ(Catalogue("select l_id, l_name from ta_dabase order by 1"), catalogue) << c.why;
  }
}

// The backups' rights are those the login's account set defines, as the window reads them: where
// the set defines no 创建备份 and no 删除备份, a login holding no backup right backs up, lists the
// backup and deletes it, as the window offers; the restore, which the set still guards, is refused.
TEST_F(VaultkeepTest, ABackupRightTheSetLeavesUndefinedIsEveryLogins) {
  Exec(
      "delete from TA_SmallPurview where l_PurivewID = 10002 and l_Name in ('创建备份', "
      "'删除备份')");
  LogInAgain({.ztId = accountSet_.ztId(), .userId = 1, .rights = ""}, workstation_.computerName());
  messages_.Clear();
  const fs::path backup = BackupFile("free.bak");
  auto backingUp = Vault();
  EXPECT_EQ(backingUp->data(1, SetName(), backup.string(), "测试账套"), Variant());
  EXPECT_FALSE(backingUp.Failed());
  EXPECT_TRUE(fs::exists(backup));
  auto listing = Vault();
  listing->SaveData(1, 1, "测试账套", backup.string(), "2026-01-01", SetName());
  EXPECT_FALSE(listing.Failed());
  const Lines rows = Catalogue("select l_id from ta_dabase");
  ASSERT_EQ(rows.size(), 1u);
  auto deleting = Vault();
  deleting->Delete(1, std::stoi(rows[0]));
  EXPECT_FALSE(deleting.Failed());
  EXPECT_EQ(Catalogue("select l_id from ta_dabase"), Lines{});
  EXPECT_EQ(messages_.Count(), 0u);
  auto restoring = Vault();
  restoring->RestoreData(1, SetName(), backup.string(), "");
  EXPECT_TRUE(restoring.Failed());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "您没有操作此功能的权限!");
}

// Another session holding a database a moment, as one of the server's own workers starting on a
// new database does: from a thread, once the database is there, until the holder is let go (or,
// when asked, as soon as a drop of it waits). Holds nothing when the database never came.
class DatabaseHeld {
 public:
  DatabaseHeld(std::string database, bool letGoOnceADropWaits)
      : database_(std::move(database)),
        letGoOnceADropWaits_(letGoOnceADropWaits),
        holder_([this] { Hold(); }) {}
  ~DatabaseHeld() { LetGo(); }
  // Whether the hold was taken (for a database that is there already).
  bool AwaitHeld() { return heldTakenSignal_.get(); }
  // Whether a drop of the database was seen waiting for the holder.
  bool LetGo() {
    if (holder_.joinable()) {
      done_ = true;
      letGo_.set_value();
      holder_.join();
    }
    EXPECT_EQ(fault_, "") << database_;
    return dropWaited_;
  }

 private:
  void Hold() {
    try {
      db::Connection h;
      TestServer::Get().Open(h);
      if (!Await(h, "select 1 from pg_database where datname = $1")) {
        heldTaken_.set_value(false);
        return;
      }
      h.BeginTrans();
      // A comment holds the database against its drop until the transaction ends.
      h.Execute("comment on database " + db::Connection::QuoteIdentifier(database_) + " is 'held'");
      heldTaken_.set_value(true);
      dropWaited_ = Await(h,
                          "select 1 from pg_locks l join pg_database d on l.objid = d.oid"
                          " where l.locktype = 'object' and l.classid = 'pg_database'::regclass"
                          " and d.datname = $1 and not l.granted");
      if (!letGoOnceADropWaits_) letGoSignal_.wait();
      h.RollbackTrans();
    } catch (const std::exception& e) {
      fault_ = e.what();
      try {
        heldTaken_.set_value(false);
      } catch (const std::future_error&) {
        // Taken before the fault.
      }
    }
  }
  bool Await(db::Connection& h, const std::string& sql) {
    bool found = false;
    test::Eventually(
        [&] {
          found = !h.Execute(sql, {database_}).IsEOF();
          return found || done_;
        },
        std::chrono::seconds(60));
    return found;
  }

  const std::string database_;
  const bool letGoOnceADropWaits_;
  std::atomic<bool> done_{false};
  std::atomic<bool> dropWaited_{false};
  std::promise<void> letGo_;
  std::future<void> letGoSignal_ = letGo_.get_future();
  std::promise<bool> heldTaken_;
  std::future<bool> heldTakenSignal_ = heldTaken_.get_future();
  std::string fault_;
  std::thread holder_;
};

// A refused restore drops the copy it began, waiting its own bound for what holds that copy a
// moment, however long the refusal itself took; a copy it still cannot drop is named to the
// operator and in the log, and goes with the next restore, which names it when it cannot.
TEST_F(VaultkeepTest, ARefusedRestoreDropsTheCopyItBeganOrNamesIt) {
  const fs::path backup = BackupFile("good.bak");
  ASSERT_EQ(Vault()->data(1, SetName(), backup.string(), "测试账套"), Variant());
  Exec("insert into TA_Log (l_EmployeeID, l_Operate) values (1, '备份之后')");
  const Lines current = Snapshot();
  const std::string restoring = accountSet_.name() + "_restoring";
  auto toldNaming = [&](const std::string& text) {
    EXPECT_EQ(messages_.Count(), 1u) << text;
    if (messages_.Count() == 1) EXPECT_EQ(messages_.Messages()[0].text, text);
    EXPECT_NE(workstation_.install().ServerLog().find(restoring), std::string::npos);
    ExpectOneErrorShown(text);
  };
  for (const bool letGo : {true, false}) {
    // Someone still working in the account set (a program of this workstation, its login the
    // only one in the set): the restore is refused after its copy is made, saying so.
    db::Connection someoneElse;
    accountSet_.Open(someoneElse);
    DatabaseHeld held(restoring, letGo);
    EXPECT_EQ(Vault()->RestoreData(1, SetName(), backup.string(), ""), Variant()) << letGo;
    EXPECT_TRUE(held.LetGo()) << letGo;
    someoneElse.Close();
    if (letGo) {
      ASSERT_EQ(messages_.Count(), 1u);
      EXPECT_EQ(messages_.Messages()[0].text, "其他程序正在使用此账套,不能恢复!请先让其退出。");
      ExpectOneErrorShown("refused, the copy dropped");
      EXPECT_EQ(DatabasesLikeTheSet(), Lines{accountSet_.name()});
    } else {
      toldNaming("恢复未能完成,且中途建立的数据库" + restoring + "未能删除,下次恢复时将删除!");
      EXPECT_EQ(DatabasesLikeTheSet(), (Lines{accountSet_.name(), restoring}));
    }
    EXPECT_EQ(Snapshot(), current) << letGo;
  }

  // The next restore cannot begin while the copy left behind is held, and says which it is.
  {
    DatabaseHeld held(restoring, false);
    ASSERT_TRUE(held.AwaitHeld());
    EXPECT_EQ(Vault()->RestoreData(1, SetName(), backup.string(), ""), Variant());
    EXPECT_TRUE(held.LetGo());
  }
  toldNaming("上次恢复留下的数据库" + restoring + "未能删除,请稍后再试!");
  EXPECT_EQ(Snapshot(), current);
  EXPECT_EQ(Vault()->RestoreData(1, SetName(), backup.string(), ""), Variant());
  EXPECT_EQ(messages_.Count(), 0u);
  EXPECT_EQ(DatabasesLikeTheSet(), Lines{accountSet_.name()});
}

TEST_F(VaultkeepTest, OnlyTheLoginsOwnAccountSetIsRestored) {
  const fs::path file = BackupFile("good.bak");
  ASSERT_EQ(Vault()->data(1, SetName(), file.string(), "测试账套"), Variant());
  AccountSet other;
  other.Exec("insert into TA_Log (l_EmployeeID, l_Operate) values (3, '别的账套')");
  auto snapshotOf = [](const std::string& database) {
    db::Connection c;
    TestServer::Get().Open(c, database);
    return DatabaseSnapshot(c);
  };
  const Lines otherBefore = snapshotOf(other.name());
  const Lines systemBefore = snapshotOf(workstation_.systemDatabase().name());
  const Lines ownBefore = Snapshot();
  const std::string unused = accountSet_.name() + "_copy";
  for (const std::string& name : {server::AccountSetDatabaseName(other.ztId()),
                                  workstation_.systemDatabase().name(), unused}) {
    auto vault = Vault();
    EXPECT_EQ(vault->RestoreData(1, name, file.string(), ""), Variant()) << name;
    EXPECT_TRUE(vault.Failed()) << name;
    ASSERT_EQ(messages_.Count(), 1u) << name;
    EXPECT_EQ(messages_.Messages()[0].text, "只能恢复当前账套的数据库: " + text::AsciiLower(name));
    messages_.Clear();
  }
  EXPECT_EQ(snapshotOf(other.name()), otherBefore);
  EXPECT_EQ(snapshotOf(workstation_.systemDatabase().name()), systemBefore);
  EXPECT_EQ(Snapshot(), ownBefore);
  db::Connection c;
  TestServer::Get().Open(c);
  EXPECT_EQ(Rows(c, "select count(*) from pg_database where datname = $1", {unused}), Lines{"0"});

  // The set's own name, as the client writes it, is restored.
  auto vault = Vault();
  EXPECT_EQ(vault->RestoreData(1, SetName(), file.string(), ""), Variant());
  EXPECT_FALSE(vault.Failed());
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(VaultkeepTest, DatabaseNamesFromOutsideAreRefusedUnlessPlainNames) {
  const fs::path file = BackupFile("good.bak");
  ASSERT_EQ(Vault()->data(1, SetName(), file.string(), "测试账套"), Variant());
  for (const std::string& name :
       {std::string(""), std::string("a-b"), std::string("x'y"), std::string("名字"),
        SetName() + "\"; drop database " + accountSet_.name() + ";--", std::string(64, 'n')}) {
    EXPECT_EQ(Vault()->RestoreData(1, name, file.string(), ""), Variant()) << name;
    ASSERT_EQ(messages_.Count(), 1u) << name;
    EXPECT_EQ(messages_.Messages()[0].text, "无效的数据库名称: " + name);
    messages_.Clear();
  }
  EXPECT_EQ(DatabasesLikeTheSet(), Lines{accountSet_.name()});
}

TEST_F(VaultkeepTest, TheCatalogueListsTheBackupsOfTheCurrentAccountSet) {
  auto grid = [this] { return PackedGrid::FromVariant(Vault()->Fillbill(1)); };
  auto empty = grid();
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Rows(), 0);
  EXPECT_EQ(empty->Columns(), 6);

  const std::string id = std::to_string(accountSet_.ztId());
  EXPECT_EQ(Vault()->SaveData(1, 1, "测试账套", "/backups/a.bak", "2026-03-04 10:00", SetName()),
            Variant());
  EXPECT_EQ(
      Vault()->SaveData(1, 2, "O'Neil \"账套\"; --", "/backups/b'.bak", "2026-03-05", SetName()),
      Variant());
  Catalogue("insert into ta_dabase (l_number, l_name, l_dataid) values (9, '别的账套', $1)",
            {accountSet_.ztId() + 1});
  EXPECT_EQ(Catalogue("select l_number, l_dataid from ta_dabase order by l_id"),
            (Lines{"1|" + id, "2|" + id, "9|" + std::to_string(accountSet_.ztId() + 1)}));

  auto listed = grid();
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->Rows(), 2);
  ASSERT_EQ(listed->Columns(), 6);
  const Lines ids = Catalogue("select l_id from ta_dabase order by l_id");
  auto row = [&](int r) {
    std::string text;
    for (int col = 0; col < 6; ++col) text += (col ? "|" : "") + listed->CellString(r, col);
    return text;
  };
  EXPECT_EQ(row(0), ids[0] + "|1|测试账套|/backups/a.bak|2026-03-04 10:00|" + SetName());
  EXPECT_EQ(row(1), ids[1] + "|2|O'Neil \"账套\"; --|/backups/b'.bak|2026-03-05|" + SetName());

  // Only the row goes; an id without a row changes nothing and is told.
  EXPECT_EQ(Vault()->Delete(1, std::stoi(ids[0])), Variant());
  EXPECT_EQ(messages_.Count(), 0u);
  EXPECT_EQ(Vault()->Delete(1, 999999), Variant());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "备份记录不存在: 999999");
  messages_.Clear();
  auto after = grid();
  ASSERT_TRUE(after);
  ASSERT_EQ(after->Rows(), 1);
  EXPECT_EQ(after->CellString(0, 0), ids[1]);
  EXPECT_EQ(Catalogue("select count(*) from ta_dabase"), Lines{"2"});
  EXPECT_EQ(messages_.Count(), 0u);
}

class VaultkeepWithoutLoginTest : public ::testing::Test {
 protected:
  AccountSet accountSet_;
  Workstation workstation_{Workstation::Login{.loggedIn = false},
                           {"Billcore", "Gatehouse", "Vaultkeep"}};
  ui::MessageRecorder messages_;
};

TEST_F(VaultkeepWithoutLoginTest, EveryCallFailsWithNothingWrittenAndNothingShown) {
  auto vault = com::CreateInstance<IDatabase>("Vaultkeep.Database");
  ASSERT_TRUE(vault);
  const fs::path file = workstation_.install().folder() / "backup";
  const std::string set = server::AccountSetDatabaseName(accountSet_.ztId());
  EXPECT_EQ(vault->data(1, set, file.string(), "x"), Variant());
  EXPECT_TRUE(vault.Failed()) << "data";
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(vault->RestoreData(1, set, file.string(), ""), Variant());
  EXPECT_TRUE(vault.Failed()) << "RestoreData";
  EXPECT_EQ(vault->SaveData(1, 1, "x", file.string(), "2026-01-01", "x"), Variant());
  EXPECT_TRUE(vault.Failed()) << "SaveData";
  EXPECT_EQ(vault->Fillbill(1), Variant());
  EXPECT_TRUE(vault.Failed()) << "Fillbill";
  EXPECT_EQ(vault->Delete(1, 1), Variant());
  EXPECT_TRUE(vault.Failed()) << "Delete";
  db::Connection c;
  workstation_.systemDatabase().Open(c);
  EXPECT_EQ(Rows(c, "select count(*) from ta_dabase"), Lines{"0"});
  EXPECT_EQ(test::MessageTexts(messages_), test::LoginEndedOnce());
}

}  // namespace
}  // namespace koval::test
