/*
 * Exercises the start-up object that upgrades the system database and answers the server's
 * address, user and time. The tests reach it through Upgrade() and read the outcome back with
 * Query, TypeOf or Snapshot. The upgrade tests first take parts of the delivered schema away with
 * Exec, then expect AddField1 to restore them according to the counter in TA_Version. The others
 * check the answers themselves, with the settings file present and after its removal.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <regex>
#include <thread>

#include "common/PackedGrid.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Listener.h"
#include "platform/ui/MessageHook.h"
#include "server/admin/quotawatch/IAddDataBaseField.h"
#include "tests/server/admin/quotawatch/ColumnType.h"
#include "tests/support/Catalogue.h"
#include "tests/support/DatabaseSnapshot.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

namespace koval::test {
namespace {

using Lines = std::vector<std::string>;

// A workstation at start-up: SysSet.DAT written, nobody logged in yet.
class StartUpUpgradeTest : public ::testing::Test {
 protected:
  com::Ref<IAddDataBaseField> Upgrade() {
    auto upgrade = com::CreateInstance<IAddDataBaseField>("Quotawatch.AddDataBaseField");
    EXPECT_TRUE(upgrade);
    return upgrade;
  }
  void Exec(const std::string& sql) const { workstation_.systemDatabase().Exec(sql); }
  // Opens its own connection for each call, so it sees only what the upgrade has committed.
  Lines Query(const std::string& sql, const db::Params& params = {}) const {
    db::Connection c;
    workstation_.systemDatabase().Open(c);
    return Rows(c, sql, params);
  }
  Lines Snapshot() const {
    db::Connection c;
    workstation_.systemDatabase().Open(c);
    return DatabaseSnapshot(c, {});
  }
  // Callers give the names in lower case: PostgreSQL folds unquoted names, and the column name is
  // compared exactly. l_Right is found as l_right.
  std::string TypeOf(const std::string& table, const std::string& column) const {
    db::Connection c;
    workstation_.systemDatabase().Open(c);
    return ColumnType(c, table, column);
  }

  void RemoveSystemSettings() const {
    std::filesystem::remove(server::SystemSettingsPath(workstation_.install().folder().string()));
  }

  // Declared before messages_, so the recorder starts after the workstation is set up and goes
  // away before it.
  Workstation workstation_{Workstation::Login{.loggedIn = false}, {"Gatehouse", "Quotawatch"}};
  ui::MessageRecorder messages_;
};

// The schema counter already stands at 2, so a run has nothing to add. The arguments 0 and 5 give
// the same result.
TEST_F(StartUpUpgradeTest, TheDeliveredSystemDatabaseIsLeftAsItIs) {
  const Lines before = Snapshot();
  EXPECT_EQ(Upgrade()->AddField1(0), Variant::Int(1));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Query("select edition, schema_edition from TA_Version"), Lines{"3|2"});
  EXPECT_EQ(Upgrade()->AddField1(5), Variant::Int(1));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Query("select edition, schema_edition from TA_Version"), Lines{"3|2"});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(StartUpUpgradeTest, AnOlderSystemDatabaseGainsTheDirectoryColumnsAndTheHeartbeats) {
  struct Case {
    const char* why;
    int counter;            // -1: a database made before the counter existed
    bool directoryColumns;  // the block below edition 2
  } cases[] = {
      {"no counter", -1, true},
      {"edition 0", 0, true},
      {"edition 1", 1, true},
      {"edition 2", 2, false},
  };
  // Inserted once, these rows must survive the column changes of all four cases. A null right
  // checks that the upgrade copes with one.
  Exec("insert into l_CurrUser (l_ComputerName, l_Right) values ('A', '10000,  '), ('B', null)");
  for (const Case& c : cases) {
    // The first case drops the counter column itself. The update in the next case works only
    // because the upgrade has put the column back.
    Exec(
        "alter table TZ_ZtInfo drop column if exists l_cbtype, drop column if exists l_warn;"
        "alter table l_CurrUser alter column l_Right type varchar(255);"
        "drop table if exists EnterRecorder;" +
        (c.counter < 0 ? std::string("alter table TA_Version drop column schema_edition")
                       : "update TA_Version set schema_edition = " + std::to_string(c.counter)));
    EXPECT_EQ(Upgrade()->AddField1(0), Variant::Int(1)) << c.why;
    // The counter decides, not the tables. At 2 the dropped columns stay missing and l_Right stays
    // at 255 characters, while at -1, 0 and 1 the block runs.
    const std::string added = c.directoryColumns ? "integer" : "missing";
    EXPECT_EQ(TypeOf("tz_ztinfo", "l_cbtype"), added) << c.why;
    EXPECT_EQ(TypeOf("tz_ztinfo", "l_warn"), added) << c.why;
    EXPECT_EQ(TypeOf("l_curruser", "l_right"),
              c.directoryColumns ? "character varying(6000)" : "character varying(255)")
        << c.why;
    // The heartbeat table is made at every run when it is missing.
    db::Connection connection;
    workstation_.systemDatabase().Open(connection);
    EXPECT_EQ(Columns(connection, "enterrecorder"),
              (Lines{"l_computername citext", "l_employeeid integer",
                     "l_update timestamp without time zone"}))
        << c.why;
    EXPECT_EQ(Query("select schema_edition from TA_Version"), Lines{"2"}) << c.why;
  }
  EXPECT_EQ(Query("select l_ComputerName, l_Right from l_CurrUser order by 1"),
            (Lines{"A|10000,", "B|"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

// A system database made before the session table announced its changes gets the notice as the
// delivered one has it, and from then on every change of the session rows is announced.
TEST_F(StartUpUpgradeTest, AnOlderSystemDatabaseGainsTheSessionTablesChangeNotice) {
  const Lines delivered = Snapshot();
  // The full definition text is compared, so a trigger with the right name but other events would
  // fail. Internal triggers, which PostgreSQL makes for constraints, are left out.
  const auto trigger = [&] {
    return Query(
        "select pg_get_triggerdef(oid) from pg_trigger where tgrelid = 'l_curruser'::regclass "
        "and not tgisinternal");
  };
  const Lines deliveredTrigger = trigger();
  ASSERT_EQ(deliveredTrigger.size(), 1u);
  // The trigger goes first, because PostgreSQL refuses to drop a function a trigger still depends
  // on.
  Exec("drop trigger l_curruser_notice on l_CurrUser; drop function l_curruser_notice()");
  EXPECT_EQ(Upgrade()->AddField1(0), Variant::Int(1));
  EXPECT_EQ(Snapshot(), delivered);
  EXPECT_EQ(trigger(), deliveredTrigger);
  // A second run leaves it as it is.
  EXPECT_EQ(Upgrade()->AddField1(0), Variant::Int(1));
  EXPECT_EQ(trigger(), deliveredTrigger);

  const TestServer& s = TestServer::Get();
  // Listening must begin before the insert, since PostgreSQL delivers a notice only to sessions
  // already listening in the same database.
  db::Listener listener(
      s.ConnectionString() + ";initial catalog=" + workstation_.systemDatabase().name(), s.user,
      s.password, "l_curruser_changed");
  EXPECT_EQ(listener.Look(), db::Listener::Heard::Nothing);
  Exec("insert into l_CurrUser (l_ComputerName) values ('A')");
  // The notice comes a moment after the commit: looked for during at most five seconds.
  db::Listener::Heard heard = listener.Look();
  // 2500 waits of 2 ms make the five seconds. Any answer other than Nothing ends the loop early.
  for (int wait = 0; heard == db::Listener::Heard::Nothing && wait < 2500; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    heard = listener.Look();
  }
  EXPECT_EQ(heard, db::Listener::Heard::Notified);
  // One insert gives one notice, so nothing may be left to hear.
  EXPECT_EQ(listener.Look(), db::Listener::Heard::Nothing);
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(StartUpUpgradeTest, MainDatabaseAnswersTheServerAndUserButNoPassword) {
  const TestServer& s = TestServer::Get();
  // The last tab stays with nothing behind it, so the password's place is there but empty.
  EXPECT_EQ(Upgrade()->MainDatabase(), Variant::Text(s.Address() + "\t" + s.user + "\t"));
  RemoveSystemSettings();
  EXPECT_EQ(Upgrade()->MainDatabase(), Variant());
}

TEST_F(StartUpUpgradeTest, DataBaseDateAnswersTheServersTimeAndTheSameTimeADayEarlier) {
  auto serverNow = [this] {
    return Query("select to_char(localtimestamp, 'YYYY-MM-DD HH24-MI-SS')").at(0);
  };
  const std::string before = serverNow();
  auto grid = PackedGrid::FromVariant(Upgrade()->DataBaseDate());
  const std::string after = serverNow();
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->Rows(), 1);
  ASSERT_EQ(grid->Columns(), 2);
  const std::string now = grid->CellString(0, 0), dayEarlier = grid->CellString(0, 1);
  // Comparing as text gives the order in time, because the fields have fixed widths and run from
  // year down to second.
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);

  const std::regex format(R"((\d{4})-(\d{2})-(\d{2}) (\d{2})-(\d{2})-(\d{2}))");
  // A text of another form is reported and counts as 0, so stoi never sees an empty match. timegm
  // reads the fields as UTC, where each day has 86400 seconds and no clock change can shift the
  // difference. 2026-03-01 becomes year 126, month 2.
  auto seconds = [&](const std::string& text) {
    std::smatch m;
    EXPECT_TRUE(std::regex_match(text, m, format)) << text;
    if (m.empty()) return time_t{0};
    std::tm t{};
    t.tm_year = std::stoi(m[1]) - 1900;
    t.tm_mon = std::stoi(m[2]) - 1;
    t.tm_mday = std::stoi(m[3]);
    t.tm_hour = std::stoi(m[4]);
    t.tm_min = std::stoi(m[5]);
    t.tm_sec = std::stoi(m[6]);
    return timegm(&t);
  };
  EXPECT_EQ(seconds(now) - seconds(dayEarlier), 24 * 60 * 60);
}

// Failure looks different by method: AddField1 answers 0, DataBaseDate an empty Variant, and
// neither shows a message.
TEST_F(StartUpUpgradeTest, WithoutSysSetTheStartUpMethodsFailQuietly) {
  RemoveSystemSettings();
  EXPECT_EQ(Upgrade()->AddField1(0), Variant::Int(0));
  EXPECT_EQ(Upgrade()->DataBaseDate(), Variant());
  EXPECT_EQ(messages_.Count(), 0u);
}

}  // namespace
}  // namespace koval::test
