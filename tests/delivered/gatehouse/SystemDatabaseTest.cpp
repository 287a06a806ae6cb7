/*
 * Checks the contents and behaviour of a delivered system database through SQL on copy_.
 * GoogleTest builds the fixture anew for each test, so every test works on its own copy_ object.
 * Int and Text open a connection per query and read only the first field of the first row.
 */
#include "delivered/gatehouse/SystemDatabase.h"

#include <gtest/gtest.h>

#include "platform/profile/PrivateProfile.h"
#include "tests/support/SystemDatabaseCopy.h"
#include "tests/support/TestServer.h"

namespace koval::test {
namespace {

class SystemDatabaseTest : public ::testing::Test {
 protected:
  int32_t Int(const std::string& sql) const {
    db::Connection c;
    copy_.Open(c);
    db::Recordset rs = c.Execute(sql);
    // No row reads as -1, which differs from a count of 0; a count query itself always returns a
    // row.
    return rs.IsEOF() ? -1 : rs.Fields(0).AsInt();
  }
  std::string Text(const std::string& sql) const {
    db::Connection c;
    copy_.Open(c);
    return c.Execute(sql).Fields(0).AsText();
  }

  SystemDatabaseCopy copy_;
};

TEST_F(SystemDatabaseTest, TheFirstAccountSetTheAdministratorAndTheVersionAreDelivered) {
  EXPECT_EQ(Int("SELECT count(*) FROM TZ_ZtInfo"), 1);
  // concat_ws skips nulls, so a null column would shorten the joined text and fail the comparison
  // too.
  EXPECT_EQ(Text("SELECT concat_ws('|', l_ZtID, l_ZtNumber, l_DatabaseName, l_Property, l_IsUse, "
                 "l_warn, l_cbtype, l_Bwb) FROM TZ_ZtInfo"),
            "1|1|Nadrel0001|1|0|0|0|人民币");
  EXPECT_EQ(Int("SELECT count(*) FROM TZ_ZtInfo WHERE l_StartDate = date_trunc('year', "
                "localtimestamp)"),
            1);
  EXPECT_EQ(Text("SELECT l_Password FROM l_Administrator"), "");
  EXPECT_EQ(Int("SELECT count(*) FROM l_Administrator"), 1);
  EXPECT_EQ(Int("SELECT edition FROM TA_Version"), 3);
  for (const char* table : {"l_CurrUser", "EnterRecorder", "l_LoginInfo", "ta_dabase",
                            "TZ_AidInformation", "TZ_HostInfo", "TZ_User"})
    EXPECT_EQ(Int(std::string("SELECT count(*) FROM ") + table), 0) << table;
}

TEST_F(SystemDatabaseTest, NumbersContinueAfterTheDeliveredSet) {
  // The delivered row holds id 1; numbering that had not moved past it would not return 2 here.
  EXPECT_EQ(Int("INSERT INTO TZ_ZtInfo (l_ZtNumber) VALUES (2) RETURNING l_ZtID"), 2);
}

TEST_F(SystemDatabaseTest, NamesAndLookupsIgnoreLetterCase) {
  // PostgreSQL folds the unquoted names by itself; matching 'NADREL0001' to the stored Nadrel0001
  // depends on how the database compares text.
  EXPECT_EQ(Int("SELECT L_ZTID FROM tz_ztinfo WHERE l_databasename = 'NADREL0001'"), 1);
  db::Connection c;
  copy_.Open(c);
  c.Execute("INSERT INTO l_CurrUser (l_ComputerName) VALUES ('Ws-One')");
  EXPECT_EQ(c.Execute("SELECT count(*) FROM L_CURRUSER WHERE l_computername = $1", {"WS-ONE"})
                .Fields(0)
                .AsInt(),
            1);
}

TEST_F(SystemDatabaseTest, TheDeliveredUpgradeFileNamesTheDeliveredVersion) {
  std::filesystem::path file = std::string(KOVAL_DELIVERED_GATEHOUSE) + "/KovalDataUpdate.ini";
  ASSERT_TRUE(std::filesystem::exists(file));
  // A missing ver entry reads as -1, which does not match the delivered edition 3.
  EXPECT_EQ(profile::GetInt(file, "dataVer", "ver", -1), Int("SELECT edition FROM TA_Version"));
}

TEST_F(SystemDatabaseTest, CreatingAnExistingDatabaseLeavesItAlone) {
  const TestServer& s = TestServer::Get();
  // The emptied table is the mark: if the call filled the database again, the count below would be
  // 1 instead of 0.
  copy_.Exec("DELETE FROM TZ_ZtInfo");
  EXPECT_FALSE(
      delivered::CreateSystemDatabase({s.ConnectionString(), s.user, s.password}, copy_.name()));
  EXPECT_EQ(Int("SELECT count(*) FROM TZ_ZtInfo"), 0);
}

}  // namespace
}  // namespace koval::test
