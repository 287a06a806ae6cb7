/*
 * Runs the console picture window against a test account set whose group 采购管理 holds nine modules,
 * one more than may have a picture. The constructor prepares the rows and logs in before Open
 * shows the window and picks the group. Give then changes a module through the two lists, and
 * Stored reads the pictures back from the table, so a test can tell a change in the window from a
 * saved one. Answers to message boxes are queued before the step that asks.
 */
#include "client/admin/CMainControlSetDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTest>

#include "client/admin/ConsolePictures.h"
#include "client/shell/CXPButton.h"
#include "tests/client/admin/AdminFixture.h"

namespace koval::client {
namespace {

using ui::MessageResult;

// Nine modules in the group "采购管理", the first eight with pictures 480 to 487.
class CMainControlSetDlgTest : public AdminTest {
 protected:
  CMainControlSetDlgTest() {
    for (const std::string& id :
         Query("SELECT l_id FROM ta_tablename WHERE l_type IN (1, 2, 4, 6, 7, 11) "
               "AND coalesce(l_IsShow, 0) = 0 ORDER BY l_id LIMIT 9"))
      modules_.push_back(std::stoi(id));
    // Empties the group first, so that it holds just the nine modules the loop moves in.
    Exec("UPDATE ta_tablename SET l_extern = '其他' WHERE l_extern = '采购管理'");
    // The index becomes l_number, which makes it the module's place in Stored as well. Module 3
    // gets picture 483; module 8 gets 0, meaning none.
    for (size_t i = 0; i < modules_.size(); ++i)
      Exec(
          "UPDATE ta_tablename SET l_extern = '采购管理', l_number = $2, l_picture = $3 "
          "WHERE l_id = $1",
          {modules_[i], static_cast<int>(i), i < 8 ? 480 + static_cast<int>(i) : 0});
    LogIn();
  }

  std::unique_ptr<CMainControlSetDlg> Open() {
    auto dlg = std::make_unique<CMainControlSetDlg>();
    dlg->show();
    QApplication::processEvents();
    dlg->GroupBox->setCurrentIndex(dlg->GroupBox->findText("采购管理"));
    return dlg;
  }

  // Gives module i the gallery picture, as a double click on the gallery does.
  static void Give(CMainControlSetDlg& dlg, int module, int32_t picture) {
    dlg.ModuleList->setCurrentRow(module);
    // Gallery rows count from the default picture, so with 479 as the default, picture 490 is row
    // 11.
    dlg.GalleryList->setCurrentRow(picture - kDefaultConsolePicture);
    dlg.OnChange();
  }

  Lines Stored() const {
    return Query(
        "SELECT coalesce(l_picture, 0) FROM ta_tablename WHERE l_id = ANY($1) "
        "ORDER BY l_number",
        {db::Param::IntArray(modules_)});
  }

  std::vector<int32_t> modules_;
};

TEST_F(CMainControlSetDlgTest, TheGroupsModulesShowTheirPicturesAndTheGalleryAllThirtyNine) {
  auto dlg = Open();
  ASSERT_EQ(dlg->Layout().ModuleIds, modules_);
  // The ninth module is stored with 0 and shows as the default 479.
  EXPECT_EQ(dlg->Layout().CurrentPictures,
            (std::vector<int32_t>{480, 481, 482, 483, 484, 485, 486, 487, 479}));
  ASSERT_EQ(dlg->GalleryList->count(), 39);
  EXPECT_EQ(dlg->GalleryList->item(0)->text(), "1");
  EXPECT_EQ(dlg->GalleryList->item(38)->text(), "39");
  EXPECT_EQ(dlg->GalleryList->item(38)->data(Qt::UserRole).toInt(), 517);
  EXPECT_EQ(dlg->ModuleList->count(), 9);
}

TEST_F(CMainControlSetDlgTest, ANinthPictureIsRefusedAndTheDefaultFreesAPlace) {
  auto dlg = Open();
  Give(*dlg, 8, 490);
  // Module 0 already has one of the eight pictures, yet with all places taken even exchanging it
  // is refused.
  Give(*dlg, 0, 491);
  EXPECT_EQ(answers_.Texts(), (Lines{"主控台最多只能显示8个模块!", "主控台最多只能显示8个模块!"}));
  answers_.Clear();
  // Going back to the default is allowed at the limit. It leaves seven pictures, so module 8 can
  // now have 490 as the eighth.
  Give(*dlg, 0, 479);
  Give(*dlg, 8, 490);
  EXPECT_TRUE(answers_.Texts().empty());
  dlg->SaveButton->click();
  // The default picture is written as 0, not as 479.
  EXPECT_EQ(Stored(), (Lines{"0", "481", "482", "483", "484", "485", "486", "487", "490"}));
  EXPECT_EQ(answers_.Texts(), Lines{"保存成功!"});
  EXPECT_EQ(LogTexts(), Lines{"执行更改主控制台设置操作"});

  // Enter leaves at once: nothing is asked and the change is not stored.
  Give(*dlg, 1, 479);
  QTest::keyClick(dlg.get(), Qt::Key_Return);
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(answers_.Questions(), 0);
  EXPECT_EQ(Stored()[1], "481");
}

TEST_F(CMainControlSetDlgTest, SwitchingGroupsAsksModuleByModuleUntilTheFirstYes) {
  auto dlg = Open();
  Give(*dlg, 0, 479);
  Give(*dlg, 3, 500);
  // No for the first changed module, Yes for the second: both are saved at once.
  answers_.Next({MessageResult::No, MessageResult::Yes});
  // Picks an index that differs from the present one, since a combo box reports no change when the
  // same index is set again.
  dlg->GroupBox->setCurrentIndex(dlg->GroupBox->currentIndex() == 0 ? 1 : 0);
  EXPECT_EQ(answers_.Questions(), 2);
  // Module 0 is saved as well, although its own question was answered No: one Yes saves the whole
  // group.
  EXPECT_EQ(Stored(), (Lines{"0", "481", "482", "500", "484", "485", "486", "487", "0"}));

  // Leaving with a change answered No stores nothing and closes.
  dlg->GroupBox->setCurrentIndex(dlg->GroupBox->findText("采购管理"));
  answers_.Clear();
  answers_.Next({MessageResult::No});
  Give(*dlg, 1, 479);
  dlg->LeaveButton->click();
  EXPECT_EQ(answers_.Questions(), 1);
  EXPECT_EQ(dlg->result(), QDialog::Rejected);
  EXPECT_EQ(Stored()[1], "481");
}

}  // namespace
}  // namespace koval::client
