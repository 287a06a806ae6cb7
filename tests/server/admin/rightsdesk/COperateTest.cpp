/*
 * Exercises the object that lists an account set's operators and changes or deletes them. The
 * fixture inserts three operators and two groups; the tests call the object through Op() and read
 * the tables back with Query, Employee and StoredPassword. A refusal is usually checked from
 * several sides: an empty answer, a failed call, the recorded message, the text added to the
 * server log and unchanged rows. messages_ collects over a whole test, so loops clear it before
 * each case. A second fixture runs the same object without a login.
 */
#include "server/admin/rightsdesk/IOperate.h"

#include <functional>

#include "common/serverframe/PasswordHash.h"
#include "platform/com/CallStatus.h"
#include "server/admin/rightsdesk/EmployeePurviewRecord.h"
#include "server/base/HeldRights.h"
#include "tests/server/admin/AdminServerTest.h"
#include "tests/support/Command.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/OperatorLogin.h"

namespace koval::test {
namespace {

// The older operator model. Operators 11, 12 and 13 of groups 1 and 2; group 1 is managed by 12,
// group 2 by nobody.
class COperateTest : public AdminServerTest {
 protected:
  COperateTest() : AdminServerTest("Rightsdesk") {
    // The numbers run against the ids: 11 has number 3, 12 has 1 and 13 has 2, so a list by number
    // comes as 12, 13, 11 and cannot be mistaken for one by id. Only operator 11 has a password,
    // stored as plain text, and the nulls and the blanks after 丙 are there for the reading side.
    Exec(
        "INSERT INTO TA_Employee (l_EmployeeID, l_Number, l_Name, l_Property, l_Purview, "
        "l_Password, l_State, l_StartDate, l_EndDate, l_GroupID) VALUES "
        "(11, 3, '丙  ', 0, ',1,2,', 'old', 1, '2026-01-05', NULL, 1), "
        "(12, 1, '甲', 1, NULL, NULL, 0, NULL, '2026-12-31', 1), "
        "(13, 2, '乙', 0, ',3,', NULL, 2, '1900-01-01', NULL, 2)");
    Exec("INSERT INTO TA_PurviewGroup (l_GroupID, l_ManageID) VALUES (1, 12), (2, NULL)");
  }

  com::Ref<IOperate> Op() { return Create<IOperate>("Rightsdesk.Operate"); }
  // The fields are number, name, property, state, rights, start, end and group. In SQL a null
  // joined with || makes the whole line null, hence the coalesce calls; the word null also keeps a
  // null apart from an empty text. An unknown id gives no line.
  Lines Employee(int32_t id) {
    return Query(
        "SELECT l_Number || '|' || coalesce(l_Name, 'null') || '|' || l_Property || '|' || "
        "l_State || '|' || coalesce(l_Purview, 'null') || '|' || "
        "coalesce(l_StartDate::date::text, 'null') || '|' || "
        "coalesce(l_EndDate::date::text, 'null') || '|' || l_GroupID "
        "FROM TA_Employee WHERE l_EmployeeID = $1",
        {id});
  }
  // For an id without a row, at(0) throws and the test fails there.
  std::string StoredPassword(int32_t id) {
    return Query("SELECT l_Password FROM TA_Employee WHERE l_EmployeeID = $1", {id}).at(0);
  }
};

// Nine fields are read for each operator. The sixth is empty even for operator 11, whose row holds
// the password 'old'.
TEST_F(COperateTest, OperateListsByNumberFilteredByIdAndGroupWithoutPasswords) {
  const std::string o11 = "11|3|丙|0|,1,2,||1|2026-01-05|";
  const std::string o12 = "12|1|甲|1|||0||2026-12-31";
  const std::string o13 = "13|2|乙|0|,3,||2|1900-01-01|";
  struct Case {
    int32_t group, employee;
    Lines expected;
  } cases[] = {
      {0, 0, {o12, o13, o11}}, {1, 0, {o12, o11}}, {0, 13, {o13}}, {1, 11, {o11}}, {2, 11, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridRows(Op()->Operate(1, c.group, c.employee), 9), c.expected)
        << c.group << " " << c.employee;
}

// The list of operators with their rights is read for the super user alone, as this model's
// changes are made: a login holding every right of 权限设置 is refused in words, logged naming it,
// and reads nothing.
TEST_F(COperateTest, TheOperatorsRightsAreListedOnlyForTheSuperUser) {
  LogInAgain({.ztId = accountSet_.ztId(),
              .userId = 1,
              .userName = "Admin",
              .rights = "10001," + FineRightsOf(accountSet_.ztId(), {server::kRightsFunction})},
             workstation_.computerName());
  // Cleared after the new login, so that only the messages of the call itself are compared.
  messages_.Clear();
  // The log only grows here, so its length before the call marks where the call's own text begins.
  const size_t logged = workstation_.install().ServerLog().size();
  // Kept in a variable, because Failed() is asked of the same reference after the call.
  auto op = Op();
  EXPECT_TRUE(op->Operate(1, 0, 0).isEmpty());
  EXPECT_TRUE(op.Failed());
  // Shown() puts the title 提示 before the text, while MessageTexts, used further down, gives the
  // text alone.
  EXPECT_EQ(Shown(), Lines{"提示|您没有操作此功能的权限!"});
  const std::string log = workstation_.install().ServerLog().substr(logged);
  EXPECT_NE(log.find("操作员1(Admin)使用查看操作员权限被拒绝: 您没有操作此功能的权限!"),
            std::string::npos)
      << log;
  // User 0 with no rights at all may read the list, so it is the user id that opens it and not the
  // rights.
  LogInAgain({.ztId = accountSet_.ztId(), .userId = 0, .rights = ""}, workstation_.computerName());
  messages_.Clear();
  EXPECT_EQ(GridRows(Op()->Operate(1, 0, 13), 9), Lines{"13|2|乙|0|,3,||2|1900-01-01|"});
  EXPECT_EQ(Shown(), Lines{});
}

TEST_F(COperateTest, TheListsOfOperators) {
  // By name in the test server's collation (byte order): 丙 E4B8, 乙 E4B9, 甲 E794.
  EXPECT_EQ(GridRows(Op()->Employee(1), 4), (Lines{"11|3|丙|0", "13|2|乙|0", "12|1|甲|0"}));
  // Operator 12, the one whose l_Property is 1, is missing from this list.
  EXPECT_EQ(GridRows(Op()->Manage(1), 3), (Lines{"11|丙|1", "13|乙|2"}));
  // Blanks around the ids are accepted. The answer follows neither the order of the ids given nor
  // that of the names: 12 has number 1 and 11 has number 3.
  EXPECT_EQ(GridRows(Op()->OperateName(1, " 11,12 "), 2), (Lines{"12|甲", "11|丙"}));
  EXPECT_EQ(GridRows(Op()->OperateName(1, "99"), 2), Lines{});
  EXPECT_EQ(Shown(), Lines{});
}

// A blank list is a valid request for nobody and shows no message. The two malformed lists show
// one each, which makes the count of 2; the second would change the condition if it were put into
// the statement as it stands.
TEST_F(COperateTest, OperateNameOfNoIdsRunsNothingAndOfAMalformedListFails) {
  EXPECT_TRUE(Op()->OperateName(1, "   ").isEmpty());
  EXPECT_EQ(messages_.Count(), 0u);
  EXPECT_TRUE(Op()->OperateName(1, "11,x").isEmpty());
  EXPECT_TRUE(Op()->OperateName(1, "11) OR (1=1").isEmpty());
  EXPECT_EQ(messages_.Count(), 2u);
}

TEST_F(COperateTest, OperateInfoAnswersRightsDatesAndManagerButNoPassword) {
  // The caller names server, user, database and password itself instead of relying on the account
  // set of the login.
  auto info = [&](int32_t id) {
    return Op()->OperateInfo(Server(), User(), Database(), Password(), id);
  };
  EXPECT_EQ(GridRows(info(11), 6), Lines{"|,1,2,|2026-01-05||12|甲"});
  EXPECT_EQ(GridRows(info(12), 6), Lines{"|||2026-12-31|12|甲"});
  // Group 2 has no manager, which is answered as id 0 with an empty name. Operators 11 and 12 both
  // get 12, who manages his own group.
  EXPECT_EQ(GridRows(info(13), 6), Lines{"|,3,|||0|"});
  EXPECT_EQ(GridRows(info(99), 6), Lines{});
  // A password is stored first, so that the question for id 0 is put while there is one to keep
  // back. That answer is a text, not a grid.
  SystemExec("UPDATE l_Administrator SET l_Password = 'stored'");
  EXPECT_EQ(info(0), Variant::Text(""));
  EXPECT_EQ(GridRows(Op()->ZtOperate(Server(), User(), Database(), Password()), 2),
            Query("SELECT l_ID || '|' || l_Name FROM TA_EnterEmployee"));
  EXPECT_EQ(Shown(), Lines{});
}

// Code 1 sets the number, 2 the name and 3 the property. Blanks around a value are cut off (\" 12
// \" becomes 12), a quote inside a name is stored unchanged, and an empty property becomes 0.
TEST_F(COperateTest, AlterOperateSetsTheColumnOfItsCode) {
  struct Case {
    int32_t code;
    std::string value;
    std::string expected;  // the row afterwards
  } cases[] = {
      {1, " 12 ", "12|甲|1|0|null|null|2026-12-31|1"},
      {2, "  丁  ", "1|丁|1|0|null|null|2026-12-31|1"},
      {2, "O'Brien", "1|O'Brien|1|0|null|null|2026-12-31|1"},
      {3, "", "1|甲|0|0|null|null|2026-12-31|1"},
  };
  const std::string before = Employee(12).at(0);
  for (const Case& c : cases) {
    EXPECT_EQ(Op()->AlterOperate(1, 12, c.code, c.value), Variant::Int(1));
    EXPECT_EQ(Employee(12), Lines{c.expected}) << c.code << " " << c.value;
    // Puts the row back after each case, so each expected row differs from the starting one in a
    // single column. The comparison after the loop shows that nothing else was left changed.
    Exec(
        "UPDATE TA_Employee SET l_Number = 1, l_Name = '甲', l_Property = 1 "
        "WHERE l_EmployeeID = 12");
  }
  EXPECT_EQ(Employee(12), Lines{before});
  EXPECT_EQ(Shown(), Lines{});
}

// Arguments that choose nothing to change (a code outside the list, a record that is not whole)
// or a value its column cannot hold: each refused in words naming what is wrong, logged, the call
// failed and nothing written.
TEST_F(COperateTest, ArgumentsThatChooseNothingOrDoNotFitAreRefusedInWordsAndLogged) {
  // Reads all operators and not just 12, so a value written to the wrong row would show as well.
  const std::string kEveryRow =
      "SELECT l_EmployeeID || '|' || l_Number || '|' || coalesce(l_Name, '') || '|' || "
      "l_Property || '|' || l_State || '|' || coalesce(l_Purview, '') || '|' || l_GroupID "
      "FROM TA_Employee ORDER BY l_EmployeeID";
  const Lines before = Query(kEveryRow);
  // A whole record is 3248 bytes. The cases cut it to 3247, one short, and pass the number 3248 in
  // place of a record; both must get the same refusal.
  const std::string record =
      EmployeePurviewRecord{.employeeId = 12, .groupId = 2, .purview = ",1,", .state = 9}.ToBytes();
  const std::string notWhole = "操作员权限记录不完整(应为3248字节),未作修改!";
  const struct {
    const char* call;
    std::function<Variant(IOperate&)> run;
    std::string told;  // the refusal shown contains it
  } cases[] = {
      {"a code below the list", [](IOperate& op) { return op.AlterOperate(1, 12, -1, "9"); },
       "修改项代码-1无效,只能是0(密码)、1(编号)、2(姓名)或3(属性)!"},
      {"a code past the list", [](IOperate& op) { return op.AlterOperate(1, 12, 4, "9"); },
       "修改项代码4无效,只能是0(密码)、1(编号)、2(姓名)或3(属性)!"},
      {"a record a byte short",
       [&](IOperate& op) { return op.AlterPurview(1, Variant::Bytes(record.substr(0, 3247))); },
       notWhole},
      {"no record but a number",
       [](IOperate& op) { return op.AlterPurview(1, Variant::Int(3248)); }, notWhole},
      {"a number that is no figure",
       [](IOperate& op) { return op.AlterOperate(1, 12, 1, "12abc"); }, "操作员编号不是有效的数字"},
      {"a name longer than its column",
       [](IOperate& op) { return op.AlterOperate(1, 12, 2, std::string(51, 'a')); },
       "操作员姓名最长50个字符,现有51个字符"},
      {"a start that is no date",
       [](IOperate& op) {
         // The text has the form of a date, but February has no 30th day, so checking the form
         // alone would let it through.
         return op.AlterPurview(
             1, EmployeePurviewRecord{.employeeId = 12, .startDate = "2026-02-30"}.ToVariant());
       },
       "开始日期不是有效的日期: \"2026-02-30\""},
      {"an end that is no date",
       [](IOperate& op) {
         return op.AlterPurview(
             1, EmployeePurviewRecord{.employeeId = 12, .endDate = "x"}.ToVariant());
       },
       "结束日期不是有效的日期: \"x\""},
  };
  for (const auto& c : cases) {
    messages_.Clear();
    const size_t logged = workstation_.install().ServerLog().size();
    auto op = Op();
    // Opened after the object is created, so the status read below belongs to the tested call.
    com::CallScope call;
    EXPECT_TRUE(c.run(*op).isEmpty()) << c.call;
    EXPECT_EQ(call.Status(), com::CallStatus::Failed) << c.call;
    const Lines shown = MessageTexts(messages_);
    // Must stop the test on a wrong count, because shown[0] is read next.
    ASSERT_EQ(shown.size(), 1u) << c.call;
    EXPECT_NE(shown[0].find(c.told), std::string::npos) << c.call << ": " << shown[0];
    // The log has to hold the very words the user was shown, not just some entry.
    EXPECT_NE(workstation_.install().ServerLog().substr(logged).find(shown[0]), std::string::npos)
        << c.call;
  }
  EXPECT_EQ(Query(kEveryRow), before);
}

TEST_F(COperateTest, PasswordsAreStoredAsHashes) {
  // Operator 13 has no password yet, so an empty old one is accepted.
  EXPECT_EQ(Op()->Alter(Server(), User(), Database(), Password(), 13, "", "新密码"),
            Variant::Int(1));
  // The stored value is a hash, so it is checked against the password instead of being compared as
  // text.
  EXPECT_TRUE(server::VerifyPassword(StoredPassword(13), "新密码"));
  // The super user's password goes to the system database.
  EXPECT_EQ(Op()->Alter(Server(), User(), Database(), Password(), 0, "", "root"), Variant::Int(1));
  Lines admin = SystemQuery("SELECT l_Password FROM l_Administrator");
  ASSERT_EQ(admin.size(), 1u);
  EXPECT_TRUE(server::VerifyPassword(admin[0], "root"));
  // Once set, only a caller giving it changes it: the server's login proves nobody.
  for (int32_t id : {13, 0}) {
    // Two ids with two wrong attempts each, an empty old password and a false one, give the four
    // messages expected below.
    EXPECT_TRUE(Op()->Alter(Server(), User(), Database(), Password(), id, "", "x").isEmpty());
    EXPECT_TRUE(Op()->Alter(Server(), User(), Database(), Password(), id, "错的", "x").isEmpty());
  }
  EXPECT_EQ(Shown(), Lines(4, "提示|密码输入错误!"));
  messages_.Clear();
  EXPECT_TRUE(server::VerifyPassword(StoredPassword(13), "新密码"));
  EXPECT_TRUE(
      server::VerifyPassword(SystemQuery("SELECT l_Password FROM l_Administrator").at(0), "root"));
  // With the right old password the change goes through and shows nothing.
  EXPECT_EQ(Op()->Alter(Server(), User(), Database(), Password(), 0, "root", "root2"),
            Variant::Int(1));
  EXPECT_EQ(Shown(), Lines{});
  // An operator without a password proves that with an empty old one only.
  EXPECT_TRUE(Op()->Alter(Server(), User(), Database(), Password(), 12, "x", "y").isEmpty());
  EXPECT_EQ(Shown(), Lines{"提示|密码输入错误!"});
  EXPECT_EQ(Query("SELECT coalesce(l_Password, 'null') FROM TA_Employee WHERE l_EmployeeID = 12"),
            Lines{"null"});
}

// AlterOperate takes no old password, so it sets none, whoever asks (the super user too): refused
// in words, logged, the stored password kept.
TEST_F(COperateTest, AlterOperateSetsNoPassword) {
  // The blank value is refused like the other, so it cannot serve to clear a password.
  for (const std::string value : {" abc ", "  "}) {
    messages_.Clear();
    const size_t logged = workstation_.install().ServerLog().size();
    auto op = Op();
    EXPECT_TRUE(op->AlterOperate(1, 11, 0, value).isEmpty()) << value;
    EXPECT_TRUE(op.Failed()) << value;
    EXPECT_EQ(MessageTexts(messages_), Lines{"修改密码须输入旧密码!"}) << value;
    EXPECT_NE(workstation_.install().ServerLog().substr(logged).find("修改密码须输入旧密码!"),
              std::string::npos)
        << value;
    EXPECT_EQ(StoredPassword(11), "old") << value;
  }
}

// No window calls the changes of this older model: a login without the super user, even one
// holding every right of 权限设置, is refused each in words, logged, and nothing is written.
TEST_F(COperateTest, OnlyTheSuperUserChangesOrDeletesAnOperator) {
  LogInAgain({.ztId = accountSet_.ztId(),
              .userId = 1,
              .userName = "Admin",
              .rights = FineRightsOf(accountSet_.ztId(), {server::kRightsFunction})},
             workstation_.computerName());
  // This list includes l_Password, because one of the cases tries to change it.
  const std::string kEveryRow =
      "SELECT l_EmployeeID || '|' || l_Number || '|' || coalesce(l_Name, '') || '|' || "
      "l_Property || '|' || coalesce(l_Password, '') || '|' || coalesce(l_Purview, '') || '|' || "
      "l_GroupID FROM TA_Employee ORDER BY l_EmployeeID";
  const Lines before = Query(kEveryRow);
  EmployeePurviewRecord record{.employeeId = 12, .groupId = 2, .purview = ",1,"};
  // The four AlterOperate cases share one name in the log, whatever code they pass; AlterPurview
  // and Del have their own.
  const struct {
    const char* call;
    std::function<Variant(IOperate&)> run;
    const char* function;  // what the server log names as refused
  } cases[] = {
      {"AlterOperate of the number", [](IOperate& op) { return op.AlterOperate(1, 12, 1, "7"); },
       "修改操作员"},
      {"AlterOperate of the name", [](IOperate& op) { return op.AlterOperate(1, 12, 2, "丁"); },
       "修改操作员"},
      {"AlterOperate of the property", [](IOperate& op) { return op.AlterOperate(1, 12, 3, "0"); },
       "修改操作员"},
      {"AlterOperate of the password", [](IOperate& op) { return op.AlterOperate(1, 12, 0, "x"); },
       "修改操作员"},
      {"AlterPurview", [&](IOperate& op) { return op.AlterPurview(1, record.ToVariant()); },
       "修改操作员权限"},
      {"Del", [](IOperate& op) { return op.Del(1, 12); }, "删除操作员"},
  };
  for (const auto& c : cases) {
    messages_.Clear();
    const size_t logged = workstation_.install().ServerLog().size();
    auto op = Op();
    com::CallScope call;
    EXPECT_TRUE(c.run(*op).isEmpty()) << c.call;
    EXPECT_EQ(call.Status(), com::CallStatus::Failed) << c.call;
    // The password case gets this text too, and not the demand for the old password, so the right
    // is checked before the code is acted on.
    EXPECT_EQ(MessageTexts(messages_), Lines{"您没有操作此功能的权限!"}) << c.call;
    // The line names the operator and the change refused.
    const std::string log = workstation_.install().ServerLog().substr(logged);
    EXPECT_NE(log.find("操作员1(Admin)使用" + std::string(c.function) +
                       "被拒绝: 您没有操作此功能的权限!"),
              std::string::npos)
        << c.call << log;
    // Compared after each case, so that a write is reported with the call that made it.
    EXPECT_EQ(Query(kEveryRow), before) << c.call;
  }
}

// The row goes from 1|甲|1|0|null|null|2026-12-31|1 to the line expected below. Number and name are
// not changed, the quotes in the rights are stored as given, and an empty end date clears the old
// one to null.
TEST_F(COperateTest, AlterPurviewSetsTheRecordsColumns) {
  EmployeePurviewRecord r{.employeeId = 12,
                          .groupId = 2,
                          .purview = ",10000,'5',",
                          .property = 0,
                          .startDate = "2026-02-01",
                          .endDate = "",
                          .state = 3};
  EXPECT_EQ(Op()->AlterPurview(1, r.ToVariant()), Variant::Int(1));
  EXPECT_EQ(Employee(12), Lines{"1|甲|0|3|,10000,'5',|2026-02-01|null|2"});
  EXPECT_EQ(Shown(), Lines{});
}

// Operator 12 manages group 1, and the delete goes through all the same.
TEST_F(COperateTest, DelDeletesOneOperator) {
  EXPECT_EQ(Op()->Del(1, 12), Variant::Int(1));
  EXPECT_EQ(Query("SELECT l_EmployeeID FROM TA_Employee ORDER BY 1"), (Lines{"11", "13"}));
}

// A change of an operator that is not there changes nothing: told naming it and logged, never
// answered done.
TEST_F(COperateTest, AChangeOfAnOperatorThatIsNotThereIsRefusedNamingIt) {
  const Lines before =
      Query("SELECT l_EmployeeID, coalesce(l_Password, '') FROM TA_Employee ORDER BY 1");
  EmployeePurviewRecord record{.employeeId = 99, .purview = ",1,"};
  const struct {
    const char* call;
    std::function<Variant(IOperate&)> run;
  } cases[] = {
      {"Alter",
       [&](IOperate& op) {
         // An empty old password would suit an operator without one, yet the answer must be that
         // 99 does not exist, not that the password is wrong.
         return op.Alter(Server(), User(), Database(), Password(), 99, "", "x");
       }},
      {"AlterOperate", [](IOperate& op) { return op.AlterOperate(1, 99, 2, "丁"); }},
      {"AlterPurview", [&](IOperate& op) { return op.AlterPurview(1, record.ToVariant()); }},
      {"Del", [](IOperate& op) { return op.Del(1, 99); }},
  };
  for (const auto& c : cases) {
    messages_.Clear();
    const size_t logged = workstation_.install().ServerLog().size();
    auto op = Op();
    com::CallScope call;
    EXPECT_TRUE(c.run(*op).isEmpty()) << c.call;
    EXPECT_EQ(call.Status(), com::CallStatus::Failed) << c.call;
    EXPECT_EQ(MessageTexts(messages_), Lines{"操作员不存在: 99"}) << c.call;
    EXPECT_NE(workstation_.install().ServerLog().substr(logged).find("操作员不存在: 99"),
              std::string::npos)
        << c.call;
  }
  // Besides unchanged passwords this shows that no row was added for 99 and none deleted.
  EXPECT_EQ(Query("SELECT l_EmployeeID, coalesce(l_Password, '') FROM TA_Employee ORDER BY 1"),
            before);
}

// The first two calls name a database that does not exist, the third a number that cannot be read.
// Each shows one message, and the row of operator 12 stays as it was.
TEST_F(COperateTest, ADatabaseErrorShowsTheServersMessageAndAnswersNothing) {
  EXPECT_TRUE(Op()->Alter(Server(), User(), "nadrel_none", Password(), 13, "", "x").isEmpty());
  EXPECT_TRUE(Op()->OperateInfo(Server(), User(), "nadrel_none", Password(), 13).isEmpty());
  EXPECT_TRUE(Op()->AlterOperate(1, 12, 1, "12abc").isEmpty());
  EXPECT_EQ(messages_.Count(), 3u);
  EXPECT_EQ(Employee(12), Lines{"1|甲|1|0|null|null|2026-12-31|1"});
}

// Passing false sets the workstation up without a login. This fixture does not insert the three
// operators, so its test adds a row of its own.
class COperateWithoutLoginTest : public AdminServerTest {
 protected:
  COperateWithoutLoginTest() : AdminServerTest("Rightsdesk", false) {}
};

TEST_F(COperateWithoutLoginTest, TheAccountSetMethodsAnswerNothingAndShowNothing) {
  Exec("INSERT INTO TA_Employee (l_EmployeeID, l_Number, l_Name) VALUES (5, 1, '甲')");
  auto op = Create<IOperate>("Rightsdesk.Operate");
  EXPECT_TRUE(op->Employee(1).isEmpty());
  EXPECT_TRUE(op->Manage(1).isEmpty());
  EXPECT_TRUE(op->Operate(1, 0, 0).isEmpty());
  EXPECT_TRUE(op->OperateName(1, "5").isEmpty());
  EXPECT_TRUE(op->AlterOperate(1, 5, 2, "乙").isEmpty());
  EXPECT_TRUE(op->AlterPurview(1, EmployeePurviewRecord{.employeeId = 5}.ToVariant()).isEmpty());
  EXPECT_TRUE(op->Del(1, 5).isEmpty());
  // The name is unchanged and the row still there, so neither the rename nor the delete took
  // effect.
  EXPECT_EQ(Query("SELECT l_Name FROM TA_Employee"), Lines{"甲"});
  // Seven calls were turned away, yet the messages must equal the single set LoginEndedOnce()
  // gives.
  EXPECT_EQ(test::MessageTexts(messages_), test::LoginEndedOnce());
}

TEST_F(COperateTest, CalledThroughMtcall) {
  // Starts at -1, so a 0 can only have come from the command.
  int status = -1;
  std::string output =
      RunCommand(std::string(KOVAL_MTCALL) + " Rightsdesk.Operate Manage 1", status);
  EXPECT_EQ(status, 0);
  // The first line gives rows by columns, then each row follows with tabs between its fields.
  // These are the same two operators that Manage answers when called directly.
  EXPECT_EQ(output, "grid 2 x 3\n11\t丙\t1\n13\t乙\t2\n");
}

}  // namespace
}  // namespace koval::test
