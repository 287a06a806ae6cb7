#include "common/serverframe/PasswordHash.h"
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
  Variant Alter(int32_t user, const std::string& password) {
    return Staff()->AlterPassword(1, Server(), User(), Database(), Password(), user, password);
  }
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
    EXPECT_EQ(Alter(user, ""), Variant::Int(1));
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
  for (const Case& c : cases) {
    if (c.set) {
      ASSERT_EQ(Alter(operator_, c.set), Variant::Int(1)) << c.why;
      ASSERT_EQ(Alter(0, c.set), Variant::Int(1)) << c.why;
    }
    EXPECT_EQ(CheckOld(operator_, c.typed), Variant::Int(c.operatorMatches)) << c.why;
    EXPECT_EQ(CheckOld(0, c.typed), Variant::Int(c.superUserMatches)) << c.why;
    // The login's own rule does not change: trailing blanks never count there.
    if (c.set && std::string(c.set) == "abc  ") EXPECT_EQ(Check(operator_, "abc"), Variant::Int(1));
  }
  EXPECT_EQ(CheckOld(999999, ""), Variant::Int(0));
  EXPECT_EQ(Shown(), Lines{});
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
  // The statement ran: the answer is 1, though no row took the password.
  EXPECT_EQ(Alter(999999, "abc"), Variant::Int(1));
  EXPECT_EQ(Check(999999, "abc"), Variant::Int(0));
  EXPECT_EQ(Stored(operator_), Lines{"null"});
  EXPECT_EQ(Shown(), Lines{});
  // A database that cannot be reached: the server's message, and 0 or nothing.
  auto staff = Staff();
  EXPECT_EQ(staff->AlterPassword(1, Server(), User(), "nadrel_none", Password(), operator_, "x"),
            Variant::Int(0));
  EXPECT_TRUE(staff.Failed());
  EXPECT_TRUE(Staff()
                  ->CheckPassword(Server(), User(), "nadrel_none", Password(), operator_, "x")
                  .isEmpty());
  EXPECT_EQ(messages_.Count(), 2u);
  EXPECT_EQ(Stored(operator_), Lines{"null"});
}

}  // namespace
}  // namespace koval::test
