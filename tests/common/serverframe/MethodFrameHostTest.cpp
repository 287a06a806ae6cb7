// The host record the frames run on is the session row as it stands: kept between calls only while
// the system database announces no change of the session table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <vector>

#include "common/GlobalInfoBlock.h"
#include "common/serverframe/HeldSessionRows.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/com/CallStatus.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Listener.h"
#include "platform/ui/MessageHook.h"
#include "server/session/ICNewInfo.h"
#include "tests/support/Command.h"
#include "tests/support/Eventually.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

namespace koval::server {
namespace {

using test::Eventually;
using test::ScratchDatabase;

// What one call reached: its status and the database its work ran on.
struct Reached {
  com::CallStatus status = com::CallStatus::Succeeded;
  std::string database;
};

Reached CallFrame(bool transaction = false) {
  com::CallScope scope;
  Variant answer;
  RunFrame(answer, {.transaction = transaction}, [](db::Connection& c, Variant& a) {
    a = Variant::Text(c.Execute("select current_database()").Fields(0).AsText());
  });
  return {scope.Status(), answer.isString() ? answer.str() : std::string()};
}

// Calls until one gives what is wanted (or five seconds passed); answers the last call.
Reached CallUntil(const std::function<bool(const Reached&)>& wanted, bool transaction = false) {
  Reached reached;
  Eventually([&] {
    reached = CallFrame(transaction);
    return wanted(reached);
  });
  return reached;
}

std::vector<std::string> Texts(const ui::MessageRecorder& messages) {
  std::vector<std::string> texts;
  for (const ui::Message& message : messages.Messages()) texts.push_back(message.text);
  return texts;
}

bool Refused(const Reached& r) {
  return r.status == com::CallStatus::Failed;
}

class FrameHostTest : public ::testing::Test {
 protected:
  const test::SystemDatabaseCopy& System() const { return workstation_.systemDatabase(); }
  // Another session's statement on the system database.
  void Elsewhere(const std::string& sql) const {
    System().Exec(sql, {workstation_.computerName()});
  }
  void DeleteElsewhere() const { Elsewhere("DELETE FROM l_CurrUser WHERE l_ComputerName = $1"); }
  // The client's login: the session row written through Gatehouse, from this process.
  void Relogin(int ztId) const {
    GlobalInfoBlock block;
    block.ztId = ztId;
    block.userName = "测试员";
    block.ztName = "测试账套";
    block.server = test::TestServer::Get().Address();
    block.serverUser = test::TestServer::Get().user;
    block.loginTime = "2026-12-14";
    block.startDate = "2026-01-01";
    block.computerName = workstation_.computerName();
    block.bwb = "人民币";
    auto info = com::CreateInstance<ICNewInfo>("Gatehouse.CNewInfo");
    ASSERT_TRUE(info);
    ASSERT_EQ(info->AddInfo(block.ToVariant()), Variant::Int(1));
  }
  void Logout() const {
    auto info = com::CreateInstance<ICNewInfo>("Gatehouse.CNewInfo");
    ASSERT_TRUE(info);
    ASSERT_EQ(info->DelInfo(workstation_.computerName()), Variant::Int(1));
  }

  ScratchDatabase accountSet_;
  test::Workstation workstation_{accountSet_.ztId()};
  ui::MessageRecorder messages_;
};

// Deleted elsewhere, the row stops the calls as soon as its notice is here, with or without a
// transaction, and the operator is told once that the login has ended; written back, by a
// re-login here or by another program holding it, it serves the next call at once.
TEST_F(FrameHostTest, ARowDeletedElsewhereStopsTheCallsAndARowWrittenBackServesAtOnce) {
  // The other programs, each holding the row it wrote while it runs.
  std::vector<std::unique_ptr<db::Connection>> programs;
  struct Case {
    const char* writtenBack;
    std::function<void()> write;
  } cases[] = {
      {"by a re-login here", [&] { Relogin(accountSet_.ztId()); }},
      {"by another program, which holds it",
       [&] {
         auto program = std::make_unique<db::Connection>();
         System().Open(*program);
         const int32_t row =
             program
                 ->Execute(
                     "INSERT INTO l_CurrUser (l_ZtID, l_ZtName, l_Server, l_ServerUser, "
                     "l_UserID, l_UserName, l_ManagerName, l_ComputerName, l_Bwb, l_Extern) "
                     "VALUES ($1, '测试账套', $2, $3, 0, '测试员', '', $4, '人民币', '') "
                     "RETURNING l_ID",
                     {accountSet_.ztId(), test::TestServer::Get().Address(),
                      test::TestServer::Get().user, workstation_.computerName()})
                 .Fields(0)
                 .AsInt();
         program->Execute("SELECT pg_advisory_lock($1, $2)", {kSessionLockKey, row});
         programs.push_back(std::move(program));
       }},
  };
  for (const Case& c : cases) {
    for (bool transaction : {false, true}) {
      SCOPED_TRACE(std::string(c.writtenBack) + (transaction ? ", in a transaction" : ""));
      ASSERT_EQ(CallFrame(transaction).database, accountSet_.name());
      DeleteElsewhere();
      EXPECT_TRUE(Refused(CallUntil(Refused, transaction)));
      EXPECT_TRUE(Refused(CallFrame(transaction)));
      c.write();
      const Reached again = CallFrame(transaction);
      EXPECT_EQ(again.status, com::CallStatus::Succeeded);
      EXPECT_EQ(again.database, accountSet_.name());
    }
  }
  EXPECT_EQ(Texts(messages_), std::vector<std::string>(4, kSessionEnded));
  // The other programs end.
  for (auto& program : programs) program->Execute("SELECT pg_advisory_unlock_all()");
}

// Another workstation's row coming, changing and going leaves this workstation's calls where
// they were; a change of this workstation's own row in the same statement is seen.
TEST_F(FrameHostTest, OtherWorkstationsRowsLeaveTheCallsAloneButThisRowsChangeIsSeen) {
  ScratchDatabase second;
  ASSERT_EQ(CallFrame().database, accountSet_.name());
  for (const char* sql : {"INSERT INTO l_CurrUser (l_ComputerName, l_ZtID) VALUES ('OTHER-1', 0)",
                          "UPDATE l_CurrUser SET l_ZtID = 5 WHERE l_ComputerName = 'OTHER-1'",
                          "DELETE FROM l_CurrUser WHERE l_ComputerName = 'OTHER-1'"}) {
    System().Exec(sql);
    for (int call = 0; call < 20; ++call) {
      const Reached r = CallFrame();
      ASSERT_EQ(r.status, com::CallStatus::Succeeded) << sql;
      ASSERT_EQ(r.database, accountSet_.name()) << sql;
    }
  }
  System().Exec("UPDATE l_CurrUser SET l_ZtID = " + std::to_string(second.ztId()) +
                    " WHERE l_ComputerName IN ('OTHER-2', $1)",
                {workstation_.computerName()});
  const Reached moved = CallUntil([&](const Reached& r) { return r.database == second.name(); });
  EXPECT_EQ(moved.database, second.name());
  EXPECT_EQ(CallFrame().database, second.name());
  EXPECT_EQ(messages_.Count(), 0u);
}

// This process's own logout and login are seen by its very next call, notice or none; a call
// after the logout finds the login ended.
TEST_F(FrameHostTest, ThisProcesssOwnLogoutAndLoginAreSeenByTheNextCall) {
  ScratchDatabase second;
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(CallFrame().database, accountSet_.name());
    Logout();
    EXPECT_TRUE(Refused(CallFrame()));
    Relogin(second.ztId());
    EXPECT_EQ(CallFrame().database, second.name());
    Logout();
    Relogin(accountSet_.ztId());
  }
  EXPECT_EQ(Texts(messages_), std::vector<std::string>(3, kSessionEnded));
}

// With its listening session ended by the server, the process hears no notice: the next call
// reads the row again, and a new listening session takes over.
TEST_F(FrameHostTest, ALostListenerMakesTheNextCallReadTheRowAgain) {
  ASSERT_EQ(CallFrame().database, accountSet_.name());
  db::Connection system;
  System().Open(system);
  const auto endListener = [&] {
    return system
        .Execute(
            // Picked first, then ended: the server may test the conditions in any order.
            "WITH listening AS MATERIALIZED (SELECT pid FROM pg_stat_activity "
            "WHERE datname = current_database() AND pid <> pg_backend_pid() "
            "AND application_name = $1) "
            "SELECT count(*) FROM listening WHERE pg_terminate_backend(pid, 5000)",
            {db::kListeningSessionName})
        .Fields(0)
        .AsInt();
  };
  ASSERT_EQ(endListener(), 1);
  DeleteElsewhere();
  // No notice can come: the refusal is the row read again.
  EXPECT_TRUE(Refused(CallFrame()));
  Relogin(accountSet_.ztId());
  EXPECT_EQ(CallFrame().database, accountSet_.name());
  // The new listening session hears the next change.
  DeleteElsewhere();
  EXPECT_TRUE(Refused(CallUntil(Refused)));
  EXPECT_EQ(Texts(messages_), std::vector<std::string>(2, kSessionEnded));
}

// A system database no login upgrade has reached yet announces nothing: there every call reads
// the row, and a row deleted elsewhere stops the very next call.
TEST_F(FrameHostTest, WithoutTheChangeNoticeEveryCallReadsTheRow) {
  System().Exec("DROP TRIGGER l_curruser_notice ON l_CurrUser");
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(CallFrame().database, accountSet_.name());
    DeleteElsewhere();
    EXPECT_TRUE(Refused(CallFrame()));
    Relogin(accountSet_.ztId());
  }
  EXPECT_EQ(Texts(messages_), std::vector<std::string>(3, kSessionEnded));
}

// The host record is the session row as it stands: once another workstation or user deleted it,
// this workstation's calls reach nothing (from the moment the notice is here), with or without a
// transaction. The login has ended: the operator is told so once, to log in again, each refused
// call leaves its line in the server log, and a program's watch hears of every one.
TEST(MethodFrameWithALogin, ASessionRowDeletedElsewhereEndsTheCalls) {
  for (bool transaction : {false, true}) {
    SCOPED_TRACE(transaction ? "in a transaction" : "one statement");
    ScratchDatabase accountSet;
    test::Workstation workstation(accountSet.ztId());
    ui::MessageRecorder messages;
    int heard = 0;
    const SessionEndWatch watch([&] { ++heard; });
    const auto call = [&](bool& ran) {
      com::CallScope scope;
      Variant answer;
      RunFrame(answer, {.transaction = transaction},
               [&](db::Connection&, Variant&) { ran = true; });
      return scope.Status();
    };
    bool ran = false;
    EXPECT_EQ(call(ran), com::CallStatus::Succeeded);
    EXPECT_TRUE(ran);
    workstation.systemDatabase().Exec("DELETE FROM l_CurrUser");
    EXPECT_TRUE(Eventually([&] { return call(ran) == com::CallStatus::Failed; }));
    const int before = heard;
    ran = false;
    for (int save = 0; save < 3; ++save) EXPECT_EQ(call(ran), com::CallStatus::Failed);
    EXPECT_FALSE(ran);
    EXPECT_EQ(Texts(messages), std::vector<std::string>{kSessionEnded});
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, "提示");
    EXPECT_EQ(heard, before + 3);
    const std::string log = workstation.install().ServerLog();
    size_t lines = 0;
    for (size_t at = log.find(kSessionEnded); at != std::string::npos;
         at = log.find(kSessionEnded, at + 1))
      ++lines;
    EXPECT_EQ(lines, static_cast<size_t>(before + 3));
  }
}

// A program started on the workstation after its login ended (the call tool here, as a batch
// caller or a second Formsmith would be) saw no login start: its calls are told all the same
// that the login has ended, and each leaves its line in the server log. So is a program of a
// workstation that never logged in.
TEST(MethodFrameWithALogin, AProgramStartedAfterTheLoginEndedIsToldItEnded) {
  ScratchDatabase accountSet;
  test::Workstation workstation(accountSet.ztId());
  workstation.systemDatabase().Exec("DELETE FROM l_CurrUser");
  const std::string install = workstation.install().ServerLog();
  for (const std::string& computer : {workstation.computerName(), std::string("NEVER-1")}) {
    SCOPED_TRACE(computer);
    int status = -1;
    const std::string output =
        test::CallAsWorkstation(KOVAL_MTCALL, computer, "Billcore.BillTable billid 14", status);
    EXPECT_NE(status, 0) << output;
    EXPECT_NE(output.find(kSessionEnded), std::string::npos) << output;
  }
  const std::string log = workstation.install().ServerLog();
  size_t lines = 0;
  for (size_t at = log.find(kSessionEnded); at != std::string::npos;
       at = log.find(kSessionEnded, at + 1))
    ++lines;
  EXPECT_EQ(lines, 2u) << log;
}

// A session row no running program holds (its program died, or it was written behind the login's
// back) is no login: a program started on that workstation is told the login ended and each of its
// calls leaves its line in the server log, as for a removed row, while a second program of a
// workstation whose login runs is served on it. A program that was served on another program's
// row is refused from the moment that program is gone.
TEST(MethodFrameWithALogin, ARowNoRunningProgramHoldsServesNoCall) {
  ScratchDatabase accountSet;
  test::Workstation workstation(accountSet.ztId());
  ui::MessageRecorder messages;
  const std::string pid = std::to_string(getpid());
  const std::string gone = "GONE-" + pid, other = "OTHER-" + pid;
  // Rows as the login of this workstation wrote its own, under other names.
  db::Connection system;
  workstation.systemDatabase().Open(system);
  const auto copyRow = [&](const std::string& name) {
    return system.Execute(
        "INSERT INTO l_CurrUser (l_ZtID, l_ZtName, l_Server, l_ServerUser, l_ServerPassword, "
        "l_StartDate, l_UserID, l_UserName, l_LoginTime, l_Right, l_ManagerID, l_ManagerName, "
        "l_PayBillDate, l_ComputerName, l_Bwb, l_TradeName, l_Property, l_Extern) "
        "SELECT l_ZtID, l_ZtName, l_Server, l_ServerUser, l_ServerPassword, l_StartDate, "
        "l_UserID, l_UserName, l_LoginTime, l_Right, l_ManagerID, l_ManagerName, l_PayBillDate, "
        "$1, l_Bwb, l_TradeName, l_Property, l_Extern FROM l_CurrUser WHERE l_ComputerName = $2 "
        "RETURNING l_ID",
        {name, workstation.computerName()})
        .Fields(0)
        .AsInt();
  };
  copyRow(gone);
  const auto endedLines = [&] {
    const std::string log = workstation.install().ServerLog();
    size_t lines = 0;
    for (size_t at = log.find(kSessionEnded); at != std::string::npos;
         at = log.find(kSessionEnded, at + 1))
      ++lines;
    return lines;
  };
  struct Case {
    std::string computer;
    bool served;
  } cases[] = {{workstation.computerName(), true}, {gone, false}};
  size_t ended = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.computer);
    int status = -1;
    const std::string output =
        test::CallAsWorkstation(KOVAL_MTCALL, c.computer, "Billcore.BillTable billid 14", status);
    EXPECT_EQ(output.find(kSessionEnded) == std::string::npos, c.served) << output;
    if (!c.served) ++ended;
    EXPECT_EQ(endedLines(), ended);
  }
  // Another program holds the row of workstation `other` while it runs; it dies, its session
  // ended by the server.
  db::Connection program;
  workstation.systemDatabase().Open(program);
  const int pidOfProgram = program.Execute("SELECT pg_backend_pid()").Fields(0).AsInt();
  program.Execute("SELECT pg_advisory_lock($1, $2)", {kSessionLockKey, copyRow(other)});
  {
    const test::ActingAs there(other);
    EXPECT_EQ(CallFrame().database, accountSet.name());
    EXPECT_EQ(CallFrame().database, accountSet.name());
    system.Execute("SELECT pg_terminate_backend($1, 5000)", {pidOfProgram});
    EXPECT_TRUE(Refused(CallUntil(Refused)));
  }
  EXPECT_EQ(Texts(messages), std::vector<std::string>{kSessionEnded});
  EXPECT_EQ(endedLines(), ended + 1);
  // This workstation's own login is untouched.
  EXPECT_EQ(CallFrame().database, accountSet.name());
}

// The host record is kept between calls only while this program holds the row it was made of:
// a record made of another program's row, first of the computer's rows while that program ran,
// is read again at every call though this program holds a later row of the computer, so the
// calls leave it the moment that program is gone (no notice tells of a death).
TEST_F(FrameHostTest, ARecordOfAnotherProgramsRowIsNotKeptForARowHeldHere) {
  ScratchDatabase other;
  db::Connection program;
  System().Open(program);
  const int pidOfProgram = program.Execute("SELECT pg_backend_pid()").Fields(0).AsInt();
  const int32_t row =
      program
          .Execute(
              "INSERT INTO l_CurrUser (l_ID, l_ZtID, l_ZtName, l_Server, l_ServerUser, l_UserID, "
              "l_UserName, l_ManagerName, l_ComputerName, l_Bwb, l_Extern) OVERRIDING SYSTEM VALUE "
              "SELECT min(l_ID) - 1, $1, '测试账套', $2, $3, 0, '测试员', '', $4, '人民币', '' "
              "FROM l_CurrUser RETURNING l_ID",
              {other.ztId(), test::TestServer::Get().Address(), test::TestServer::Get().user,
               workstation_.computerName()})
          .Fields(0)
          .AsInt();
  program.Execute("SELECT pg_advisory_lock($1, $2)", {kSessionLockKey, row});
  EXPECT_EQ(CallUntil([&](const Reached& r) { return r.database == other.name(); }).database,
            other.name());
  EXPECT_EQ(CallFrame().database, other.name());
  System().Exec("SELECT pg_terminate_backend($1, 5000)", {pidOfProgram});
  EXPECT_EQ(
      CallUntil([&](const Reached& r) { return r.database == accountSet_.name(); }).database,
      accountSet_.name());
  EXPECT_TRUE(messages_.Messages().empty());
}

// A session row that cannot be read (the system database out of reach) is no removed one: the
// call fails as a network fault, nothing says the login ended, and once the rows can be read
// again the calls work on the login as it stood.
TEST(MethodFrameWithALogin, AnUnreadableSessionRowIsANetworkFaultNotAnEndedLogin) {
  ScratchDatabase accountSet;
  test::Workstation workstation(accountSet.ztId());
  ui::MessageRecorder messages;
  int ended = 0;
  const SessionEndWatch watch([&] { ++ended; });
  ASSERT_EQ(CallFrame().database, accountSet.name());
  // The system database refuses every session of this workstation's login for a moment, as a
  // server that stopped does.
  const std::string system = workstation.systemDatabase().name();
  accountSet.Exec("ALTER DATABASE " + system + " ALLOW_CONNECTIONS false");
  accountSet.Exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                  system + "'");
  EXPECT_TRUE(Refused(CallUntil(Refused)));
  EXPECT_EQ(ended, 0);
  for (const std::string& text : Texts(messages)) EXPECT_NE(text, kSessionEnded);
  accountSet.Exec("ALTER DATABASE " + system + " ALLOW_CONNECTIONS true");
  EXPECT_EQ(CallUntil([](const Reached& r) { return !Refused(r); }).database, accountSet.name());
  EXPECT_EQ(ended, 0);
}

// A session row changed elsewhere to another account set sends the calls there (from the moment
// the notice is here), never back to the set the earlier calls reached.
TEST(MethodFrameWithALogin, ASessionRowMovedToAnotherAccountSetTakesTheCallsThere) {
  ScratchDatabase first, second;
  for (const ScratchDatabase* db : {&first, &second}) db->Exec("create table t (id int)");
  test::Workstation workstation(first.ztId());
  ui::MessageRecorder messages;
  const auto insert = [](int id) {
    Variant answer;
    return RunFrame(answer, {.transaction = true}, [&](db::Connection& c, Variant&) {
      c.Execute("insert into t values ($1)", {id});
    });
  };
  const auto ids = [](const ScratchDatabase& db) {
    db::Connection c;
    db.Open(c);
    return c.Execute("select coalesce(string_agg(id::text, ',' order by id), '') from t")
        .Fields(0)
        .AsText();
  };
  EXPECT_TRUE(insert(1));
  EXPECT_TRUE(insert(2));
  workstation.systemDatabase().Exec("UPDATE l_CurrUser SET l_ZtID = " +
                                    std::to_string(second.ztId()));
  EXPECT_EQ(CallUntil([&](const Reached& r) { return r.database == second.name(); }).database,
            second.name());
  EXPECT_TRUE(insert(3));
  EXPECT_TRUE(insert(4));
  EXPECT_EQ(ids(first), "1,2");
  EXPECT_EQ(ids(second), "3,4");
  EXPECT_EQ(messages.Count(), 0u);
}

}  // namespace
}  // namespace koval::server
