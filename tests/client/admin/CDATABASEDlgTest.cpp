/*
 * Drives the backup panel: writing a backup of the current account set, restoring from the list or
 * from a free file, and deleting. A backup passes through the path dialog, which opens a file
 * dialog of its own, then becomes a file and a row in ta_dabase that the grid shows. To prove a
 * restore, the tests add operator 甲 before the backup and 乙 after it; only 甲 may be left. Files
 * live in a temporary folder owned by the fixture.
 */
#include "client/admin/CDATABASEDlg.h"

#include <QFileDialog>
#include <QLineEdit>
#include <filesystem>

#include "client/admin/CDATABEIFENDlg.h"
#include "client/shell/CXPButton.h"
#include "server/base/ConnectData.h"
#include "tests/client/admin/AdminFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/client/ModalDriver.h"

namespace koval::client {
namespace {

using ui::MessageResult;
namespace fs = std::filesystem;

class CDATABASEDlgTest : public AdminTest {
 protected:
  CDATABASEDlgTest() { LogIn(); }

  // The path dialog answered with a file chosen through its browse box.
  static void ChoosePath(const fs::path& path) {
    // The handlers are nested because the file dialog opens from inside the path dialog, so the
    // inner one is registered just before the browse click. The path is captured by value: the
    // handlers run after this function has returned, when a temporary passed by the caller is
    // gone.
    test::WhenModal<CDATABEIFENDlg>([path](CDATABEIFENDlg& dialog) {
      test::WhenModal<QFileDialog>([path](QFileDialog& box) {
        box.selectFile(QString::fromStdString(path.string()));
        static_cast<QDialog&>(box).accept();
      });
      dialog.BrowseButton->click();
      EXPECT_EQ(dialog.PathEdit->text().toStdString(), path.string());
      dialog.OkButton->click();
    });
  }

  Lines Catalogue() const {
    // Restricted to the current set and ordered by l_id, so the rows come in the order the backups
    // were catalogued.
    return SystemQuery(
        "SELECT l_number, l_name, l_address, l_dataname, l_dataid FROM ta_dabase "
        "WHERE l_dataid = $1 ORDER BY l_id",
        {client_.accountSet().ztId()});
  }

  std::string Database() const {
    return server::AccountSetDatabaseName(client_.accountSet().ztId());
  }

  Lines Operators() const { return Query("SELECT l_Name FROM TA_EnterEmployee ORDER BY l_ID"); }

  test::TempFolder folder_;
};

TEST_F(CDATABASEDlgTest, ABackupIsWrittenCataloguedAndRestoredOverLaterChanges) {
  AddOperatorRow("甲");
  CDATABASEDlg dlg;
  EXPECT_EQ(dlg.Grid->Rows(), 1);
  const fs::path chosen = folder_ / "set1";
  ChoosePath(chosen);
  dlg.CreateButton->click();
  // The chosen name has no extension, so ".DAT" is added: "set1" becomes "set1.DAT". A name that
  // already ends in it, such as "x.DAT" further down, is kept.
  const std::string file = chosen.string() + ".DAT";
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(answers_.Texts(), Lines{"创建备份成功!"});
  EXPECT_EQ(Catalogue(), Lines{"1|测试账套|" + file + "|" + Database() + "|" +
                               std::to_string(client_.accountSet().ztId())});
  ASSERT_EQ(dlg.Grid->Rows(), 2);
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 1), "1");
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 3).toStdString(), file);
  EXPECT_EQ(LogTexts(), Lines{"执行创建备份操作"});

  AddOperatorRow("乙");
  ASSERT_EQ(Operators(), (Lines{"甲", "乙"}));
  // Nothing chosen yet.
  answers_.Clear();
  dlg.RestoreButton->click();
  EXPECT_EQ(answers_.Texts(), Lines{"请选择所要恢复的备份"});
  // Making a row current chooses the backup and puts the ★ in column 0. Before that the restore
  // button only asks for a choice.
  dlg.Grid->SetCurrent(1, 2);
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 0), "★");
  answers_.Clear();
  dlg.RestoreButton->click();
  EXPECT_EQ(answers_.Texts(), Lines{"恢复成功!请立即重新登录软件!"});
  EXPECT_EQ(Operators(), Lines{"甲"});
  // The log belongs to the set's own database, so the restore takes it back too. The line about
  // creating the backup was written after the dump and is gone; only the restore's line remains.
  EXPECT_EQ(LogTexts(), (Lines{"执行恢复备份操作"}));
}

TEST_F(CDATABASEDlgTest, ABackupThatCannotBeWrittenIsSaidAndNotCatalogued) {
  CDATABASEDlg dlg;
  // The folder goes before the service writes into it.
  const fs::path gone = folder_ / "gone";
  fs::create_directory(gone);
  test::WhenModal<CDATABEIFENDlg>([&](CDATABEIFENDlg& dialog) {
    // The path is set directly instead of through the browse box. The folder must vanish before
    // OkButton is clicked, so that the dialog accepts the path and the failure comes from the
    // writing.
    dialog.ChosenPath = (gone / "set2").string();
    fs::remove(gone);
    dialog.OkButton->click();
  });
  dlg.OnCreateBackup();
  EXPECT_EQ(answers_.Texts().back(), "创建备份失败!");
  EXPECT_TRUE(Catalogue().empty());
  EXPECT_EQ(dlg.Grid->Rows(), 1);
  EXPECT_TRUE(LogTexts().empty());
}

TEST_F(CDATABASEDlgTest, ABackupIsDeletedWithItsFileAndAMissingFileIsNotRestored) {
  CDATABASEDlg dlg;
  for (const char* name : {"a", "b"}) {
    // The handler is registered again for each backup, since every OnCreateBackup opens a new path
    // dialog.
    ChoosePath(folder_ / name);
    dlg.OnCreateBackup();
  }
  ASSERT_EQ(dlg.Grid->Rows(), 3);
  const std::string first = (folder_ / "a.DAT").string();
  const std::string second = (folder_ / "b.DAT").string();

  // A catalogued file that was moved is not restored.
  fs::rename(second, second + ".moved");
  // Row 2 is the second backup, whose file has just been renamed. The missing file is the only
  // thing reported, without a question first.
  dlg.Grid->SetCurrent(2, 1);
  answers_.Clear();
  dlg.OnRestoreBackup();
  EXPECT_EQ(answers_.Texts(), Lines{"备份文件不存在或被移动，恢复失败!"});

  answers_.Next({MessageResult::No});
  dlg.Grid->SetCurrent(1, 1);
  dlg.DeleteButton->click();
  EXPECT_TRUE(fs::exists(first));
  answers_.Next({MessageResult::Yes});
  dlg.DeleteButton->click();
  EXPECT_FALSE(fs::exists(first));
  // The file already gone: only the catalogue row goes.
  EXPECT_EQ(dlg.CurRow, 1);
  // After the first backup went, the second moved up into row 1 and is current, so it is deleted
  // without selecting it again. Its file was renamed above, which must not stop the catalogue row
  // from going.
  dlg.DeleteButton->click();
  EXPECT_TRUE(Catalogue().empty());
  EXPECT_EQ(dlg.Grid->Rows(), 1);
  // Two deletions are logged, not three: answering No leaves no line, and neither does the failed
  // restore.
  EXPECT_EQ(LogTexts(), (Lines{"执行创建备份操作", "执行创建备份操作", "执行删除备份操作",
                               "执行删除备份操作"}));
}

TEST_F(CDATABASEDlgTest, AnyBackupFileRestoresTheCurrentSet) {
  AddOperatorRow("甲");
  CDATABASEDlg dlg;
  ChoosePath(folder_ / "x.DAT");
  dlg.OnCreateBackup();
  AddOperatorRow("乙");
  const fs::path copy = folder_ / "elsewhere.bak";
  // The copy has another name and extension and no catalogue row, so the restore can depend only
  // on the file's contents.
  fs::copy_file(folder_ / "x.DAT", copy);
  test::WhenModal<CDATABEIFENDlg>([&](CDATABEIFENDlg& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "恢复数据库");
    // Without a path the dialog stays, without a word.
    dialog.OkButton->click();
    EXPECT_TRUE(dialog.isVisible());
    test::WhenModal<QFileDialog>([&](QFileDialog& box) {
      box.selectFile(QString::fromStdString(copy.string()));
      static_cast<QDialog&>(box).accept();
    });
    dialog.BrowseButton->click();
    dialog.OkButton->click();
  });
  // Drops the success text of the backup, so that only the restore's message is compared.
  answers_.Clear();
  dlg.RestoreFileButton->click();
  EXPECT_EQ(answers_.Texts(), Lines{"恢复成功!请立即重新登录软件!"});
  EXPECT_EQ(Operators(), Lines{"甲"});
  EXPECT_EQ(LogTexts().back(), "执行从指定文件恢复账套操作");
}

}  // namespace
}  // namespace koval::client
