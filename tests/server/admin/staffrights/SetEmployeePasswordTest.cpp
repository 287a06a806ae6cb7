#include <optional>

#include "common/serverframe/PasswordHash.h"
#include "platform/com/CreateObject.h"
#include "platform/com/Dispatch.h"
#include "platform/text/Trim.h"
#include "server/admin/staffrights/ISetEmployee.h"
#include "tests/server/admin/AdminServerTest.h"

namespace koval::test {
namespace {

// Passwords are kept as salted hashes: AlterPassword stores one, CheckPassword checks a typed
// password against it, and no answer carries a password.
class SetEmployeePasswordTest : public AdminServerTest {
 protected:
  SetEmployeePasswordTest() : AdminServerTest("Staffrights") {
    operator_ = std::stoi(
        Query("INSERT INTO TA_EnterEmployee (l_Number, l_Name) VALUES (1, '甲') RETURNING l_ID")
            .at(0));
  }

  com::Ref<ISetEmployee> Staff() { return Create<ISetEmployee>("Staffrights.SetEmployee"); }
  // A change proven by the stored password; none stored at first lets any old one in.
  Variant Alter(int32_t user, const std::string& password, const std::string& old = "") {
    return Staff()->AlterPassword(1, Server(), User(), Database(), Password(), user, old,
                                  password);
  }
  // A call by the method's name, as mtcall and every program's dispatch make it: nothing when the
  // method takes other arguments.
  std::optional<Variant> ByName(std::string_view method, const std::vector<Variant>& args) {
    com::ObjectPtr object = com::CreateObject("Staffrights.SetEmployee");
    com::CallStatus status = com::CallStatus::Succeeded;
    try {
      return object->Dispatch().Invoke(*object, method, args, &status);
    } catch (const com::DispatchError&) {
      return std::nullopt;
    }
  }
  std::vector<Variant> LoginOf(int32_t user) {
    return {Variant::Int(1),          Variant::Text(Server()), Variant::Text(User()),
            Variant::Text(Database()), Variant::Text(Password()), Variant::Int(user)};
  }
  // Sets a password as stored, whoever held it before.
  void Store(int32_t user, const std::string& password) {
    if (user == 0)
      SystemExec("UPDATE l_Administrator SET l_Password = '" + server::HashPassword(password) + "'");
    else
      Exec("UPDATE TA_EnterEmployee SET l_Password = '" + server::HashPassword(password) +
           "' WHERE l_ID = " + std::to_string(user));
  }
  // No password set: the super user's row holds the empty text, an operator's none.
  void Clear(int32_t user) {
    if (user == 0)
      SystemExec("UPDATE l_Administrator SET l_Password = ''");
    else
      Exec("UPDATE TA_EnterEmployee SET l_Password = NULL WHERE l_ID = $1", {user});
  }
  // The wrong answers for the user that count now.
  int WrongAnswers(int32_t user) {
    return std::stoi(
        Query("SELECT count(*) FROM TA_Log WHERE l_EmployeeID = $1 AND "
              "l_Operate = '密码错误' AND l_Date > localtimestamp - interval '5 minutes'",
              {user})
            .at(0));
  }
  // The wrong answers counted so far are forgotten, as when their pause has passed.
  void PauseOver() { Exec("UPDATE TA_Log SET l_Date = l_Date - interval '5 minutes'"); }
  Variant Check(int32_t user, const std::string& password) {
    return Staff()->CheckPassword(Server(), User(), Database(), Password(), user, password);
  }
  Variant CheckOld(int32_t user, const std::string& password) {
    return Staff()->CheckOldPassword(Server(), User(), Database(), Password(), user, password);
  }
  // The stored password texts of the user: the super user's rows or the operator's row.
  Lines Stored(int32_t user) {
    if (user == 0) return SystemQuery("SELECT coalesce(l_Password, 'null') FROM l_Administrator");
    return Query("SELECT coalesce(l_Password, 'null') FROM TA_EnterEmployee WHERE l_ID = $1",
                 {user});
  }

  int32_t operator_ = 0;
};

TEST_F(SetEmployeePasswordTest, APasswordIsStoredAsAHashThatOnlyItOpens) {
  for (int32_t user : {0, operator_}) {
    EXPECT_EQ(Alter(user, "Secret 密码"), Variant::Int(1)) << user;
    Lines stored = Stored(user);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].find("Secret"), std::string::npos);
    EXPECT_TRUE(server::VerifyPassword(stored[0], "Secret 密码"));
    struct Case {
      const char* typed;
      int32_t accepted;
    } cases[] = {
        {"Secret 密码", 1}, {"Secret 密码  ", 1},  // trailing blanks never counted at login
        {"secret 密码", 0}, {"Secret", 0},        {"", 0},
    };
    for (const Case& c : cases)
      EXPECT_EQ(Check(user, c.typed), Variant::Int(c.accepted)) << c.typed;
  }
  EXPECT_EQ(Shown(), Lines{});
}

TEST_F(SetEmployeePasswordTest, NoPasswordSetLetsAnyPasswordIn) {
  // The delivered super user has the empty password; an operator starts with none.
  EXPECT_EQ(Stored(0), Lines{""});
  EXPECT_EQ(Stored(operator_), Lines{"null"});
  for (int32_t user : {0, operator_}) {
    EXPECT_EQ(Check(user, "anything"), Variant::Int(1));
    EXPECT_EQ(Alter(user, "abc"), Variant::Int(1));
    EXPECT_EQ(Check(user, "anything"), Variant::Int(0));
    // An empty new password clears it again; blanks alone let anyone log in too.
    EXPECT_EQ(Alter(user, "", "abc"), Variant::Int(1));
    EXPECT_EQ(Stored(user), Lines{""});
    EXPECT_EQ(Check(user, "anything"), Variant::Int(1));
    EXPECT_EQ(Alter(user, "   "), Variant::Int(1));
    EXPECT_EQ(Check(user, "anything"), Variant::Int(1));
  }
}

// The change-password dialog compares the typed old password exactly with the one its opener
// holds: an operator's without its trailing blanks, the super user's as stored. No password set
// is the empty text, which only an empty text matches.
TEST_F(SetEmployeePasswordTest, TheOldPasswordIsComparedExactly) {
  struct Case {
    const char* why;
    const char* set;  // nullptr: none ever set
    const char* typed;
    int32_t operatorMatches;
    int32_t superUserMatches;
  } cases[] = {
      {"no password, nothing typed", nullptr, "", 1, 1},
      {"no password, something typed", nullptr, "abc", 0, 0},
      {"an empty password, something typed", "", "abc", 0, 0},
      {"the password", "abc", "abc", 1, 1},
      {"another letter case", "abc", "ABC", 0, 0},
      {"a trailing blank typed", "abc", "abc ", 0, 0},
      {"stored with trailing blanks, typed without", "abc  ", "abc", 1, 0},
      {"stored with trailing blanks, typed with them", "abc  ", "abc  ", 0, 1},
      {"blanks only, nothing typed", "   ", "", 1, 0},
      {"blanks only, typed", "   ", "   ", 0, 1},
  };
  std::string last;
  for (const Case& c : cases) {
    PauseOver();
    if (c.set) {
      // Each proven as the dialog compares it: the operator's without its trailing blanks.
      ASSERT_EQ(Alter(operator_, c.set, std::string(text::TrimRight(last))), Variant::Int(1))
          << c.why;
      ASSERT_EQ(Alter(0, c.set, last), Variant::Int(1)) << c.why;
      last = c.set;
    }
    EXPECT_EQ(CheckOld(operator_, c.typed), Variant::Int(c.operatorMatches)) << c.why;
    EXPECT_EQ(CheckOld(0, c.typed), Variant::Int(c.superUserMatches)) << c.why;
    // The login's own rule does not change: trailing blanks never count there.
    if (c.set && std::string(c.set) == "abc  ") EXPECT_EQ(Check(operator_, "abc"), Variant::Int(1));
  }
  EXPECT_EQ(CheckOld(999999, ""), Variant::Int(0));
  EXPECT_EQ(Shown(), Lines{});
}

// A change proves the old password by the one rule CheckOldPassword answers by: an operator
// without a password proves it with an empty old password, and anything else given is a wrong
// answer, refused and counted as one, as CheckOldPassword counts it.
TEST_F(SetEmployeePasswordTest, AChangeProvesTheOldPasswordAsCheckOldPasswordDoes) {
  struct Case {
    const char* why;
    const char* set;  // nullptr: none set
    const char* old;
    bool proves;
  } cases[] = {
      {"no password, something given", nullptr, "abc", false},
      {"no password, blanks given", nullptr, "  ", false},
      {"no password, nothing given", nullptr, "", true},
      {"the password", "abc", "abc", true},
      {"the password with a trailing blank", "abc", "abc ", false},
      {"a password, nothing given", "abc", "", false},
  };
  for (int32_t user : {0, operator_}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(user) + " " + c.why);
      PauseOver();
      if (c.set)
        Store(user, c.set);
      else
        Clear(user);
      messages_.Clear();
      EXPECT_EQ(CheckOld(user, c.old), Variant::Int(c.proves ? 1 : 0));
      const int wrongBefore = WrongAnswers(user);
      const Lines storedBefore = Stored(user);
      EXPECT_EQ(Alter(user, "新的", c.old), Variant::Int(c.proves ? 1 : 0));
      EXPECT_EQ(WrongAnswers(user), wrongBefore + (c.proves ? 0 : 1));
      EXPECT_EQ(Shown(), c.proves ? Lines{} : Lines{"提示|密码输入错误!"});
      if (c.proves)
        EXPECT_EQ(Check(user, "新的"), Variant::Int(1));
      else
        EXPECT_EQ(Stored(user), storedBefore);
    }
  }
}

TEST_F(SetEmployeePasswordTest, TheSuperUsersPasswordIsSetInEveryRowOfTheSystemDatabase) {
  SystemExec("INSERT INTO l_Administrator (l_Password) VALUES ('')");
  EXPECT_EQ(Alter(0, "root"), Variant::Int(1));
  Lines stored = Stored(0);
  ASSERT_EQ(stored.size(), 2u);
  for (const std::string& hash : stored) EXPECT_TRUE(server::VerifyPassword(hash, "root"));
  // The operator's row and the account set are untouched.
  EXPECT_EQ(Stored(operator_), Lines{"null"});
}

TEST_F(SetEmployeePasswordTest, AnUnknownOperatorTakesNoPassword) {
  EXPECT_EQ(Alter(999999, "abc"), Variant::Int(0));
  EXPECT_EQ(Check(999999, "abc"), Variant::Int(0));
  EXPECT_EQ(Stored(operator_), Lines{"null"});
  EXPECT_EQ(Shown(), Lines{"提示|操作员不存在: 999999"});
  messages_.Clear();
  // A database that cannot be reached: the server's message, and 0 or nothing.
  auto staff = Staff();
  EXPECT_EQ(staff->AlterPassword(1, Server(), User(), "nadrel_none", Password(), operator_, "",
                                 "x"),
            Variant::Int(0));
  EXPECT_TRUE(staff.Failed());
  EXPECT_TRUE(Staff()
                  ->CheckPassword(Server(), User(), "nadrel_none", Password(), operator_, "x")
                  .isEmpty());
  EXPECT_EQ(messages_.Count(), 2u);
  EXPECT_EQ(Stored(operator_), Lines{"null"});
}

// The server's login, which every workstation's settings hold, proves nobody: a password is
// changed only by a caller that gives the old one, the super user's too, and a new one the login
// block cannot carry whole is refused where it is set.
TEST_F(SetEmployeePasswordTest, APasswordIsChangedOnlyByACallerGivingTheOldOne) {
  const std::string longest(49, 'a'), tooLong(50, 'a');
  std::string chinese;
  for (int i = 0; i < 25; ++i) chinese += "密";  // 50 bytes as the block holds it
  for (int32_t user : {0, operator_}) {
    SCOPED_TRACE(user);
    Store(user, "旧密码");
    messages_.Clear();
    // Without the old password, as the call was once made: no such call.
    std::vector<Variant> args = LoginOf(user);
    args.push_back(Variant::Text("被改"));
    std::optional<Variant> answer = ByName("AlterPassword", args);
    EXPECT_TRUE(!answer || *answer != Variant::Int(1));
    struct Case {
      std::string old, fresh;
      Lines shown;
    } cases[] = {
        {"错的", "被改", {"提示|密码输入错误!"}},
        {"", "被改", {"提示|密码输入错误!"}},
        {"旧密码", tooLong, {"提示|密码太长,不能超过49个字节!"}},
        {"旧密码", chinese, {"提示|密码太长,不能超过49个字节!"}},
    };
    for (const Case& c : cases) {
      args = LoginOf(user);
      args.push_back(Variant::Text(c.old));
      args.push_back(Variant::Text(c.fresh));
      answer = ByName("AlterPassword", args);
      EXPECT_TRUE(answer && *answer == Variant::Int(0)) << c.old << " " << c.fresh;
      EXPECT_EQ(Shown(), c.shown) << c.old << " " << c.fresh;
      messages_.Clear();
    }
    EXPECT_EQ(Check(user, "旧密码"), Variant::Int(1));
    // The old password proves the change, to the longest the block holds.
    EXPECT_EQ(Alter(user, longest, "旧密码"), Variant::Int(1));
    EXPECT_EQ(Check(user, longest), Variant::Int(1));
    EXPECT_EQ(Check(user, "旧密码"), Variant::Int(0));
    PauseOver();
  }
  EXPECT_EQ(Shown(), Lines{});
  // The refusals are logged naming the operator, never a password.
  const std::string log = workstation_.install().ServerLog();
  EXPECT_NE(log.find("操作员0修改密码被拒绝: 密码错误"), std::string::npos);
  EXPECT_EQ(log.find("错的"), std::string::npos);
}

// Five wrong answers for one operator from one workstation stop every check of that operator
// from there, the change's old password too, until the pause has passed; another workstation
// is not stopped, and the right password works after the pause.
TEST_F(SetEmployeePasswordTest, FiveWrongPasswordsStopTheChecksFromThatWorkstationForAWhile) {
  for (int32_t user : {0, operator_}) {
    SCOPED_TRACE(user);
    Store(user, "对的");
    messages_.Clear();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Check(user, "错的"), Variant::Int(0));
    EXPECT_EQ(CheckOld(user, "错的"), Variant::Int(0));
    EXPECT_EQ(Alter(user, "新的", "错的"), Variant::Int(0));
    messages_.Clear();
    EXPECT_TRUE(Check(user, "对的").isEmpty());
    EXPECT_TRUE(CheckOld(user, "对的").isEmpty());
    EXPECT_EQ(Alter(user, "新的", "对的"), Variant::Int(0));
    EXPECT_EQ(Shown(), Lines(3, "提示|密码错误次数太多,请5分钟后再试!"));
    messages_.Clear();
    test::AsWorkstation("OTHERDESK", [&] { EXPECT_EQ(Check(user, "对的"), Variant::Int(1)); });
    PauseOver();
    EXPECT_EQ(Check(user, "对的"), Variant::Int(1));
    EXPECT_EQ(Check(user, "新的"), Variant::Int(0));
    PauseOver();
  }
  EXPECT_EQ(Shown(), Lines{});
}

}  // namespace
}  // namespace koval::test
