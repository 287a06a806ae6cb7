/*
 * Drives the account set management dialog against a test database: the list, the information
 * dialog behind 修改, deletion of a set with its database, and the export. The fixture logs in
 * first. A test then prepares rows in TZ_ZtInfo, builds the dialog, queues message box answers in
 * answers_, and registers a WhenModal handler before the call that opens a nested dialog. Results
 * are read back from four places: the grid, the directory table, the recorded message texts and
 * the log.
 */
#include "client/admin/CAccountManageDlg.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>

#include "client/admin/CZtAidSetDlg.h"
#include "client/shell/CXPButton.h"
#include "client/shell/CommandIds.h"
#include "tests/client/admin/AdminFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestServer.h"
#include "tests/support/client/ModalDriver.h"

namespace koval::client {
namespace {

using ui::MessageResult;

// The test's own set (number 2, in use) and the delivered set 1 (hidden) are listed.
class CAccountManageDlgTest : public AdminTest {
 protected:
  CAccountManageDlgTest() { LogIn(); }

  // Row 0 holds the headings, so reading starts at 1 and a grid with Rows() of 1 has no data. Each
  // line is the row data, which is the set's l_ZtID, followed by the first four columns joined
  // with "|"; a current set 2 gives "<id>|★|2|测试公司|测试账套".
  static Lines GridRows(const CAccountManageDlg& dlg) {
    Lines rows;
    for (int r = 1; r < dlg.Grid->Rows(); ++r) {
      std::string row = std::to_string(dlg.Grid->RowData(r));
      for (int c = 0; c < 4; ++c) row += "|" + dlg.Grid->TextMatrix(r, c).toStdString();
      rows.push_back(row);
    }
    return rows;
  }

  // A set of the reserved number, in use, listed third.
  void AddSet(const ReservedSetNumber& reserved) const {
    // l_IsUse 0 is what makes the set count as in use; a hidden set would be missing from the
    // default list and shift the row numbers the tests select. The id and the database name both
    // come from the reservation, so they belong together.
    client_.ExecSystem(
        "INSERT INTO TZ_ZtInfo (l_ZtID, l_ZtNumber, l_ZtName, l_Extern, l_DatabaseName, "
        "l_IsUse, l_warn, l_Property) VALUES ($1, 3, '旧账套', '旧公司', $2, 0, 0, 1)",
        {reserved.number(), reserved.Database()});
  }

  std::string Set() const { return std::to_string(client_.accountSet().ztId()); }
};

TEST_F(CAccountManageDlgTest, TheListShowsTheSetsInUseAndAllOnRequest) {
  CAccountManageDlg dlg;
  EXPECT_EQ(GridRows(dlg), Lines{Set() + "|★|2|测试公司|测试账套"});
  // Only the first four characters are compared, the year of creation, so the test does not depend
  // on how the rest of the date is written.
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 5).toStdString().substr(0, 4),
            std::to_string(test::ClientInstall::Today().year));
  // Showing all adds the hidden set: the heading row plus two sets makes 3. A refresh falls back
  // to the sets in use, which leaves 2.
  dlg.OnShowAll();
  EXPECT_EQ(dlg.Grid->Rows(), 3);
  dlg.HandleCommand(command::kRefresh);
  EXPECT_EQ(dlg.Grid->Rows(), 2);
}

TEST_F(CAccountManageDlgTest, TheInformationDialogStoresTheNamesAndFlagsAfterModifyAndConfirm) {
  CAccountManageDlg dlg;
  // The handler is only registered here. Its body runs when ModifyButton is clicked further down,
  // so the answer queued in between is already waiting when the dialog asks for confirmation.
  test::WhenModal<CZtAidSetDlg>([](CZtAidSetDlg& info) {
    // The set logs and shows the alarm window (l_warn 0): both boxes ticked, all locked.
    EXPECT_TRUE(info.AlarmCheck->isChecked());
    EXPECT_TRUE(info.LogCheck->isChecked());
    EXPECT_FALSE(info.HiddenCheck->isChecked());
    EXPECT_EQ(info.UnitEdit->text(), "测试公司");
    EXPECT_FALSE(info.UnitEdit->isEnabled());
    // Confirming before 修改 does nothing.
    info.OkButton->click();
    // 修改 unlocks the fields. The earlier click on OkButton left no trace: the recorded texts at
    // the end hold one confirmation, not two.
    info.ModifyButton->click();
    info.UnitEdit->setText("新公司");
    info.NameEdit->setText("新账套名");
    info.AlarmCheck->setChecked(false);
    info.OkButton->click();
    // A successful save locks the fields again and takes EditFlag back to 0, while the dialog
    // stays open until ExitButton is clicked.
    EXPECT_FALSE(info.UnitEdit->isEnabled());
    EXPECT_EQ(info.EditFlag, 0);
    info.ExitButton->click();
  });
  answers_.Next({MessageResult::Ok});
  dlg.ModifyButton->click();
  // l_warn is stored the other way round from its box: clearing AlarmCheck turns 0 into 1.
  // LogCheck was left ticked, so l_Property stays 1, and the set stays in use with l_IsUse 0.
  EXPECT_EQ(SystemQuery("SELECT l_Extern, l_ZtName, l_IsUse, l_warn, l_Property FROM TZ_ZtInfo "
                        "WHERE l_ZtID = $1",
                        {client_.accountSet().ztId()}),
            Lines{"新公司|新账套名|0|1|1"});
  EXPECT_EQ(answers_.Texts(), (Lines{"您确认修改如下信息吗?一旦修改,以前的信息将被覆盖,请慎重!",
                                     "修改账套信息成功,重新登录后设置将生效!"}));
  // The list is read again; the log names the set as the list showed it.
  EXPECT_EQ(GridRows(dlg), Lines{Set() + "|★|2|新公司|新账套名"});
  EXPECT_EQ(LogTexts(), Lines{"执行修改 2 号 账套 [测试公司] 操作"});
}

TEST_F(CAccountManageDlgTest, GivingUpRestoresTheFieldsAndCancellingStillReloadsAndLogs) {
  CAccountManageDlg dlg;
  test::WhenModal<CZtAidSetDlg>([](CZtAidSetDlg& info) {
    info.ModifyButton->click();
    info.LogCheck->setChecked(false);
    // Giving up brings back the values shown before the edit, so the cleared log box is ticked
    // again, and locks the fields.
    info.GiveUpButton->click();
    EXPECT_TRUE(info.LogCheck->isChecked());
    EXPECT_FALSE(info.LogCheck->isEnabled());
    info.reject();
  });
  dlg.OnModifySet();
  EXPECT_EQ(SystemQuery("SELECT l_Property FROM TZ_ZtInfo WHERE l_ZtID = $1",
                        {client_.accountSet().ztId()}),
            Lines{"1"});
  // The log line is written after the dialog closes whatever its outcome, so a rejected change
  // leaves the same line as a saved one.
  EXPECT_EQ(LogTexts(), Lines{"执行修改 2 号 账套 [测试公司] 操作"});
}

TEST_F(CAccountManageDlgTest, ADeletedSetLeavesTheDirectoryAndItsDatabase) {
  ReservedSetNumber reserved;
  // The dialog only needs a database it can drop, so an empty one from template0 is enough.
  // Database and directory row must both exist before the dialog is built, because the list is
  // already filled after construction.
  test::TestServer::Get().CreateDatabase(reserved.Database(), "template0");
  AddSet(reserved);
  CAccountManageDlg dlg;
  ASSERT_EQ(dlg.Grid->Rows(), 3);
  // Row 1 is the set logged in to, row 2 the added one; deletion works on the current row.
  dlg.Grid->SetCurrent(2, 3);
  answers_.Next({MessageResult::Cancel});
  dlg.DeleteButton->click();
  EXPECT_EQ(dlg.Grid->Rows(), 3);

  answers_.Next({MessageResult::Ok});
  dlg.DeleteButton->click();
  // Deletion has two halves, the directory row and the PostgreSQL database, and each is checked by
  // itself because one could go without the other.
  EXPECT_EQ(SystemQuery("SELECT count(*) FROM TZ_ZtInfo WHERE l_ZtID = $1", {reserved.number()}),
            Lines{"0"});
  EXPECT_EQ(
      SystemQuery("SELECT count(*) FROM pg_database WHERE datname = $1", {reserved.Database()}),
      Lines{"0"});
  // The last row went: the row above is current.
  EXPECT_EQ(GridRows(dlg), Lines{Set() + "|★|2|测试公司|测试账套"});
  // Two clicks but one line: the attempt answered with Cancel is not logged.
  EXPECT_EQ(LogTexts(), Lines{"执行删除 3 号 账套 [旧公司] 操作"});
}

TEST_F(CAccountManageDlgTest, ASetWhoseDatabaseCannotBeDroppedStaysListedAndIsNotLogged) {
  ReservedSetNumber reserved;
  test::TestServer::Get().CreateDatabase(reserved.Database(), "template0");
  AddSet(reserved);
  // Someone works in that set.
  db::Connection user;
  // PostgreSQL refuses to drop a database while another session is connected to it. The connection
  // lives until the end of the test, so the drop is bound to fail.
  test::TestServer::Get().Open(user, reserved.Database());
  CAccountManageDlg dlg;
  dlg.Grid->SetCurrent(2, 1);
  answers_.Next({MessageResult::Ok});
  dlg.OnDeleteSet();
  EXPECT_EQ(answers_.Texts().back(), "删除账套失败!");
  // The directory row outlives the failed drop, so the set can still be found and deleted later.
  EXPECT_EQ(SystemQuery("SELECT count(*) FROM TZ_ZtInfo WHERE l_ZtID = $1", {reserved.number()}),
            Lines{"1"});
  EXPECT_EQ(dlg.Grid->Rows(), 3);
  EXPECT_TRUE(LogTexts().empty());
}

TEST_F(CAccountManageDlgTest, TheLastSetCannotBeDeleted) {
  // This also removes the hidden delivered set, leaving a single row in the whole directory.
  client_.ExecSystem("DELETE FROM TZ_ZtInfo WHERE l_ZtID <> $1", {client_.accountSet().ztId()});
  CAccountManageDlg dlg;
  // No answer is queued: the refusal comes instead of the confirmation question, as the single
  // recorded text shows.
  dlg.OnDeleteSet();
  EXPECT_EQ(answers_.Texts(), Lines{"最后一个账套不能删除!否则您将无法登录程序!"});
  EXPECT_EQ(dlg.Grid->Rows(), 2);
}

TEST_F(CAccountManageDlgTest, TheExportHoldsTheTitleTheHeadingsAndTheSets) {
  test::TempFolder folder;
  const std::string file = (folder / "sets.xls").string();
  CAccountManageDlg dlg;
  test::WhenModal<QFileDialog>([&](QFileDialog& box) {
    box.selectFile(QString::fromStdString(file));
    // QFileDialog::accept() is protected, but it overrides a public virtual of QDialog, so calling
    // it through the base reference still runs the file dialog's own version.
    static_cast<QDialog&>(box).accept();
  });
  dlg.HandleCommand(command::kExport);
  const std::string text = test::FileBytes(file);
  // Cuts out the first two lines: the inner find locates the end of the title, the outer one
  // starts two bytes later to find the end of the headings, and the final + 2 keeps that line
  // break.
  const std::string heading = text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2);
  // 账套管理, then 账套编码 单位名称 账套名称 所在服务器 创建日期.
  EXPECT_EQ(heading,
            "\xd5\xcb\xcc\xd7\xb9\xdc\xc0\xed\r\n"
            "\xd5\xcb\xcc\xd7\xb1\xe0\xc2\xeb\t\xb5\xa5\xce\xbb\xc3\xfb\xb3\xc6\t"
            "\xd5\xcb\xcc\xd7\xc3\xfb\xb3\xc6\t\xcb\xf9\xd4\xda\xb7\xfe\xce\xf1\xc6\xf7\t"
            "\xb4\xb4\xbd\xa8\xc8\xd5\xc6\xda\r\n");
  // The data starts with the set's number, so the ★ column of the grid is not exported.
  EXPECT_EQ(text.substr(heading.size(), 2), "2\t");
  // Three line ends: title, headings and the one set in use.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  EXPECT_EQ(answers_.Texts(), Lines{"导出成功!"});
}

}  // namespace
}  // namespace koval::client
