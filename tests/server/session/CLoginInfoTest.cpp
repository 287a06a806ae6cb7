/*
 * Exercises the Gatehouse.CLoginInfo object against live PostgreSQL databases: comparing editions,
 * upgrading a database from KovalDataUpdate.ini, and keeping the login defaults of a workstation.
 * Two databases are in play: Exec and Int reach the system database, while accountSet_ is a
 * scratch database that serves as one account set. An upgrade test writes the update file into the
 * workstation's install folder, calls UpdateData or UpdateSystemData, and reads the tables back to
 * see which statements took effect. The answer alone would not tell, because 1 is returned both
 * for work done and for nothing to do.
 */
#include "server/session/ICLoginInfo.h"
#include "server/session/IEnter.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "common/serverframe/SystemSettings.h"
#include "tests/server/session/GatehouseFixture.h"

namespace koval::test {
namespace {

class CLoginInfoTest : public GatehouseTest {
 protected:
  // TA_Version is created without a row, so the account set has no edition until a test inserts
  // one or an upgrade stamps it. Table t is where the update statements leave their marks.
  CLoginInfoTest() {
    accountSet_.Exec("CREATE TABLE TA_Version (edition integer); CREATE TABLE t (v text)");
  }

  com::Ref<ICLoginInfo> login_ = Create<ICLoginInfo>("Gatehouse.CLoginInfo");
  ScratchDatabase accountSet_;

  void WriteUpdateFile(const std::string& content) const {
    std::ofstream(workstation_.install().folder() / "Pelmarix" / "KovalDataUpdate.ini") << content;
  }
  // Deleting first keeps the table at one row whatever was there before, so AccountSetInt has a
  // single edition to find.
  void SetAccountSetEdition(int edition) const {
    accountSet_.Exec("DELETE FROM TA_Version; INSERT INTO TA_Version VALUES (" +
                     std::to_string(edition) + ")");
  }
  // Opens a connection of its own for the query and so sees committed data only, which the
  // rollback tests depend on. A query without rows answers -1, so a missing edition cannot pass
  // for edition 0.
  int32_t AccountSetInt(const std::string& sql) const {
    db::Connection c;
    accountSet_.Open(c);
    db::Recordset rs = c.Execute(sql);
    return rs.IsEOF() ? -1 : rs.Fields(0).AsInt();
  }
};

TEST_F(CLoginInfoTest, VerComparesTheSystemDatabaseFirstThenTheAccountSet) {
  struct Case {
    const char* why;
    const char* systemSql;
    const char* accountSetSql;
    int32_t version;
    int32_t expected;
  } cases[] = {
      {"no system version", "DELETE FROM TA_Version", "INSERT INTO TA_Version VALUES (3)", 3, 2},
      {"system differs", "INSERT INTO TA_Version VALUES (4)", "", 3, 4},
      {"no account-set version", "UPDATE TA_Version SET edition = 3", "DELETE FROM TA_Version", 3,
       1},
      {"both equal", "", "INSERT INTO TA_Version VALUES (3)", 3, 0},
      {"account set differs", "", "UPDATE TA_Version SET edition = 1", 3, 1},
      {"account set at 5", "", "UPDATE TA_Version SET edition = 5", 3, 5},
  };
  Exec("DELETE FROM TA_Version; INSERT INTO TA_Version VALUES (3)");
  // The cases build on each other and must stay in this order, since neither database is reset in
  // between. The second leaves the system at 4 and the account set at 3, so with version 3 passed
  // in, the answer 4 can only be the system's edition. The third brings the system to 3, which
  // lets the comparison go on to the account set. A missing edition and edition 1 both answer 1
  // there, so the last case uses 5 to show that the stored number comes back.
  for (const Case& c : cases) {
    if (*c.systemSql) Exec(c.systemSql);
    if (*c.accountSetSql) accountSet_.Exec(c.accountSetSql);
    EXPECT_EQ(login_->Ver(accountSet_.ztId(), c.version), Variant::Int(c.expected)) << c.why;
  }
  // An account set whose database is missing, or a system database out of reach: 3.
  EXPECT_EQ(login_->Ver(99999999, 3), Variant::Int(3));
  // Keep this after the other Ver calls: without the settings file the server cannot find the
  // system database any more.
  std::filesystem::remove(server::SystemSettingsPath(workstation_.install().folder().string()));
  EXPECT_EQ(login_->Ver(accountSet_.ztId(), 3), Variant::Int(3));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CLoginInfoTest, UpdateDataRunsEveryMissingVersionThenStampsTheNewest) {
  SetAccountSetEdition(3);
  // The blanks around the number and around the statements of version 5 are deliberate: they must
  // not keep the upgrade from running. Version 5 also puts two statements into one value.
  WriteUpdateFile(
      "[dataVer]\r\nver= 5 \r\n[3]\r\nData=INSERT INTO t VALUES ('3')\r\n"
      "[4]\r\nData=INSERT INTO t VALUES ('4')\r\nSystem=CREATE TABLE not_here (x int)\r\n"
      "[5]\r\nData=  INSERT INTO t VALUES ('5'); INSERT INTO t VALUES ('5b')  \r\n");
  EXPECT_EQ(login_->UpdateData(accountSet_.ztId()), Variant::Int(1));
  EXPECT_EQ(AccountSetInt("SELECT edition FROM TA_Version"), 5);
  // From edition 3 the versions 4 and 5 run, adding one row and two rows. The first count finds
  // these three by value, and the second, also 3, shows that section 3 added nothing.
  EXPECT_EQ(AccountSetInt("SELECT count(*) FROM t WHERE v IN ('4', '5', '5b')"), 3);
  EXPECT_EQ(AccountSetInt("SELECT count(*) FROM t"), 3);
  EXPECT_EQ(AccountSetInt("SELECT count(*) FROM pg_tables WHERE tablename = 'not_here'"), 0);
  // At the newest version nothing runs again.
  EXPECT_EQ(login_->UpdateData(accountSet_.ztId()), Variant::Int(1));
  EXPECT_EQ(AccountSetInt("SELECT count(*) FROM t"), 3);
}

TEST_F(CLoginInfoTest, AFailingVersionLeavesTheEditionAndNoTraceOfTheOthers) {
  SetAccountSetEdition(3);
  WriteUpdateFile(
      "[dataVer]\r\nver=5\r\n[4]\r\nData=INSERT INTO t VALUES ('4')\r\n"
      "[5]\r\nData=INSERT INTO no_such_table VALUES (1)\r\n");
  EXPECT_EQ(login_->UpdateData(accountSet_.ztId()), Variant::Int(0));
  EXPECT_EQ(AccountSetInt("SELECT edition FROM TA_Version"), 3);
  // Version 4 had already inserted its row when version 5 failed, so a count of 0 shows that the
  // versions of one upgrade are undone together.
  EXPECT_EQ(AccountSetInt("SELECT count(*) FROM t"), 0);
  EXPECT_EQ(messages_.Count(), 0u);
}

// A version whose statements pass but whose commit the server refuses (a deferred check): the
// upgrade did not happen, and neither Gatehouse frame answers it as done.
TEST_F(CLoginInfoTest, AnUpgradeWhoseCommitIsRefusedAnswersFailure) {
  // The deferred trigger fires at commit, so the insert itself succeeds and the error comes after
  // the last statement. The function body contains semicolons, so cutting this value at each
  // semicolon would break it.
  const std::string refusedAtCommit =
      "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $b$ BEGIN RAISE EXCEPTION "
      "'refused'; END $b$; CREATE CONSTRAINT TRIGGER refuse AFTER INSERT ON t DEFERRABLE "
      "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION refuse(); INSERT INTO t VALUES ('x')";
  WriteUpdateFile("[dataVer]\r\nver=1\r\n[1]\r\nData=" + refusedAtCommit + "\r\n");
  SetAccountSetEdition(0);
  EXPECT_EQ(login_->UpdateData(accountSet_.ztId()), Variant::Int(0));
  EXPECT_TRUE(login_.Failed());
  EXPECT_EQ(AccountSetInt("SELECT edition FROM TA_Version"), 0);
  EXPECT_EQ(AccountSetInt("SELECT count(*) FROM t"), 0);

  // The same for the session directory's own transaction.
  auto enter = Create<IEnter>("Gatehouse.Enter");
  Exec(
      "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $b$ BEGIN RAISE EXCEPTION "
      "'refused'; END $b$; CREATE CONSTRAINT TRIGGER refuse AFTER INSERT ON TZ_HostInfo "
      "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION refuse()");
  // Enter reports failure as -1, where UpdateData answers 0. The count below shows that the host
  // row went with the refused transaction.
  AsWorkstation("HOST-B",
                [&] { EXPECT_EQ(enter->Enter("HOST-B", 8, 1, 3, "2026"), Variant::Int(-1)); });
  EXPECT_TRUE(enter.Failed());
  EXPECT_EQ(Int("SELECT count(*) FROM TZ_HostInfo WHERE l_HostName = 'HOST-B'"), 0);
}

TEST_F(CLoginInfoTest, NothingRunsWithoutAnUpdateFileOrANumber) {
  SetAccountSetEdition(3);
  EXPECT_EQ(login_->UpdateData(accountSet_.ztId()), Variant::Int(1));
  // A version that is not a number counts as nothing to do: the answer is 1, as with no file at
  // all. An account set that cannot be found is a failure and answers 0.
  WriteUpdateFile("[dataVer]\r\nver=five\r\n[1]\r\nData=INSERT INTO t VALUES ('1')\r\n");
  EXPECT_EQ(login_->UpdateData(accountSet_.ztId()), Variant::Int(1));
  EXPECT_EQ(AccountSetInt("SELECT edition FROM TA_Version"), 3);
  EXPECT_EQ(AccountSetInt("SELECT count(*) FROM t"), 0);
  EXPECT_EQ(login_->UpdateData(99999999), Variant::Int(0));
}

TEST_F(CLoginInfoTest, AValueLongerThan254CharactersRunsWhole) {
  SetAccountSetEdition(0);
  const std::string value(300, 'x');
  // The statement is 325 characters long: 23 before the value, 300 of value and 2 after it. Cut at
  // 254, it would lose its closing quote and fail.
  WriteUpdateFile("[dataVer]\r\nver=1\r\n[1]\r\nData=INSERT INTO t VALUES ('" + value + "')\r\n");
  EXPECT_EQ(login_->UpdateData(accountSet_.ztId()), Variant::Int(1));
  EXPECT_EQ(AccountSetInt("SELECT length(v) FROM t"), 300);
}

TEST_F(CLoginInfoTest, ADatabaseWithoutItsVersionRowStartsAt0AndGetsTheRow) {
  // Version 2 has no section of its own. The upgrade still passes over it and stamps 2, the number
  // under dataVer, not the last section that ran.
  WriteUpdateFile("[dataVer]\r\nver=2\r\n[1]\r\nData=INSERT INTO t VALUES ('1')\r\n");
  EXPECT_EQ(login_->UpdateData(accountSet_.ztId()), Variant::Int(1));
  EXPECT_EQ(AccountSetInt("SELECT edition FROM TA_Version"), 2);
  EXPECT_EQ(AccountSetInt("SELECT count(*) FROM t"), 1);
}

TEST_F(CLoginInfoTest, UpdateSystemDataRaisesTheSystemDatabaseWithItsOwnTexts) {
  WriteUpdateFile(
      "[dataVer]\r\nver=4\r\n[4]\r\nData=CREATE TABLE not_here (x int)\r\n"
      "System=CREATE TABLE sys_extra (x int)\r\n");
  EXPECT_EQ(login_->UpdateSystemData(), Variant::Int(1));
  EXPECT_EQ(Int("SELECT edition FROM TA_Version"), 4);
  // Both names are looked for, so 1 means that the System text ran and the Data text did not.
  EXPECT_EQ(Int("SELECT count(*) FROM pg_tables WHERE tablename IN ('sys_extra', 'not_here')"), 1);
}

TEST_F(CLoginInfoTest, TwoWorkstationsUpgradingAtOnceRunEachVersionOnce) {
  SetAccountSetEdition(3);
  WriteUpdateFile("[dataVer]\r\nver=4\r\n[4]\r\nData=INSERT INTO t VALUES ('4')\r\n");
  // Hold the upgrade lock until both callers wait for it, so they surely meet.
  db::Connection holder;
  accountSet_.Open(holder);
  // Advisory locks belong to one database and, taken this way, to one connection. The lock must
  // therefore be taken in the account set's database and released through holder as well.
  holder.Execute("SELECT pg_advisory_lock(hashtext('KovalDataUpdate'))");
  Variant answers[2];
  std::thread callers[2];
  for (int i = 0; i < 2; ++i)
    callers[i] = std::thread([&, i] {
      answers[i] =
          com::CreateInstance<ICLoginInfo>("Gatehouse.CLoginInfo")->UpdateData(accountSet_.ztId());
    });
  // pg_locks covers the whole server, so the join on the database name keeps waiters in other
  // databases out of the count.
  const auto waiting = [&] {
    return holder
        .Execute(
            "SELECT count(*) FROM pg_locks l JOIN pg_database d ON d.oid = l.database "
            "WHERE l.locktype = 'advisory' AND NOT l.granted AND d.datname = $1",
            {accountSet_.name()})
        .Fields(0)
        .AsInt();
  };
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (waiting() < 2 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Both are let go either way, so the test ends.
  EXPECT_EQ(waiting(), 2);
  // One caller now upgrades from 3 to 4. The other gets the lock afterwards, finds edition 4 and
  // runs nothing, yet answers 1 too; a second row in t would mean it had gone by an edition read
  // before the wait.
  holder.Execute("SELECT pg_advisory_unlock(hashtext('KovalDataUpdate'))");
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(answers[0], Variant::Int(1));
  EXPECT_EQ(answers[1], Variant::Int(1));
  EXPECT_EQ(AccountSetInt("SELECT count(*) FROM t"), 1);
  EXPECT_EQ(AccountSetInt("SELECT edition FROM TA_Version"), 4);
}

TEST_F(CLoginInfoTest, LoginDefaultsAreInsertedThenOverwritten) {
  EXPECT_TRUE(login_->LoginInfo(computer()).isEmpty());
  EXPECT_EQ(login_->AddToLoginInfo(computer(), "账套一", "张三", "2026-12-01"), Variant::Int(1));
  EXPECT_EQ(login_->AddToLoginInfo(computer(), "账套二", "李四", "2026-12-02"), Variant::Int(1));
  auto grid = PackedGrid::FromVariant(login_->LoginInfo(computer()));
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->Rows(), 1);
  EXPECT_EQ(grid->Columns(), 3);
  EXPECT_EQ(grid->CellString(0, 0), computer());
  EXPECT_EQ(grid->CellString(0, 1), "账套二");
  EXPECT_EQ(grid->CellString(0, 2), "李四");
  // The grid has no date column, so the overwritten date is checked in the table.
  EXPECT_EQ(Int("SELECT count(*) FROM l_LoginInfo WHERE l_Date = '2026-12-02'"), 1);
}

}  // namespace
}  // namespace koval::test
