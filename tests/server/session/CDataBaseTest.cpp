/*
 * Tests the Gatehouse.DataBase object through its IDataBase interface, against a test server and
 * an install folder supplied by the fixture. A test puts rows in place by a login through
 * ICNewInfo or by plain SQL, calls the object, and checks the answer by type, by byte offset or as
 * separated text. The computer name, the stored session row and the settings file together decide
 * what HostInfo answers, so the tests vary them in turn. Beside the answer, Failed() tells whether
 * the call failed and messages_ what it showed.
 */
#include "common/serverframe/IDataBase.h"

#include <fstream>

#include "common/BinaryRecord.h"
#include "common/HostInfoRecord.h"
#include "common/serverframe/SystemSettings.h"
#include "server/session/ICNewInfo.h"
#include "tests/server/session/GatehouseFixture.h"
#include "tests/support/FailureTold.h"

namespace koval::test {
namespace {

class CDataBaseTest : public GatehouseTest {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts with its own object and
  // then keeps it; whatever that object remembers between calls is under test too.
  com::Ref<IDataBase> database_ = Create<IDataBase>("Gatehouse.DataBase");

  // A failed ASSERT returns from this helper only. The calling test goes on, so a refused login
  // also shows up in the checks after it.
  void Login(const GlobalInfoBlock& block) {
    ASSERT_EQ(Create<ICNewInfo>("Gatehouse.CNewInfo")->AddInfo(block.ToVariant()), Variant::Int(1));
  }
};

TEST_F(CDataBaseTest, HostInfoAnswersTheSessionRowAsTheHostRecord) {
  GlobalInfoBlock block = Block();
  Login(block);
  Variant answer = database_->HostInfo(1);
  ASSERT_TRUE(answer.isBytes());
  // The length is checked before decoding, so that a record of the wrong size is reported as such
  // and not as a wrong field.
  ASSERT_EQ(answer.str().size(), HostInfoRecord::kSize);
  auto rec = HostInfoRecord::FromBytes(answer.str());
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->property, 1);
  EXPECT_EQ(rec->startDate, "2026-01-01");
  EXPECT_EQ(rec->loginTime, "2026-12-13");
  EXPECT_EQ(rec->payBillDate, "2026-11-30");
  EXPECT_EQ(rec->ztName, "演示账套");
  EXPECT_EQ(rec->ztId, block.ztId);
  EXPECT_EQ(rec->server, TestServer::Get().Address());
  EXPECT_EQ(rec->serverUser, TestServer::Get().user);
  EXPECT_EQ(rec->serverPassword, "");
  EXPECT_EQ(rec->userName, "张三");
  EXPECT_EQ(rec->bwb, "人民币");
  EXPECT_EQ(rec->userId, 12);
  EXPECT_EQ(rec->managerName, "李四");
  EXPECT_EQ(rec->extern_, "某某公司");
  EXPECT_EQ(rec->marker, 111);
  EXPECT_EQ(answer.str().substr(440, 4), std::string(4, '\0'));
  // The host id makes no difference.
  EXPECT_EQ(database_->HostInfo(987), answer);
}

TEST_F(CDataBaseTest, HostInfoIsReadAgainOnceTheSessionRowsOrTheSettingsChange) {
  auto info = Create<ICNewInfo>("Gatehouse.CNewInfo");
  Login(Block());
  Variant first = database_->HostInfo(1);
  ASSERT_TRUE(first.isBytes());
  // Nothing changed between the two calls, so the same bytes must come back.
  EXPECT_EQ(database_->HostInfo(1), first);

  info->DelInfo(computer());
  EXPECT_TRUE(database_->HostInfo(1).isInt());
  // The super user, who needs no operator of another set.
  const ScratchDatabase other;
  GlobalInfoBlock next = Block();
  next.ztId = other.ztId();
  next.userId = 0;
  next.password.clear();
  Login(next);
  EXPECT_EQ(HostInfoRecord::FromBytes(database_->HostInfo(1).str())->ztId, other.ztId());

  // Another computer name is another session.
  setenv("COMPUTERNAME", (computer() + "-2").c_str(), 1);
  // The session row is still there. Only the name it is looked up under has changed, and the
  // object must notice that without being created again.
  EXPECT_TRUE(database_->HostInfo(1).isInt());
  // The variable belongs to the whole process. It is put back so that the wrong password below is
  // the only reason left for an integer answer.
  setenv("COMPUTERNAME", computer().c_str(), 1);
  // So is another login to the system database.
  const TestServer& s = TestServer::Get();
  server::WriteSystemSettings(workstation_.install().folder().string(),
                              {"SQLSERVER", s.Address(), s.user, "wrong"});
  EXPECT_TRUE(database_->HostInfo(1).isInt());
}

// What another workstation or user did to the session row is what the next call answers.
TEST_F(CDataBaseTest, HostInfoAnswersTheSessionRowAsItStandsNow) {
  Login(Block());
  ASSERT_TRUE(database_->HostInfo(1).isBytes());
  // Plain SQL goes past ICNewInfo, so no object in this program is told of the change; only
  // reading the row again can show the 9.
  Exec("UPDATE l_CurrUser SET l_ZtID = 9");
  EXPECT_EQ(HostInfoRecord::FromBytes(database_->HostInfo(1).str())->ztId, 9);
  Exec("DELETE FROM l_CurrUser");
  EXPECT_TRUE(database_->HostInfo(1).isInt());
  // A missing session row is an ordinary answer, not a failed call. A refused server login, by
  // contrast, does set Failed().
  EXPECT_FALSE(database_.Failed());
}

TEST_F(CDataBaseTest, HostInfoWithoutAUsableRowAnswersAnInteger) {
  EXPECT_TRUE(database_->HostInfo(1).isInt());
  Login(Block());
  // No pay-bill date: its field stays unfilled and the record is still answered.
  Exec("UPDATE l_CurrUser SET l_PayBillDate = NULL");
  Variant answer = database_->HostInfo(1);
  ASSERT_TRUE(answer.isBytes());
  // Bytes 26 to 36 are the pay-bill date: ten characters, as in 2026-11-30, and one byte more.
  EXPECT_EQ(answer.str().substr(26, 11), std::string(11, '\0'));
  // A NULL text cannot be copied: no record.
  Exec("UPDATE l_CurrUser SET l_ManagerName = NULL");
  EXPECT_TRUE(database_->HostInfo(1).isInt());
  // HostInfo stays silent even for the NULL manager name, for which GetInfo shows a message.
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CDataBaseTest, HostInfoWithoutSettingsOrServerAnswersNoStringAndSaysNothing) {
  Login(Block());
  const std::string folder = workstation_.install().folder().string();
  const TestServer& s = TestServer::Get();
  server::WriteSystemSettings(folder, {"SQLSERVER", s.Address(), s.user, "wrong"});
  EXPECT_TRUE(database_->HostInfo(1).isInt());
  EXPECT_TRUE(database_.Failed());
  std::filesystem::remove(server::SystemSettingsPath(folder));
  // Without a settings file the test demands only that no string comes back, and leaves the exact
  // type open.
  EXPECT_FALSE(database_->HostInfo(1).isString());
  EXPECT_TRUE(database_.Failed());
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CDataBaseTest, GetInfoCarriesTheManagerAndTheTradeFrom644On) {
  Variant none = database_->GetInfo(1);
  ASSERT_TRUE(none.isBytes());
  // Without a session row GetInfo still answers a record of full length, all zero, where HostInfo
  // answers an integer.
  EXPECT_EQ(none.str(), std::string(848, '\0'));

  Login(Block());
  Variant answer = database_->GetInfo(1);
  ASSERT_TRUE(answer.isBytes());
  auto r = RecordReader::Of(answer.str(), 848);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Text(37, 203), "演示账套");
  EXPECT_EQ(r->Int32(436), 12);
  // The manager's id takes bytes 644 to 647 and the trade the 200 bytes from 648, which ends the
  // record at 848.
  EXPECT_EQ(r->Int32(644), 4);
  EXPECT_EQ(r->Text(648, 200), "商贸");
}

TEST_F(CDataBaseTest, OlderReadersShowTheirFailuresWhereTheyShowedThem) {
  Login(Block());
  Exec("UPDATE l_CurrUser SET l_ManagerName = NULL");
  EXPECT_TRUE(database_->GetInfo(1).isEmpty());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "...Error");

  messages_.Clear();
  const TestServer& s = TestServer::Get();
  server::WriteSystemSettings(workstation_.install().folder().string(),
                              {"SQLSERVER", s.Address(), s.user, "wrong"});
  // Twenty bytes hold five 32-bit ids, the length EmInfo accepts, so the empty answer below comes
  // from the refused login and not from a short record.
  RecordWriter ids(20);
  EXPECT_TRUE(database_->EmInfo(ids.ToVariant()).isEmpty());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].caption, "Gatehouse");
  EXPECT_TRUE(DatabaseErrorTold(messages_, workstation_.install(), "authentication failed"));
}

TEST_F(CDataBaseTest, DataBaseTestsALogin) {
  const TestServer& s = TestServer::Get();
  EXPECT_EQ(database_->DataBase(s.Address(), s.user, s.password), Variant::Int(0));
  EXPECT_EQ(database_->DataBase(s.Address(), s.user, "wrong"), Variant::Int(-1));
  // The port follows the host after a comma, as SQL Server writes it. An unreachable server and a
  // wrong password both answer -1.
  EXPECT_EQ(database_->DataBase("127.0.0.1,1", s.user, s.password), Variant::Int(-1));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CDataBaseTest, AlterServerPasswordAnswersTheSettingsAndKeepsNoPasswordInTheDirectory) {
  // Every set gets a password first, so that the count of 0 below is the work of the call.
  Exec("UPDATE TZ_ZtInfo SET l_ServicePassword = 'old'");
  const TestServer& s = TestServer::Get();
  EXPECT_EQ(database_->AlterServerPassword(), Variant::Text(s.Address() + "\t" + s.user + "\t"));
  EXPECT_EQ(Int("SELECT count(*) FROM TZ_ZtInfo WHERE l_ServicePassword <> ''"), 0);

  std::filesystem::remove(server::SystemSettingsPath(workstation_.install().folder().string()));
  EXPECT_TRUE(database_->AlterServerPassword().isEmpty());
}

TEST_F(CDataBaseTest, EmInfoAnswersTheNamesInTheServersOrder) {
  Exec("INSERT INTO TZ_User (l_UserID, l_UserName) VALUES (3, '王五  '), (4, '赵六')");
  RecordWriter ids(20);
  for (size_t i = 0; i < 5; ++i) ids.PutInt32(4 * i, 3);
  // All five ids are 3, yet the user is named once, without the two trailing blanks stored. Four
  // separators follow, which makes five places in all.
  EXPECT_EQ(database_->EmInfo(ids.ToVariant()), Variant::Text("王五~~~~"));
  // Fewer than five ids is no record to read.
  EXPECT_TRUE(database_->EmInfo(Variant::Bytes(ids.bytes().substr(0, 19))).isEmpty());
  // 3 is the id of an existing user, but a plain integer is not a record of ids.
  EXPECT_TRUE(database_->EmInfo(Variant::Int(3)).isEmpty());
}

TEST_F(CDataBaseTest, NTUserInfoListsTheSetsAndUsersWithThePasswordsLeftOut) {
  EXPECT_EQ(database_->NTUserInfo("nobody"), Variant::Text(""));
  // The NT user is stored as ADMIN and asked for as admin, so case must not matter. User number 2
  // is inserted before number 1, so the answer shows that users are sorted by number.
  Exec(
      "INSERT INTO TZ_NtUser (l_NtUserID, l_NTUserName, l_ZtNumber) VALUES (1, 'ADMIN', 1);"
      "INSERT INTO TZ_NtUserInfo VALUES (1, 1);"
      "UPDATE TZ_ZtInfo SET l_ServiceUser = 'sa', l_ServicePassword = 'secret';"
      "INSERT INTO TZ_User (l_UserID, l_UserNumber, l_UserName, l_Password, l_ZtID) VALUES "
      "(1, 2, '乙', 'p2', 1), (2, 1, '甲', 'p1', 1)");
  // A ~ parts the fields, a ; ends the set's own fields and an @ ends the set. The places for the
  // passwords stay in the text with nothing in them, so the later fields keep their positions.
  EXPECT_EQ(database_->NTUserInfo("admin"),
            Variant::Text("1~默认账套~Nadrel0001~sa~~1~1~;甲~~乙~~@"));
}

TEST_F(CDataBaseTest, SuperUserAnswersTheSuperUserWithoutItsPassword) {
  EXPECT_TRUE(database_->SuperUser().isEmpty());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "系统参数载入失败，请找程序供应商");

  // The temporary stream is closed at the end of this statement, so the file is complete before
  // SuperUser reads it. The later #superuser line must not replace the first name.
  std::ofstream(workstation_.install().folder() / "BookCost.DAT")
      << "#SuperUser admin\r\n#SuperPassword secret\r\n#superuser other\r\n";
  EXPECT_EQ(database_->SuperUser(), Variant::Text("admin\t"));
}

TEST_F(CDataBaseTest, CreateZtRegistersASetWithItsFirstUserAndYearAllOrNothing) {
  const TestServer& s = TestServer::Get();
  database_->CreateZt("新账套", "单位", s.Address(), s.user, s.password, 2, 1, "2026-03-01", "",
                      "管理员", "pw", "HOST1");
  db::Recordset set = Query(
      "SELECT l_ZtID, l_ZtNumber, l_DatabaseName, l_DPassword FROM TZ_ZtInfo "
      "WHERE l_ZtName = '新账套'");
  ASSERT_FALSE(set.IsEOF());
  int32_t ztId = set.Fields(0).AsInt();
  EXPECT_EQ(ztId, 2);
  EXPECT_EQ(set.Fields(1).AsInt(), 2);
  // The set's id and its number are both 2 here, so this check does not tell which of them the
  // name is built from.
  EXPECT_EQ(set.Fields(2).AsText(), "Nadrel0002");
  EXPECT_EQ(set.Fields(3).AsText(), "");
  db::Recordset user = Query("SELECT l_UserNumber, l_Password FROM TZ_UserInfo WHERE l_ZtID = 2");
  ASSERT_FALSE(user.IsEOF());
  EXPECT_EQ(user.Fields(0).AsInt(), 1);
  // The stored password is an Argon2 hash, while the statement shown to the user has an empty text
  // in its place.
  EXPECT_TRUE(user.Fields(1).AsText().starts_with("$argon2")) << user.Fields(1).AsText();
  EXPECT_EQ(Int("SELECT l_Year FROM TZ_SessionInfo WHERE l_ZtID = 2"), 2026);
  // The statement of the first user, under the first year as its caption, and the script's
  // command line; neither shows a password.
  auto shown = messages_.Messages();
  // Stops the test here if the count is wrong, as both entries are read by index below.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, "2026-03-01");
  EXPECT_EQ(shown[0].text,
            "INSERT INTO TZ_UserInfo (l_UserNumber,l_UserName,l_Password,l_ZtID,l_Property) "
            "SELECT MAX(l_UserNumber)+1,'管理员','',2,1 FROM TZ_UserInfo");
  EXPECT_EQ(shown[1].caption, "Gatehouse");
  EXPECT_EQ(shown[1].text, "osql -S " + s.Address() + " -U " + s.user + " -P  -i " +
                               workstation_.install().folder().string() + "/CreateZt.SQL");
  for (const auto& message : shown) {
    EXPECT_EQ(message.text.find("pw"), std::string::npos) << message.text;
    EXPECT_EQ(message.text.find(s.password), std::string::npos) << message.text;
  }

  // A failing step leaves nothing of the set behind, and fails the call.
  messages_.Clear();
  // The text that is no date makes the creation fail; the row count below shows that the directory
  // row does not outlive it.
  database_->CreateZt("坏账套", "", s.Address(), s.user, s.password, 0, 1, "not a date", "", "u",
                      "p", "HOST2");
  EXPECT_TRUE(database_.Failed());
  EXPECT_EQ(Int("SELECT count(*) FROM TZ_ZtInfo WHERE l_ZtName = '坏账套'"), 0);
  EXPECT_EQ(messages_.Count(), 1u);
}

}  // namespace
}  // namespace koval::test
