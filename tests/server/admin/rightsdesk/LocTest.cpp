#include "server/admin/rightsdesk/ILoc.h"

#include <ctime>
#include <functional>
#include <optional>

#include "common/serverframe/PasswordHash.h"
#include "platform/text/Trim.h"
#include "server/admin/rightsdesk/IOperate.h"
#include "server/admin/rightsdesk/LogQueryRecord.h"
#include "tests/server/admin/AdminServerTest.h"
#include "tests/support/Command.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/OperatorLogin.h"

namespace koval::test {
namespace {

class LocTest : public AdminServerTest {
 protected:
  LocTest() : AdminServerTest("Rightsdesk") { Exec("DELETE FROM TA_Log"); }

  com::Ref<ILoc> Log() { return Create<ILoc>("rightsdesk.loc"); }

  // Adds a log line outside the service; answers its id.
  std::string AddLine(int32_t employee, const std::string& computer,
                      const std::string& operate = "执行保存操作") {
    return Query(
               "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
               "VALUES ($1, $2, localtimestamp(0), $3, 1) RETURNING l_ID",
               {employee, operate, computer})
        .at(0);
  }
  void AddLines(int count) {
    Exec(
        "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
        "SELECT 0, '执行保存操作', localtimestamp(0), 'PC', 1 FROM generate_series(1, $1)",
        {count});
  }
  Lines Ids() { return Query("SELECT l_ID FROM TA_Log ORDER BY l_ID"); }
  // Makes `call` and checks it was refused: `told` shown and logged, the lines `kept` all there.
  void ExpectRefused(const std::function<void(com::Ref<ILoc>&)>& call, const std::string& told,
                     const Lines& kept, const char* why) {
    messages_.Clear();
    const size_t logged = workstation_.install().ServerLog().size();
    auto log = Log();
    call(log);
    EXPECT_TRUE(log.Failed()) << why;
    EXPECT_EQ(Ids(), kept) << why;
    EXPECT_EQ(Shown(), Lines{"提示|" + told}) << why;
    EXPECT_NE(workstation_.install().ServerLog().substr(logged).find(told), std::string::npos)
        << why;
  }
  std::string AddOperator(const std::string& name) {
    return Query("INSERT INTO TA_EnterEmployee (l_Number, l_Name) VALUES (1, $1) RETURNING l_ID",
                 {name})
        .at(0);
  }
};

std::string Now() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// The line names the login here (the super user), not the operator and computer passed.
TEST_F(LocTest, AddToLogWritesOneLineStampedWithTheWorkstationsTime) {
  const std::string before = Now();
  EXPECT_TRUE(Log()->AddToLog(1, 7, "执行保存 'A-1' 号销售单操作", "Ws-1 ", -1).isEmpty());
  const std::string after = Now();
  Lines lines = Query(
      "SELECT l_EmployeeID || '|' || l_Operate || '|' || l_ComputerName || '|' || l_Flag, "
      "to_char(l_Date, 'YYYY-MM-DD HH24:MI:SS') FROM TA_Log");
  ASSERT_EQ(lines.size(), 1u);
  const std::string values = lines[0].substr(0, lines[0].rfind('|'));
  const std::string stamp = lines[0].substr(lines[0].rfind('|') + 1);
  EXPECT_EQ(values, "0|执行保存 'A-1' 号销售单操作|" + workstation_.computerName() + "|-1");
  EXPECT_LE(before, stamp);
  EXPECT_LE(stamp, after);
  EXPECT_EQ(Shown(), Lines{});
}

// Whoever calls, in this program or in one of its own, and whatever operator and computer it
// passes, the line names the operator and computer of the caller's login: no program writes a
// line in another's name.
TEST_F(LocTest, ALineNamesTheCallersOwnLoginWhateverItPasses) {
  struct Case {
    const char* why;
    int32_t loggedIn;  // the operator of the caller's login
    bool elsewhere;    // the caller is another workstation
    bool ownProgram;   // the call is made by a program of its own
    int32_t passedOperator;
    std::string passedComputer;
  } cases[] = {
      {"the super user here, naming operator 7", 0, false, false, 7, "Ws-1 "},
      {"operator 1 here, naming the super user", 1, false, false, 0, "PC"},
      {"a computer name longer than the log's column", 1, false, false, 1, std::string(51, 'W')},
      {"operator 2 on another workstation, naming this one", 2, true, false, 1,
       workstation_.computerName()},
      {"a program of its own on another workstation", 2, true, true, 3, "WS9"},
  };
  for (const Case& c : cases) {
    Exec("DELETE FROM TA_Log");
    std::optional<LoginElsewhere> there;
    std::string computer = workstation_.computerName();
    const Workstation::Login login{.ztId = accountSet_.ztId(), .userId = c.loggedIn, .rights = ""};
    if (c.elsewhere) {
      there.emplace(login);
      computer = there->computerName();
    } else {
      LogInAgain(login, computer);
    }
    messages_.Clear();
    if (c.ownProgram) {
      int status = -1;
      const std::string output =
          CallAsWorkstation(KOVAL_MTCALL, computer,
                            "Rightsdesk.Loc AddToLog 1 " + std::to_string(c.passedOperator) +
                                " 执行保存操作 " + c.passedComputer + " 1",
                            status);
      EXPECT_EQ(status, 0) << c.why << output;
    } else {
      AsWorkstation(computer, [&] {
        EXPECT_TRUE(
            Log()->AddToLog(1, c.passedOperator, "执行保存操作", c.passedComputer, 1).isEmpty());
      });
    }
    EXPECT_EQ(Query("SELECT l_EmployeeID || '|' || l_Operate || '|' || l_ComputerName FROM TA_Log"),
              Lines{std::to_string(c.loggedIn) + "|执行保存操作|" + computer})
        << c.why;
    EXPECT_EQ(Shown(), Lines{}) << c.why;
  }
}

// A program on a workstation without a live login (one started after the login ended, say) is
// told so, the server log keeps it, and no line is written.
TEST_F(LocTest, AProgramWithoutALoginIsToldItEndedAndWritesNoLine) {
  const size_t logged = workstation_.install().ServerLog().size();
  int status = -1;
  const std::string output =
      CallAsWorkstation(KOVAL_MTCALL, workstation_.computerName() + "-gone",
                        "Rightsdesk.Loc AddToLog 1 0 执行保存操作 PC 1", status);
  EXPECT_NE(status, 0) << output;
  EXPECT_NE(output.find(server::kSessionEnded), std::string::npos) << output;
  EXPECT_NE(workstation_.install().ServerLog().substr(logged).find(server::kSessionEnded),
            std::string::npos);
  EXPECT_EQ(Ids(), Lines{});
}

TEST_F(LocTest, TheComputerComboHasEveryWorkstationOnce) {
  AddLine(0, "PC2");
  AddLine(0, "pc1 ");
  AddLine(0, "PC1");
  AddLine(0, "PC2");
  Lines combo = GridRows(Log()->AddToComputerCombo(1), 1);
  ASSERT_EQ(combo.size(), 2u);
  EXPECT_TRUE(text::EqualsNoCase(combo[0], "PC1")) << combo[0];
  EXPECT_EQ(combo[1], "PC2");
}

TEST_F(LocTest, TheOperatorComboFoldsLinesWithoutAnOperatorIntoOne) {
  Exec("DELETE FROM TA_EnterEmployee");
  const std::string a = AddOperator("甲"), b = AddOperator("乙");
  AddLine(0, "PC");
  AddLine(std::stoi(a), "PC");
  AddLine(std::stoi(b), "PC");
  AddLine(std::stoi(a), "PC");
  AddLine(999999, "PC");  // an operator deleted since
  EXPECT_EQ(GridRows(Log()->AddToOperatorCombo(1), 2), (Lines{"|无名氏", a + "|甲", b + "|乙"}));
  EXPECT_EQ(GridRows(Log()->AddToComputerCombo(1), 1), Lines{"PC"});
}

TEST_F(LocTest, IsDataTooMuchWarnsAbove5000LinesAndAnswersNothing) {
  AddLines(5000);
  EXPECT_TRUE(Log()->IsDataTooMuch(1).isEmpty());
  EXPECT_EQ(messages_.Count(), 0u);
  AddLines(1);
  EXPECT_TRUE(Log()->IsDataTooMuch(1).isEmpty());
  ASSERT_EQ(messages_.Count(), 1u);
  const ui::Message shown = messages_.Messages()[0];
  EXPECT_EQ(shown.caption, "提示");
  EXPECT_EQ(shown.text, "操作日志数据已超过5000条,系统提示您应该删除了");
  EXPECT_EQ(shown.icon, ui::MessageIcon::Warning);
}

TEST_F(LocTest, NewDelRecordDeletesTheListedLinesWhereTheyStand) {
  AddLines(300);
  const Lines all = Ids();
  // A short list, and one of 500 characters and more (every other line, and unknown ids).
  std::string shortList = all[0] + "," + all[5] + ",";
  std::string longList;
  Lines kept;
  for (size_t i = 0; i < all.size(); ++i) {
    if (i == 0 || i == 5) continue;
    if (i % 2 == 0)
      longList += all[i] + ",";
    else
      kept.push_back(all[i]);
  }
  longList += "999999,999998,";
  ASSERT_GE(longList.size(), 500u);
  EXPECT_TRUE(Log()->NewDelRecord(1, shortList).isEmpty());
  EXPECT_EQ(Ids().size(), all.size() - 2);
  EXPECT_TRUE(Log()->NewDelRecord(1, longList).isEmpty());
  EXPECT_EQ(Ids(), kept);
  EXPECT_EQ(Shown(), Lines{});
}

// Whoever calls, log lines are deleted only by a login let into 操作日志 that holds its 删除, as
// the readers need the window and its 查询 (the super user holds every right): the others are
// refused in the window's words, logged naming what was refused, and every line stays. Writing a
// line needs no right.
TEST_F(LocTest, LogLinesAreDeletedOnlyUnderTheRightToDeleteThem) {
  const std::string a = AddLine(0, "PC"), b = AddLine(0, "PC");
  const std::function<void(com::Ref<ILoc>&)> one = [&](auto& log) {
    log->DeleteLog(1, std::stoi(a));
  };
  const std::function<void(com::Ref<ILoc>&)> listed = [&](auto& log) {
    log->NewDelRecord(1, a + "," + b + ",");
  };
  struct Case {
    const char* why;
    std::string rights;
    const char* refusedAs;
    std::function<void(com::Ref<ILoc>&)> call;
  } cases[] = {
      {"one line, holding the log window's other rights", "10003,5009,5011,5012,",
       "操作日志/删除", one},
      {"the lines listed, holding the right to delete bills", "10003,5016,", "操作日志/删除",
       listed},
      {"one line, holding the log's 删除 without the log window", "5010,", "操作日志", one},
      {"the lines listed, holding the log's 删除 without the log window", "5010,", "操作日志",
       listed},
  };
  for (const Case& c : cases) {
    LogInAgain({.ztId = accountSet_.ztId(), .userId = 1, .rights = c.rights},
               workstation_.computerName());
    const size_t logged = workstation_.install().ServerLog().size();
    ExpectRefused(c.call, "您没有操作此功能的权限!", Lines{a, b}, c.why);
    const std::string line = workstation_.install().ServerLog().substr(logged);
    EXPECT_NE(line.find("操作员1("), std::string::npos) << c.why << line;
    EXPECT_NE(line.find(std::string("使用") + c.refusedAs + "被拒绝: 您没有操作此功能的权限!"),
              std::string::npos)
        << c.why << line;
  }
  messages_.Clear();
  EXPECT_TRUE(Log()->AddToLog(1, 1, "执行保存操作", "PC", 1).isEmpty());
  EXPECT_EQ(Ids().size(), 3u);
  LogInAgain({.ztId = accountSet_.ztId(), .userId = 1, .rights = "10003,5010,"},
             workstation_.computerName());
  EXPECT_TRUE(Log()->DeleteLog(1, std::stoi(a)).isEmpty());
  EXPECT_TRUE(Log()->NewDelRecord(1, b + ",").isEmpty());
  EXPECT_EQ(Ids().size(), 1u);
  EXPECT_EQ(Shown(), Lines{});
}

// Whoever calls, the log's lines, their count and the workstations and operators they name are
// read only by a login let into 操作日志 that holds its 查询, as the window shows them (the super
// user holds every right): the others are refused in the window's words, logged naming the
// operator and what was refused, and read nothing.
TEST_F(LocTest, TheLogIsReadOnlyUnderTheWindowsRights) {
  const std::string a = AddLine(0, "PC1");
  const Variant all = LogQueryRecord{}.ToVariant();
  struct Reader {
    const char* name;
    std::function<Variant(com::Ref<ILoc>&)> call;
    Variant read;  // what a login holding the rights reads
  } readers[] = {
      {"the workstations", [](auto& log) { return log->AddToComputerCombo(1); }},
      {"the operators", [](auto& log) { return log->AddToOperatorCombo(1); }},
      {"the lines", [&](auto& log) { return log->SearchInfo(1, all); }},
      {"a page", [&](auto& log) { return log->SearchPage(1, all, "", 10); }},
      {"the count", [&](auto& log) { return log->SearchCount(1, all); }},
  };
  for (Reader& r : readers) {
    auto log = Log();
    r.read = r.call(log);
    ASSERT_FALSE(r.read.isEmpty()) << r.name;
  }
  struct Login {
    const char* why;
    int32_t userId;
    std::string rights;
    const char* refusedAs;  // empty: read
  } logins[] = {
      {"the log's 查询 without the log window", 1, "5009,5010,", "操作日志"},
      {"the log window without its 查询", 1, "10003,5010,5011,5012,", "操作日志/查询"},
      {"the rights window and all of its rights", 1, "10001,5004,5005,5006,5007,5008,", "操作日志"},
      {"the log window and its 查询", 1, "10003,5009,", ""},
      {"the super user", 0, "", ""},
  };
  for (const Login& login : logins) {
    LogInAgain({.ztId = accountSet_.ztId(), .userId = login.userId, .rights = login.rights},
               workstation_.computerName());
    for (const Reader& r : readers) {
      const std::string why = std::string(login.why) + ", reading " + r.name;
      messages_.Clear();
      const size_t logged = workstation_.install().ServerLog().size();
      auto log = Log();
      const Variant answer = r.call(log);
      if (*login.refusedAs == '\0') {
        EXPECT_EQ(answer, r.read) << why;
        EXPECT_EQ(Shown(), Lines{}) << why;
        continue;
      }
      EXPECT_TRUE(answer.isEmpty()) << why;
      EXPECT_TRUE(log.Failed()) << why;
      EXPECT_EQ(Shown(), Lines{"提示|您没有操作此功能的权限!"}) << why;
      const std::string line = workstation_.install().ServerLog().substr(logged);
      EXPECT_NE(line.find("操作员1("), std::string::npos) << why << line;
      EXPECT_NE(
          line.find(std::string("使用") + login.refusedAs + "被拒绝: 您没有操作此功能的权限!"),
          std::string::npos)
          << why << line;
    }
  }
  EXPECT_EQ(Ids(), Lines{a});
}

TEST_F(LocTest, NewDelRecordRefusesAListThatIsNoneAndDeletesNothing) {
  const std::string a = AddLine(0, "PC"), b = AddLine(0, "PC");
  for (const std::string list : {a + ",x,", std::string(","), a + ";" + b + ",", std::string("")}) {
    messages_.Clear();
    EXPECT_TRUE(Log()->NewDelRecord(1, list).isEmpty());
    EXPECT_EQ(Ids(), (Lines{a, b})) << list;
    EXPECT_EQ(messages_.Count(), 1u) << list;
  }
  // The last character goes whatever it is: a list sent without its closing comma loses its
  // last digit.
  EXPECT_TRUE(Log()->NewDelRecord(1, b + "9").isEmpty());
  EXPECT_EQ(Ids(), Lines{a});
}

TEST_F(LocTest, DeleteLogDeletesOneLine) {
  const std::string a = AddLine(0, "PC"), b = AddLine(0, "PC");
  EXPECT_TRUE(Log()->DeleteLog(1, std::stoi(a)).isEmpty());
  EXPECT_EQ(Ids(), Lines{b});
  EXPECT_EQ(Shown(), Lines{});
}

// A deletion that finds no line to delete is told so, not answered as done: the viewer's list is
// older than the log. A list with some lines still there deletes those.
TEST_F(LocTest, ADeletionOfLinesThatAreNotThereIsRefusedNamingThem) {
  const std::string a = AddLine(0, "PC"), b = AddLine(0, "PC");
  struct Case {
    const char* why;
    std::function<void(com::Ref<ILoc>&)> call;
  } cases[] = {
      {"one line", [](auto& log) { log->DeleteLog(1, 999999); }},
      {"a list of one", [](auto& log) { log->NewDelRecord(1, "999999,"); }},
      {"a list of two", [](auto& log) { log->NewDelRecord(1, "999999,999998,"); }},
  };
  for (const Case& c : cases) ExpectRefused(c.call, "操作日志不存在: 999999", Lines{a, b}, c.why);
  messages_.Clear();
  EXPECT_TRUE(Log()->NewDelRecord(1, "999999," + a + ",").isEmpty());
  EXPECT_EQ(Ids(), Lines{b});
  EXPECT_EQ(Shown(), Lines{});
}

// The wrong passwords of the last five minutes are what stops the next guess: the log's deletion
// keeps those lines, tells how many it kept, and deletes the rest; a deletion of nothing but such
// lines is refused in those words. The guesses stay stopped.
TEST_F(LocTest, TheDeletionKeepsTheWrongPasswordsTheCountStillNeeds) {
  Exec(
      "INSERT INTO TA_Employee (l_EmployeeID, l_Number, l_Name, l_Password) "
      "VALUES (21, 1, '甲', $1)",
      {server::HashPassword("对的")});
  auto guess = [&](const std::string& old) {
    return Create<IOperate>("Rightsdesk.Operate")
        ->Alter(Server(), User(), Database(), Password(), 21, old, "新的");
  };
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(guess("错的").isEmpty());
  const Lines guesses = Ids();
  ASSERT_EQ(guesses.size(), 5u);
  const std::string older = AddLine(21, "PC", "密码错误"), saved = AddLine(21, "PC");
  Exec("UPDATE TA_Log SET l_Date = l_Date - interval '6 minutes' WHERE l_ID = $1", {older});
  messages_.Clear();
  std::string every;
  for (const std::string& id : Ids()) every += id + ",";
  auto deleting = Log();
  EXPECT_TRUE(deleting->NewDelRecord(1, every).isEmpty());
  EXPECT_FALSE(deleting.Failed());
  EXPECT_EQ(Ids(), guesses);
  EXPECT_EQ(Shown(),
            Lines{"提示|有5条最近5分钟内的密码错误记录暂不能删除(密码错误次数的限制还要用到),"
                  "其余记录已删除。"});
  const std::string kept =
      "所选的记录都是最近5分钟内的密码错误记录,暂不能删除(密码错误次数的限制还要用到)!";
  ExpectRefused([&](auto& log) { log->NewDelRecord(1, every); }, kept, guesses, "the list again");
  ExpectRefused([&](auto& log) { log->DeleteLog(1, std::stoi(guesses[0])); }, kept, guesses,
                "one of them");
  messages_.Clear();
  EXPECT_TRUE(guess("对的").isEmpty());
  EXPECT_EQ(Shown(), Lines{"提示|密码错误次数太多,请5分钟后再试!"});
}

class LocWithoutLoginTest : public AdminServerTest {
 protected:
  LocWithoutLoginTest() : AdminServerTest("Rightsdesk", false) {}
};

TEST_F(LocWithoutLoginTest, EveryMethodAnswersNothingAndShowsNothing) {
  Exec("DELETE FROM TA_Log");
  Exec(
      "INSERT INTO TA_Log (l_ID, l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
      "VALUES (5, 0, '执行保存操作', localtimestamp, 'PC', 1)");
  auto log = Create<ILoc>("Rightsdesk.Loc");
  EXPECT_TRUE(log->AddToComputerCombo(1).isEmpty());
  EXPECT_TRUE(log->AddToOperatorCombo(1).isEmpty());
  EXPECT_TRUE(log->AddToLog(1, 0, "执行保存操作", "PC", 1).isEmpty());
  EXPECT_TRUE(log->IsDataTooMuch(1).isEmpty());
  EXPECT_TRUE(log->SearchInfo(1, Variant::Bytes(std::string(424, '\0'))).isEmpty());
  EXPECT_TRUE(log->NewDelRecord(1, "5,").isEmpty());
  EXPECT_TRUE(log->DeleteLog(1, 5).isEmpty());
  EXPECT_EQ(Query("SELECT l_ID FROM TA_Log"), Lines{"5"});
  EXPECT_EQ(test::MessageTexts(messages_), test::LoginEndedOnce());
}

TEST_F(LocTest, CalledThroughMtcall) {
  int status = -1;
  std::string output = RunCommand(
      std::string(KOVAL_MTCALL) + " Rightsdesk.Loc AddToLog 1 3 进入权限设置模块 WS9 1", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "empty\n");
  EXPECT_EQ(Query("SELECT l_EmployeeID || '|' || l_Operate || '|' || l_ComputerName FROM TA_Log"),
            Lines{"0|进入权限设置模块|" + workstation_.computerName()});
}

}  // namespace
}  // namespace koval::test
