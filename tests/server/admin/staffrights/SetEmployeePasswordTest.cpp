#include "server/admin/staffrights/ISetEmployee.h"
#include "server/base/PasswordHash.h"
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
  Variant Alter(int32_t user, const std::string& password) {
    return Staff()->AlterPassword(1, Server(), User(), Database(), Password(), user, password);
  }
  Variant Check(int32_t user, const std::string& password) {
    return Staff()->CheckPassword(Server(), User(), Database(), Password(), user, password);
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
    // An empty new password (or blanks only) clears it again.
    EXPECT_EQ(Alter(user, "   "), Variant::Int(1));
    EXPECT_EQ(Stored(user), Lines{""});
    EXPECT_EQ(Check(user, "anything"), Variant::Int(1));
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

TEST_F(SetEmployeePasswordTest, NothingStoredIsNoSuccess) {
  EXPECT_EQ(Alter(999999, "abc"), Variant::Int(0));
  EXPECT_EQ(Check(999999, "abc"), Variant::Int(0));
  EXPECT_EQ(Stored(operator_), Lines{"null"});
  EXPECT_EQ(Shown(), Lines{});
  // A database that cannot be reached: the server's message, and 0 or nothing.
  EXPECT_EQ(Staff()->AlterPassword(1, Server(), User(), "nadrel_none", Password(), operator_, "x"),
            Variant::Int(0));
  EXPECT_TRUE(Staff()
                  ->CheckPassword(Server(), User(), "nadrel_none", Password(), operator_, "x")
                  .isEmpty());
  EXPECT_EQ(messages_.Count(), 2u);
  EXPECT_EQ(Stored(operator_), Lines{"null"});
}

}  // namespace
}  // namespace koval::test
