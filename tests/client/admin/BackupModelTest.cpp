/*
 * Drives the backup panel's model through creating, cataloguing, restoring and deleting backups of
 * account sets in real databases. A test queues replies to the coming questions in answers_, calls
 * the model, then compares the texts shown, the catalogue rows, the operation log and the set's
 * own rows. Operators added before and after a backup act as markers: after a restore the earlier
 * one must remain and the later one be gone. Connections opened for checking have to be closed
 * before a restore, since one open connection to the set is enough to have it refused.
 */
#include "client/admin/BackupModel.h"
#include "common/serverframe/MethodFrame.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "client/admin/CreateZtModel.h"
#include "client/shell/EnterModel.h"
#include "common/serverframe/ConnectData.h"
#include "server/admin/booksetup/AccountSetTemplate.h"
#include "server/admin/vaultkeep/DatabaseDump.h"
#include "tests/client/admin/AdminFixture.h"
#include "tests/support/AccountSet.h"
#include "tests/support/DatabaseSnapshot.h"
#include "tests/support/DesignerChanges.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

namespace koval::client {
namespace {

using ui::MessageResult;
namespace fs = std::filesystem;

class BackupModelTest : public AdminTest {
 protected:
  // Models are built from app_, so the session has to exist before a test body starts. Tests that
  // change the set's name or the operator call LogIn again.
  BackupModelTest() { LogIn(); }

  // Reads the system database rather than the set, so a restore of the set does not roll these
  // rows back. The filter on the set's id keeps other sets' backups out, and l_id order gives the
  // rows in the order they were catalogued.
  Lines Catalogue() const {
    return SystemQuery(
        "SELECT l_number, l_name, l_address, l_dataname, l_dataid FROM ta_dabase "
        "WHERE l_dataid = $1 ORDER BY l_id",
        {client_.accountSet().ztId()});
  }

  Lines Operators() const { return Query("SELECT l_Name FROM TA_EnterEmployee ORDER BY l_ID"); }

  // OnInitDialog loads the rows already catalogued, so a model opened later in a test sees the
  // backups made through an earlier one.
  BackupModel Opened() const {
    BackupModel model{app_};
    model.OnInitDialog();
    return model;
  }

  // Another workstation logged in to the test's set, as its program logs in.
  void AnotherWorkstationLogsIn(const std::string& computer) {
    // The login lasts as long as its entry in elsewhere_; clearing the vector logs the other
    // workstations out.
    elsewhere_.push_back(std::make_unique<test::LoginElsewhere>(
        test::Workstation::Login{.ztId = client_.accountSet().ztId()}, computer));
  }

  test::TempFolder folder_;
  std::vector<std::unique_ptr<test::LoginElsewhere>> elsewhere_;
};

TEST_F(BackupModelTest, ABackupIsWrittenCataloguedAndRestoredOverLaterChanges) {
  AddOperatorRow("甲");
  BackupModel model = Opened();
  EXPECT_TRUE(model.Rows().empty());
  // The chosen name has no extension and the model adds .DAT. A name that already ends in .DAT is
  // kept as it is, which AnyBackupFileRestoresTheCurrentSet relies on.
  ASSERT_TRUE(model.CreateBackup((folder_ / "set1").string()));
  const std::string file = (folder_ / "set1.DAT").string();
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(answers_.Texts(), Lines{"创建备份成功!"});
  EXPECT_EQ(Catalogue(), Lines{"1|测试账套|" + file + "|" + model.CurrentDatabase() + "|" +
                               std::to_string(client_.accountSet().ztId())});
  ASSERT_EQ(model.Rows().size(), 1u);
  EXPECT_EQ(model.Rows()[0].file, file);
  EXPECT_EQ(LogTexts(), Lines{"执行创建备份操作"});

  AddOperatorRow("乙");
  answers_.Clear();
  // Row -1 means that nothing is selected: the model says so in one box and asks nothing.
  EXPECT_FALSE(model.RestoreBackup(-1));
  EXPECT_EQ(answers_.Texts(), Lines{"请选择所要恢复的备份"});
  // The question comes first; No leaves the set alone.
  answers_.Next({MessageResult::No});
  EXPECT_FALSE(model.RestoreBackup(0));
  EXPECT_EQ(Operators(), (Lines{"甲", "乙"}));
  answers_.Clear();
  answers_.Next({MessageResult::Yes});
  ASSERT_TRUE(model.RestoreBackup(0));
  EXPECT_EQ(answers_.Texts(),
            (Lines{RestoreQuestion(file, "测试账套"), "恢复成功!请立即重新登录软件!"}));
  // The second operator was added after the backup, so its absence shows that the set's content
  // was replaced and not merged.
  EXPECT_EQ(Operators(), Lines{"甲"});
  // The entry for creating the backup is gone: it is written after the data is dumped, so the
  // backup does not hold it. The restore then logs itself in the restored set.
  EXPECT_EQ(LogTexts(), Lines{"执行恢复备份操作"});
}

// The login keeps a short copy of the set's name; the question names the set whole, as the
// directory holds it.
TEST_F(BackupModelTest, TheRestoreQuestionNamesTheSetWhole) {
  std::string longName;
  // Forty characters are enough to exceed what the login keeps, which the ASSERT_NE below confirms
  // before the question is examined.
  for (int i = 0; i < 40; ++i) longName += "账";
  client_.ExecSystem("UPDATE TZ_ZtInfo SET l_ZtName = $1 WHERE l_ZtID = $2",
                     {longName, client_.accountSet().ztId()});
  // The session copied the old name at the first login; only a new login takes over the changed
  // one.
  LogIn();
  ASSERT_NE(app_.ZtName(), longName);  // the login's copy is cut
  BackupModel model = Opened();
  ASSERT_TRUE(model.CreateBackup((folder_ / "whole").string()));
  answers_.Clear();
  answers_.Next({MessageResult::No});
  EXPECT_FALSE(model.RestoreBackup(0));
  EXPECT_EQ(answers_.Texts(), Lines{RestoreQuestion((folder_ / "whole.DAT").string(), longName)});
}

TEST_F(BackupModelTest, ABackupThatCannotBeWrittenIsSaidAndNotCatalogued) {
  BackupModel model = Opened();
  // The folder "gone" does not exist, so the file cannot be created. The failure must leave no
  // trace in the catalogue, in the model's rows or in the log.
  EXPECT_FALSE(model.CreateBackup((folder_ / "gone" / "set2").string()));
  EXPECT_EQ(answers_.Texts().back(), "创建备份失败!");
  EXPECT_TRUE(Catalogue().empty());
  EXPECT_TRUE(model.Rows().empty());
  EXPECT_TRUE(LogTexts().empty());
}

// A backup to a disk that fills on the way: the operator is told why and that it failed, the
// backup before it stays whole and alone in the catalogue, nothing half written is left beside
// it, and once there is room again the next backup is written.
TEST_F(BackupModelTest, ABackupThatFillsTheDiskKeepsTheLastOneAndWorksOnceThereIsRoom) {
  std::string why;
  // The disk holds 4 << 20 = 4194304 bytes. Where no such disk can be mounted the test is skipped
  // with the reason in `why`, not failed.
  const std::unique_ptr<test::SmallDisk> disk = test::SmallDisk::Mount(4 << 20, why);
  if (!disk) GTEST_SKIP() << why;
  const std::string chosen = (disk->path() / "set").string();
  const fs::path file = disk->path() / "set.DAT";
  BackupModel model = Opened();
  ASSERT_TRUE(model.CreateBackup(chosen));
  const std::string last = test::FileBytes(file);
  ASSERT_FALSE(last.empty());

  // Half of the last backup's size is left free. If that backup took 600000 bytes, 300000 remain,
  // so another of about the same size starts and runs out of room on the way.
  disk->FillLeaving(last.size() / 2);
  const uint64_t freeBefore = disk->FreeBytes();
  answers_.Clear();
  // The same name is chosen again, so a writer that opened the target directly would already have
  // destroyed the good backup by the time the disk filled.
  EXPECT_FALSE(model.CreateBackup(chosen));
  const Lines shown = answers_.Texts();
  ASSERT_EQ(shown.size(), 2u) << ::testing::PrintToString(shown);
  EXPECT_EQ(shown[0], server::kDiskFull);
  EXPECT_EQ(shown[1], "创建备份失败!");
  EXPECT_EQ(test::FileBytes(file), last);
  Lines files;
  for (const auto& entry : fs::directory_iterator(disk->path()))
    files.push_back(entry.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted before they are
  // compared. "filler" is the file that takes up the disk's room.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (Lines{"filler", "set.DAT"}));
  EXPECT_EQ(Catalogue().size(), 1u);
  EXPECT_EQ(LogTexts(), Lines{"执行创建备份操作"});

  disk->Free();
  answers_.Clear();
  ASSERT_TRUE(model.CreateBackup(chosen));
  EXPECT_EQ(answers_.Texts(), Lines{"创建备份成功!"});
  // Writing to the same file again adds a second catalogue row; the first is not replaced, though
  // both now name one file.
  EXPECT_EQ(Catalogue().size(), 2u);
  std::printf("a backup of %zu bytes refused with %llu bytes free on the disk: %s\n", last.size(),
              static_cast<unsigned long long>(freeBefore), shown[0].c_str());
}

TEST_F(BackupModelTest, ABackupIsDeletedRowFirstAndAMissingFileIsNotRestored) {
  BackupModel model = Opened();
  // Rows follow the order of creation: "a" is row 0 and "b" is row 1.
  for (const char* name : {"a", "b"}) ASSERT_TRUE(model.CreateBackup((folder_ / name).string()));
  ASSERT_EQ(model.Rows().size(), 2u);
  const std::string first = (folder_ / "a.DAT").string();
  const std::string second = (folder_ / "b.DAT").string();

  // A catalogued file that was moved is not restored, and nothing is asked.
  fs::rename(second, second + ".moved");
  answers_.Clear();
  EXPECT_FALSE(model.RestoreBackup(1));
  EXPECT_EQ(answers_.Texts(), Lines{"备份文件不存在或被移动，恢复失败: " + second});

  // No must keep the file as well as the row, so the same row 0 can be deleted next.
  answers_.Next({MessageResult::No});
  EXPECT_FALSE(model.DeleteBackup(0));
  EXPECT_TRUE(fs::exists(first));
  answers_.Next({MessageResult::Yes});
  ASSERT_TRUE(model.DeleteBackup(0));
  EXPECT_FALSE(fs::exists(first));
  // The file already gone: only the catalogue row goes.
  ASSERT_TRUE(model.DeleteBackup(0));
  EXPECT_TRUE(Catalogue().empty());
  EXPECT_TRUE(model.Rows().empty());
  EXPECT_EQ(LogTexts(), (Lines{"执行创建备份操作", "执行创建备份操作", "执行删除备份操作",
                               "执行删除备份操作"}));
}

TEST_F(BackupModelTest, AnyBackupFileRestoresTheCurrentSet) {
  AddOperatorRow("甲");
  BackupModel model = Opened();
  ASSERT_TRUE(model.CreateBackup((folder_ / "x.DAT").string()));
  AddOperatorRow("乙");
  // The copy has another name, another extension and no catalogue row, so it can be accepted only
  // for what it contains.
  const fs::path copy = folder_ / "elsewhere.bak";
  fs::copy_file(folder_ / "x.DAT", copy);
  answers_.Next({MessageResult::Yes});
  ASSERT_TRUE(model.RestoreFromFile(copy.string()));
  EXPECT_EQ(Operators(), Lines{"甲"});
  EXPECT_EQ(LogTexts().back(), "执行从指定文件恢复账套操作");
}

TEST_F(BackupModelTest, ARestoreOverASetInUseNamesTheOthersAndNeverLeavesItHalfRestored) {
  AddOperatorRow("甲");
  BackupModel model = Opened();
  ASSERT_TRUE(model.CreateBackup((folder_ / "set").string()));
  AddOperatorRow("乙");
  AnotherWorkstationLogsIn("WS-OTHER");
  answers_.Clear();
  // A login elsewhere is found before the question, so the refusal is the single box shown and it
  // names the workstation.
  EXPECT_FALSE(model.RestoreBackup(0));
  EXPECT_EQ(answers_.Texts(), Lines{"工作站 WS-OTHER 正在使用此账套,不能恢复!请先让其退出。"});
  EXPECT_EQ(Operators(), (Lines{"甲", "乙"}));
  // The other login has to end here, or the next restore would be refused for it and never reach
  // the case below.
  elsewhere_.clear();

  // A program still works in the set without a login: the service cannot replace it.
  std::vector<std::string> before;
  {
    // This connection lives in its own block so that it is closed before the restore; otherwise
    // the test itself would be the other program using the set.
    db::Connection c;
    client_.accountSet().Open(c);
    before = test::DatabaseSnapshot(c);
  }
  db::Connection other;
  client_.accountSet().Open(other);
  // Running a statement confirms that the connection is live when the restore is tried.
  other.Execute("SELECT 1");
  answers_.Clear();
  answers_.Next({MessageResult::Yes});
  EXPECT_FALSE(model.RestoreBackup(0));
  // A bare connection has no login to be found by, so here the question is asked first and the
  // refusal follows from the attempt. It cannot name a workstation.
  EXPECT_EQ(answers_.Texts(), (Lines{RestoreQuestion(model.Rows()[0].file, "测试账套"),
                                     "其他程序正在使用此账套,不能恢复!请先让其退出。"}));
  other.Close();
  db::Connection c;
  client_.accountSet().Open(c);
  // The whole database is compared, not just the operators, so a table dropped or emptied by the
  // refused restore would show.
  EXPECT_EQ(test::DatabaseSnapshot(c), before);
  EXPECT_EQ(Operators(), (Lines{"甲", "乙"}));
}

// A restore first looks at what it can before it asks: a file that is not there or is no backup
// is refused in one box and nothing is asked. A backup is asked about by its file and the set it
// replaces, and then answered once: the refusal of a backup that is no account set's, or the
// success.
TEST_F(BackupModelTest, ARestoreChecksFirstThenAsksNamingTheFileAndTheSetThenAnswersOnce) {
  AddOperatorRow("甲");
  BackupModel model = Opened();
  ASSERT_TRUE(model.CreateBackup((folder_ / "set").string()));
  const std::string setBackup = (folder_ / "set.DAT").string();
  AddOperatorRow("乙");
  const std::string text = (folder_ / "notes.DAT").string();
  // Custom-format archives of pg_dump begin with "PGDMP". This text shares the first four letters
  // and differs at the fifth, so a check that stopped too early would let it through. The
  // temporary stream closes at the end of the statement, leaving the file complete.
  std::ofstream(text) << "PGDM no backup";
  // A dump of this database is a genuine backup, but it holds only table t and no TA_Log. It
  // passes the check made before the question and is refused after it.
  const test::ScratchDatabase scratch;
  scratch.Exec("create table t (x int)");
  const std::string otherBackup = (folder_ / "other.DAT").string();
  {
    const test::TestServer& s = test::TestServer::Get();
    server::ConnectData helper;
    vaultkeep::DumpDatabase(vaultkeep::ServerLoginFor(helper, s.Address(), s.user, s.password),
                            scratch.name(), otherBackup);
  }
  const std::string missing = (folder_ / "gone.DAT").string();
  const std::string question = RestoreQuestion(otherBackup, "测试账套");
  // `told` lists every box in order, the question included, so a case also fails when a box too
  // many is shown.
  struct Case {
    const char* why;
    std::string file;
    Lines told;
    bool restored;
  } cases[] = {
      {"a file that is not there",
       missing,
       {"备份文件不存在或被移动，恢复失败: " + missing},
       false},
      {"a file that is no backup", text, {"所选的文件不是备份文件,不能恢复: " + text}, false},
      {"a backup of another database",
       otherBackup,
       {question, "所选的备份不是账套的备份(其中没有操作日志TA_Log),不能恢复!"},
       false},
      {"the set's backup",
       setBackup,
       {RestoreQuestion(setBackup, "测试账套"), "恢复成功!请立即重新登录软件!"},
       true},
  };
  // The order of the cases matters: the refused ones expect both operators, and the success comes
  // last because it removes the second.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    answers_.Clear();
    // Yes is ready even for files that are refused unasked; if one were asked about after all, the
    // question would appear among the texts.
    answers_.Next({MessageResult::Yes});
    EXPECT_EQ(model.RestoreFromFile(c.file), c.restored);
    EXPECT_EQ(answers_.Texts(), c.told);
    EXPECT_EQ(Operators(), c.restored ? Lines{"甲"} : (Lines{"甲", "乙"}));
  }
}

TEST_F(BackupModelTest, EachActionNeedsItsFineRight) {
  // Lists the fine rights of the panel, all under 10002: 5013 creates, 5014 restores, 5015 deletes
  // and 5016 clears bills.
  Exec(
      "INSERT INTO TA_SmallPurview VALUES (5013, 1, '创建备份', 10002), "
      "(5014, 2, '恢复备份', 10002), (5015, 3, '删除备份', 10002), (5016, 4, '清除单据', 10002)");
  {
    // The backup is made under the first login, so that the limited operator finds a row that
    // could be restored or deleted.
    BackupModel model = Opened();
    ASSERT_TRUE(model.CreateBackup((folder_ / "set").string()));
  }
  // This operator holds 5013 and 5016 but neither 5014 nor 5015. The rights are written with a
  // comma before and after each number.
  LogIn(client_.AddOperator("王五", "", ",10002,5013,5016,"));
  BackupModel model = Opened();
  ASSERT_EQ(model.Rows().size(), 1u);
  answers_.Clear();
  EXPECT_TRUE(model.MayCreateBackup());
  EXPECT_TRUE(model.MayClearBills());
  EXPECT_TRUE(answers_.Texts().empty());
  EXPECT_FALSE(model.MayRestore());
  EXPECT_FALSE(model.RestoreBackup(0));
  EXPECT_FALSE(model.DeleteBackup(0));
  // The parentheses build three copies of one text: MayRestore, RestoreBackup and DeleteBackup
  // each show the refusal once. No question is among them, so the right is checked before anything
  // is asked.
  EXPECT_EQ(answers_.Texts(), Lines(3, "您没有操作此功能的权限!"));
  EXPECT_EQ(Catalogue().size(), 1u);
}

// An account set made from the template, logged in to, backed up, changed and restored holds
// again exactly what it held when it was backed up: every table, row for row.
class BackupRoundTripTest : public AdminTest {
 protected:
  static constexpr int32_t kReceipt = 14;  // 采购入库单

  // The connection closes on return, so taking a snapshot does not leave the set in use for the
  // restore that follows.
  static std::vector<std::string> Snapshot(const ReservedSetNumber& set) {
    db::Connection c;
    test::TestServer::Get().Open(c, set.Database());
    return test::DatabaseSnapshot(c);
  }
  // Changes the set in three ways: a row in a fixed table, a row in the receipt's own table, and
  // the receipt's definition. A restore that brought back rows but not table structure would be
  // caught by the last.
  void Change(const ReservedSetNumber& set) {
    db::Connection c;
    test::TestServer::Get().Open(c, set.Database());
    c.Execute("INSERT INTO TA_EnterEmployee (l_Number, l_Name) VALUES (7, '新人')");
    c.Execute("INSERT INTO ta_14 (l_billid, l_date) VALUES (1, '2026-05-01')");
    // The receipt renamed and given a field, as its designer does. (Its last field, 金额, has a
    // costing role: the writer refuses to drop it.)
    const std::string name = test::DesignedDefinition(c, kReceipt).name + "改";
    const auto told = test::RedesignBill(
        c, kReceipt,
        [](std::vector<test::HeadField>&, std::vector<test::Field>& body) {
          body.push_back({.name = "批号", .width = "60"});
        },
        name);
    // A failed ASSERT leaves only this function, so the caller wraps it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    ASSERT_TRUE(told.has_value()) << ::testing::PrintToString(answers_.Texts());
    ASSERT_EQ(test::DesignedDefinition(c, kReceipt).name, name);
  }
};

TEST_F(BackupRoundTripTest, ASetMadeFromTheTemplateIsRestoredIdentical) {
  const test::TestServer& s = test::TestServer::Get();
  const fs::path templateFile = booksetup::TemplateBackupPath(client_.folder().string());
  // The template is dumped to the path where account set creation looks for it, and that folder
  // has to exist before the dump can be written.
  fs::create_directories(templateFile.parent_path());
  server::ConnectData helper;
  vaultkeep::DumpDatabase(vaultkeep::ServerLoginFor(helper, s.Address(), s.user, s.password),
                          test::AccountSet::TemplateName(), templateFile.string());
  ReservedSetNumber reserved;
  // Fixes the number the next set receives, so the test knows which database to open and which
  // entry to pick in the login list.
  NextSetGets(reserved);
  LogIn();
  CreateZtModel creation{app_};
  creation.OnInitDialog();
  NewAccountSetInput input;
  input.setName = "往返账套";
  input.unitName = "往返公司";
  input.server = s.Address();
  input.user = s.user;
  input.password = s.password;
  input.start = {2026, 1, 1};
  ASSERT_TRUE(creation.OnOK(input)) << ::testing::PrintToString(answers_.Texts());

  // The new set's login, as the login dialog makes it.
  EnterModel login(theApp.WorkstationRow, theApp.EnterMapping);
  login.FillAccountSets(0);
  // The list also holds other sets, so the new one is found by its id and not by an assumed
  // position. The assertion after the loop catches the case where it is not listed.
  for (size_t i = 0; i < login.AccountSets().size(); ++i)
    if (login.AccountSets()[i].ZtID == reserved.number())
      login.SelectAccountSet(static_cast<int>(i));
  ASSERT_EQ(login.CurrentSet()->ZtID, reserved.number());
  login.SelectUser(0);
  const test::ClientInstall::Date today = test::ClientInstall::Today();
  ASSERT_EQ(login.OnLogin({"", today.year, today.month, today.day}),
            EnterModel::LoginResult::Accepted);
  // An accepted login is not yet a session: the record and then the rights must be read before the
  // backup panel works on the new set.
  ASSERT_TRUE(theApp.ReadSessionRecord() && theApp.ReadSessionRights(client_.computerName()));

  test::TempFolder folder;
  BackupModel backup{app_};
  backup.OnInitDialog();
  ASSERT_TRUE(backup.CreateBackup((folder / "round").string()));
  // Confirms that the backup was taken of the new set and not of the one the fixture logged in to
  // first.
  EXPECT_EQ(backup.CurrentDatabase(), server::AccountSetDatabaseName(reserved.number()));
  const std::vector<std::string> backedUp = Snapshot(reserved);

  ASSERT_NO_FATAL_FAILURE(Change(reserved));
  // Without a visible difference here, the final comparison would pass even if the restore did
  // nothing.
  ASSERT_NE(Snapshot(reserved), backedUp);

  answers_.Next({MessageResult::Yes});
  ASSERT_TRUE(backup.RestoreBackup(0)) << ::testing::PrintToString(answers_.Texts());
  EXPECT_EQ(Snapshot(reserved), backedUp);
}

}  // namespace
}  // namespace koval::client
