#include "common/serverframe/MethodFrame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

#include "common/serverframe/ConnectData.h"
#include "common/serverframe/HostFrame.h"
#include "common/serverframe/SystemSettings.h"
#include "common/serverframe/WorkKind.h"
#include "platform/com/CallStatus.h"
#include "platform/ui/MessageHook.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/TempInstall.h"
#include "tests/support/TestServer.h"

namespace koval::server {
namespace {

using test::ScratchDatabase;
using test::TempInstall;
using test::TestServer;

class MethodFrameTest : public ::testing::Test {
 public:
  // The host block a login on this workstation would give: no password in it.
  HostInfoRecord Host(int ztId) const {
    HostInfoRecord host;
    host.ztId = ztId;
    host.server = TestServer::Get().Address();
    host.serverUser = TestServer::Get().user;
    return host;
  }

 protected:
  bool Run(const HostInfoRecord& host, Variant& answer, const FrameOptions& options,
           const FrameWork& work) {
    ConnectData helper;
    return RunFrameWithHost(helper, host, answer, options, work);
  }
  int Count(const ScratchDatabase& db) {
    db::Connection c;
    db.Open(c);
    return c.Execute("select count(*) from t").Fields(0).AsInt();
  }

  TempInstall install_;
  ui::MessageRecorder messages_;
};

TEST_F(MethodFrameTest, WorkRunsOnTheAccountSetAndCommits) {
  ScratchDatabase db;
  db.Exec("create table t (id int)");
  Variant answer = Variant::Int(1);
  bool ran = Run(Host(db.ztId()), answer, {.transaction = true}, [](db::Connection& c, Variant& a) {
    EXPECT_TRUE(c.InTransaction());
    c.Execute("insert into t values (1)");
    a = Variant::Int(0);
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(answer, Variant::Int(0));
  EXPECT_EQ(Count(db), 1);
  EXPECT_EQ(messages_.Count(), 0u);
}

// The operator reads the system's message; the database's own words go to the server log.
TEST_F(MethodFrameTest, DatabaseErrorIsToldInTheSystemsWordsRollsBackAndKeepsThePreset) {
  ScratchDatabase db;
  db.Exec("create table t (id int)");
  Variant answer = Variant::Int(1);
  bool ran = Run(Host(db.ztId()), answer, {.transaction = true}, [](db::Connection& c, Variant& a) {
    c.Execute("insert into t values (1)");
    c.Execute("insert into no_such_table values (1)");
    a = Variant::Int(0);
  });
  EXPECT_FALSE(ran);
  EXPECT_EQ(answer, Variant::Int(1));
  EXPECT_EQ(Count(db), 0);
  auto shown = messages_.Messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "提示");
  EXPECT_EQ(shown[0].icon, ui::MessageIcon::Error);
  EXPECT_EQ(shown[0].text, kDatabaseFailed);
  const std::string log = install_.ServerLog();
  EXPECT_NE(log.find("\t42P01\trelation \"no_such_table\" does not exist\n"), std::string::npos)
      << log;
}

// A call that meets another workstation in a deadlock is cancelled by the server: like one that
// waited its limit for rows held elsewhere, it stored nothing and the operator reads that they are
// in use elsewhere and to try again, not that the database failed.
TEST_F(MethodFrameTest, ACallCancelledInADeadlockIsToldItsRowsAreInUseElsewhere) {
  ScratchDatabase db;
  db.Exec("create table t (id int); insert into t values (1), (2)");
  db::Connection other;
  db.Open(other);
  // The other side waits longer before it looks for a deadlock, so the call is the one cancelled.
  other.Execute("set deadlock_timeout = '10min'");
  other.BeginTrans();
  other.Execute("update t set id = id where id = 2");
  std::atomic<int> callsPid{0};
  auto call = std::async(std::launch::async, [&] {
    Variant answer;
    const bool ran =
        Run(Host(db.ztId()), answer, {.transaction = true, .lockWait = std::chrono::minutes(10)},
            [&](db::Connection& c, Variant&) {
              c.Execute("update t set id = id where id = 1");
              callsPid = c.Execute("select pg_backend_pid()").Fields(0).AsInt();
              c.Execute("update t set id = id where id = 2");
            });
    return ran;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  auto waiting = [&] {
    return callsPid != 0 &&
           !other
                .Execute("select 1 from pg_locks where pid = $1 and not granted", {callsPid.load()})
                .IsEOF();
  };
  while (!waiting())
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the call never waited";
  other.Execute("update t set id = id where id = 1");
  other.RollbackTrans();
  EXPECT_FALSE(call.get());
  const auto shown = messages_.Messages();
  ASSERT_EQ(shown.size(), 1u);
  const std::string inUse = kInUseElsewhere;
  EXPECT_EQ(shown[0].text.rfind(inUse.substr(0, inUse.find(',')), 0), 0u) << shown[0].text;
  EXPECT_NE(install_.ServerLog().find("\t40P01\t"), std::string::npos) << install_.ServerLog();
}

TEST_F(MethodFrameTest, WithoutATransactionEarlierStatementsStay) {
  ScratchDatabase db;
  db.Exec("create table t (id int)");
  Variant answer;
  Run(Host(db.ztId()), answer, {}, [](db::Connection& c, Variant&) {
    EXPECT_FALSE(c.InTransaction());
    c.Execute("insert into t values (1)");
    c.Execute("insert into t values ('not a number')");
  });
  EXPECT_EQ(Count(db), 1);
  EXPECT_EQ(messages_.Count(), 1u);
}

// Only a server that cannot be reached is a network fault; a server that refuses the login or
// has no such database is told as any database error, its words going to the log.
TEST_F(MethodFrameTest, FailuresBeforeTheWorkAreToldByWhatFailed) {
  struct Case {
    const char* why;
    std::function<HostInfoRecord(MethodFrameTest&)> host;
    const char* shown;
    const char* logged;
  } cases[] = {
      {"stopped server",
       [](MethodFrameTest& t) {
         HostInfoRecord h = t.Host(1);
         h.server = "127.0.0.1,1";  // nothing listens there
         return h;
       },
       kNetworkFailed, "Connection refused"},
      {"no such account set", [](MethodFrameTest& t) { return t.Host(99999999); }, kDatabaseFailed,
       "does not exist"},
      {"wrong login",
       [](MethodFrameTest& t) {
         HostInfoRecord h = t.Host(1);
         h.serverUser = "nobody";
         return h;
       },
       kDatabaseFailed, "authentication failed"},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    Variant answer;  // a list reader's empty preset
    bool workRan = false;
    EXPECT_FALSE(Run(c.host(*this), answer, {.transaction = true}, [&](db::Connection&, Variant&) {
      workRan = true;
    })) << c.why;
    EXPECT_FALSE(workRan) << c.why;
    EXPECT_TRUE(answer.isEmpty()) << c.why;
    auto shown = messages_.Messages();
    ASSERT_EQ(shown.size(), 1u) << c.why;
    EXPECT_EQ(shown[0].caption, "提示");
    EXPECT_EQ(shown[0].text, c.shown) << c.why;
    EXPECT_NE(install_.ServerLog().find(c.logged), std::string::npos) << c.why;
  }
}

TEST_F(MethodFrameTest, AnUnknownProviderIsReportedClearly) {
  ScratchDatabase db;
  install_.WriteConnectData("MSDASQL", "dbmssocn");
  Variant answer = Variant::Int(1);
  EXPECT_FALSE(Run(Host(db.ztId()), answer, {}, [](db::Connection&, Variant&) {}));
  EXPECT_EQ(answer, Variant::Int(1));
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_NE(messages_.Messages()[0].text.find("MSDASQL"), std::string::npos);
}

TEST_F(MethodFrameTest, ThePasswordComesFromTheWorkstationsSettingsFile) {
  ScratchDatabase db;
  SystemSettings settings = *ReadSystemSettings(install_.folder().string());
  settings.password = "wrong";
  WriteSystemSettings(install_.folder().string(), settings);
  HostInfoRecord host = Host(db.ztId());
  host.serverPassword = TestServer::Get().password;  // ignored even if a record carried it
  Variant answer;
  EXPECT_FALSE(Run(host, answer, {}, [](db::Connection&, Variant&) {}));
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, kDatabaseFailed);
  EXPECT_NE(install_.ServerLog().find("authentication failed"), std::string::npos);
}

// Whatever the form of the report, the system's own refusal is shown as it stands (a procedure's
// RAISE is one), the database's own text never.
TEST_F(MethodFrameTest, ReportVariants) {
  ScratchDatabase db;
  auto failing = [](db::Connection& c, Variant&) { c.Execute("select * from nothing_here"); };
  auto refusing = [](db::Connection&, Variant&) { throw db::Error("此单据不能导入盘点机数据!"); };
  auto raising = [](db::Connection& c, Variant&) {
    c.Execute("do $body$ begin raise exception '库存不足'; end $body$");
  };
  const FrameOptions fixed{.report = ErrorReport::FixedText, .fixedText = "创建失败!"};
  const FrameOptions box{.report = ErrorReport::SourceAndDescription, .caption = "Billcore"};
  const struct {
    const char* why;
    FrameOptions options;
    FrameWork work;
    std::vector<std::string> shown;
  } cases[] = {
      {"silent", {.report = ErrorReport::Silent}, failing, {}},
      {"fixed text", fixed, failing, {"创建失败!"}},
      {"fixed text, a refusal", fixed, refusing, {"此单据不能导入盘点机数据!"}},
      {"provider text, a refusal", {}, refusing, {"此单据不能导入盘点机数据!"}},
      {"provider text, a procedure's refusal", {}, raising, {"库存不足"}},
      {"the library's box",
       box,
       failing,
       {"Source : PostgreSQL \n Description : " + std::string(kDatabaseFailed) + "\n"}},
      {"the library's box, a refusal",
       box,
       refusing,
       {"Source : PostgreSQL \n Description : 此单据不能导入盘点机数据!\n"}},
  };
  for (const auto& c : cases) {
    messages_.Clear();
    Variant answer;
    EXPECT_FALSE(Run(Host(db.ztId()), answer, c.options, c.work)) << c.why;
    std::vector<std::string> shown;
    for (const ui::Message& m : messages_.Messages()) shown.push_back(m.text);
    EXPECT_EQ(shown, c.shown) << c.why;
  }
  // Only the database's own texts are logged.
  const std::string log = install_.ServerLog();
  EXPECT_EQ(log.find("此单据"), std::string::npos) << log;
  EXPECT_EQ(log.find("库存不足"), std::string::npos) << log;
  EXPECT_NE(log.find("nothing_here"), std::string::npos) << log;
}

// The answer counts only once the transaction committed: a commit the server refuses (here a
// deferred check) answers the preset and fails the call, whatever the work had set.
TEST_F(MethodFrameTest, ARefusedCommitAnswersThePresetAndFailsTheCall) {
  ScratchDatabase db;
  db.Exec(
      "create table t (id int); create function refuse() returns trigger language plpgsql as"
      " $body$ begin raise exception 'refused at commit'; end $body$; create constraint trigger"
      " refuse after insert on t deferrable initially deferred for each row execute function"
      " refuse()");
  com::CallScope call;
  Variant answer = Variant::Int(1);
  EXPECT_FALSE(
      Run(Host(db.ztId()), answer, {.transaction = true}, [](db::Connection& c, Variant& a) {
        c.Execute("insert into t values (1)");
        a = Variant::Int(0);
      }));
  EXPECT_EQ(answer, Variant::Int(1));
  EXPECT_EQ(call.Status(), com::CallStatus::Failed);
  EXPECT_EQ(Count(db), 0);
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_NE(messages_.Messages()[0].text.find("refused at commit"), std::string::npos);
}

TEST_F(MethodFrameTest, OtherExceptionsFailSilentlyAndRollBack) {
  ScratchDatabase db;
  db.Exec("create table t (id int)");
  Variant answer = Variant::Int(1);
  EXPECT_FALSE(Run(Host(db.ztId()), answer, {.transaction = true}, [](db::Connection& c, Variant&) {
    c.Execute("insert into t values (1)");
    throw std::out_of_range("a malformed record");
  }));
  EXPECT_EQ(Count(db), 0);
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(MethodFrameTest, CommandTimeoutIsSetBeforeTheWork) {
  ScratchDatabase db;
  Variant answer;
  EXPECT_FALSE(Run(Host(db.ztId()), answer, {.commandTimeout = 1},
                   [](db::Connection& c, Variant&) { c.Execute("select pg_sleep(3)"); }));
  EXPECT_EQ(messages_.Count(), 1u);
}

TEST_F(MethodFrameTest, WithoutALoginOnThisWorkstationTheMethodEndsTellingTheLoginEnded) {
  // No Gatehouse is registered: no host record can be had.
  bool workRan = false;
  com::CallScope call;
  Variant answer = frame::WithTransaction(Variant::Int(1), [&](db::Connection&, Variant& a) {
    workRan = true;
    a = Variant::Int(0);
  });
  EXPECT_EQ(answer, Variant::Int(1));
  EXPECT_FALSE(workRan);
  EXPECT_EQ(call.Status(), com::CallStatus::Failed);
  EXPECT_EQ(test::MessageTexts(messages_), test::LoginEndedOnce());
}

// Both frames that fetch the host record fail a call made without a login.
TEST_F(MethodFrameTest, BothHostRecordFramesFailACallWithoutALogin) {
  struct Case {
    const char* frame;
    std::function<bool(bool&)> run;
  } cases[] = {
      {"RunFrame",
       [](bool& ran) {
         Variant answer;
         return RunFrame(answer, {}, [&](db::Connection&, Variant&) { ran = true; });
       }},
      {"RunFrameForHost",
       [](bool& ran) {
         Variant answer;
         return RunFrameForHost(
             answer, {}, nullptr,
             [&](db::Connection&, Variant&, const HostInfoRecord&) { ran = true; });
       }},
  };
  for (const Case& c : cases) {
    com::CallScope call;
    bool ran = false;
    EXPECT_FALSE(c.run(ran)) << c.frame;
    EXPECT_FALSE(ran) << c.frame;
    EXPECT_EQ(call.Status(), com::CallStatus::Failed) << c.frame;
  }
  // Told once, however many calls find no login.
  EXPECT_EQ(test::MessageTexts(messages_), test::LoginEndedOnce());
}

}  // namespace
}  // namespace koval::server
