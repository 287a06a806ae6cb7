/*
 * Drives a console-picture model against a database prepared with one group of nine modules, eight
 * of which have pictures. The fixture arranges the rows, logs in and selects that group; the tests
 * then change pictures by position and compare the stored column with what the operator was asked
 * or told. Picture 479 stands for the default on screen and is stored as 0.
 */
#include "client/admin/MainControlModel.h"

#include "tests/client/admin/AdminFixture.h"
#include "tests/support/DesignerRows.h"

namespace koval::client {
namespace {

using ui::MessageResult;

// Nine modules in the group "采购管理", the first eight with pictures 480 to 487.
class MainControlModelTest : public AdminTest {
 protected:
  MainControlModelTest() {
    for (const std::string& id :
         Query("SELECT l_id FROM ta_tablename WHERE l_type IN (1, 2, 4, 6, 7, 11) "
               "AND coalesce(l_IsShow, 0) = 0 ORDER BY l_id LIMIT 9"))
      modules_.push_back(std::stoi(id));
    // No designer sets a module's place in its group (l_number); its group is set with it.
    Exec("UPDATE ta_tablename SET l_extern = '其他' WHERE l_extern = '采购管理'");
    std::vector<int32_t> pictures;
    // The loop index becomes the module's place in the group, so positions in modules_, in the
    // model's layout and in Stored() all name the same module.
    for (size_t i = 0; i < modules_.size(); ++i) {
      Exec("UPDATE ta_tablename SET l_extern = '采购管理', l_number = $2 WHERE l_id = $1",
           {modules_[i], static_cast<int>(i)});
      pictures.push_back(i < 8 ? 480 + static_cast<int32_t>(i) : 0);
    }
    LogIn();
    EXPECT_TRUE(test::StoreConsolePictures(modules_, pictures));
    model_.OnInitDialog();
    // A missing group leaves group_ equal to the number of groups, which the first test rules out.
    group_ =
        static_cast<int>(std::find(model_.Groups().begin(), model_.Groups().end(), "采购管理") -
                         model_.Groups().begin());
    model_.SelectGroup(group_);
  }

  Lines Stored() const {
    return Query(
        "SELECT coalesce(l_picture, 0) FROM ta_tablename WHERE l_id = ANY($1) "
        "ORDER BY l_number",
        {db::Param::IntArray(modules_)});
  }

  std::vector<int32_t> modules_;
  MainControlModel model_{app_};
  int group_ = 0;
};

TEST_F(MainControlModelTest, TheGroupsModulesShowTheirPicturesTheDefaultForNone) {
  ASSERT_LT(group_, static_cast<int>(model_.Groups().size()));
  EXPECT_EQ(model_.Layout().ModuleIds, modules_);
  EXPECT_EQ(model_.Layout().CurrentPictures,
            (std::vector<int32_t>{480, 481, 482, 483, 484, 485, 486, 487, 479}));
  EXPECT_TRUE(answers_.Texts().empty());
}

TEST_F(MainControlModelTest, ANinthPictureIsRefusedAndTheDefaultFreesAPlace) {
  EXPECT_FALSE(model_.Change(8, 490));
  // With all eight places taken, even a module that already has a picture cannot swap it for
  // another.
  EXPECT_FALSE(model_.Change(0, 491));
  EXPECT_EQ(answers_.Texts(), (Lines{"主控台最多只能显示8个模块!", "主控台最多只能显示8个模块!"}));
  answers_.Clear();
  EXPECT_TRUE(model_.Change(0, 479));
  EXPECT_TRUE(model_.Change(8, 490));
  ASSERT_TRUE(model_.Save());
  EXPECT_EQ(Stored(), (Lines{"0", "481", "482", "483", "484", "485", "486", "487", "490"}));
  EXPECT_EQ(answers_.Texts(), Lines{"保存成功!"});
  EXPECT_EQ(answers_.Shown().back().icon, ui::MessageIcon::Information);
  EXPECT_EQ(LogTexts(), Lines{"执行更改主控制台设置操作"});
}

TEST_F(MainControlModelTest, SwitchingGroupsAsksModuleByModuleUntilTheFirstYes) {
  // This default comes first because it frees the place that the change to 500 needs: eight
  // pictures become seven, then eight again.
  model_.Change(0, 479);
  model_.Change(3, 500);
  // No for the first changed module, Yes for the second: both are saved at once.
  answers_.Next({MessageResult::No, MessageResult::Yes});
  // Any other group will do, as leaving the current one is what raises the questions.
  model_.SelectGroup(group_ == 0 ? 1 : 0);
  EXPECT_EQ(answers_.Questions(), 2);
  EXPECT_EQ(Stored(), (Lines{"0", "481", "482", "500", "484", "485", "486", "487", "0"}));

  // Leaving with a change answered No stores nothing.
  model_.SelectGroup(group_);
  answers_.Clear();
  answers_.Next({MessageResult::No});
  model_.Change(1, 479);
  model_.AskToSaveChanges();
  EXPECT_EQ(answers_.Questions(), 1);
  EXPECT_EQ(Stored()[1], "481");
}

}  // namespace
}  // namespace koval::client
