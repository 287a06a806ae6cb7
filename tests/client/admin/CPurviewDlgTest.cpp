/*
 * Exercises the rights window from choosing an operator through ticking the tree to the stored
 * rights text, and the making of fine rights in TA_SmallPurview. The constructor cuts the account
 * set down to two visible modules and logs in, so the expected trees and ids stay small. Tests
 * click at real points of the tree, which TickPoint and TextPoint work out from the item's text,
 * and compare the model's ticks with what the tables hold. A second fixture covers the right to
 * edit, which depends on who is logged in.
 */
#include "client/admin/CPurviewDlg.h"

#include <QApplication>
#include <QTest>

#include "client/admin/CEmployeeWornSetDlg.h"
#include "client/admin/CSetEmployeeDlg.h"
#include "client/admin/TickTree.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CXPButton.h"
#include "tests/client/admin/AdminFixture.h"
#include "tests/support/client/ModalDriver.h"

namespace koval::client {
namespace {

using ui::MessageResult;

// The rights window over a small account set: the bill 采购入库单 (14, kind 4) and one bill query
// (kind 6), no fine rights yet, and the operator 王五.
class CPurviewDlgTest : public AdminTest {
 protected:
  CPurviewDlgTest() {
    // A query of another group than the bill's.
    query_ = std::stoi(
        Query("SELECT l_id FROM ta_tablename WHERE l_type = 6 AND l_IsShow = 0 AND l_extern <> "
              "(SELECT l_extern FROM ta_tablename WHERE l_id = 14) ORDER BY l_id")
            .at(0));
    // l_IsShow 0 means shown here, so every table but these two is hidden and the tree has only
    // two modules.
    Exec("UPDATE ta_tablename SET l_IsShow = 1 WHERE l_id <> ALL($1)",
         {db::Param::IntArray({14, query_})});
    // Without fine rights the modules are the leaves of the tree, and the subdividing tests decide
    // for themselves which rights exist beforehand.
    Exec("DELETE FROM TA_SmallPurview");
    clerk_ = client_.AddOperator("王五", "");
    LogIn();
  }

  std::unique_ptr<CPurviewDlg> Open() {
    auto dlg = std::make_unique<CPurviewDlg>();
    dlg->resize(900, 640);
    dlg->show();
    QApplication::processEvents();
    return dlg;
  }

  static void ChooseOperator(CPurviewDlg& dlg, const QString& name) {
    dlg.OperatorBox->setCurrentIndex(dlg.OperatorBox->findText(name));
  }

  // The model index of the tree item with that id (the first one).
  static int IndexOfId(const CPurviewDlg& dlg, int id) {
    // Starts at 1 to pass over the root. The result is -1 when no item has the id, so callers must
    // ask for ids that are in the tree.
    for (int i = 1; i < dlg.Rights().Count(); ++i)
      if (dlg.Rights().Item(i).id == id) return i;
    return -1;
  }

  // The item made visible, and the point of its tick box or of its text.
  static QPoint TickPoint(CPurviewDlg& dlg, int id) {
    QTreeWidgetItem* item = dlg.TreeItem(IndexOfId(dlg, id));
    EXPECT_TRUE(item) << id;
    // An item inside a closed branch has no place on screen, so its parents are opened before its
    // rectangle is read.
    for (QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent())
      p->setExpanded(true);
    dlg.RightsTreeView->scrollToItem(item);
    // Lets the view finish scrolling, so that the rectangle matches where the click will land.
    QApplication::processEvents();
    const QRect text = dlg.RightsTreeView->TextRect(item);
    // The tick box lies directly left of the text; eight pixels before the text's edge falls
    // inside it.
    return {text.left() - 8, text.center().y()};
  }
  static QPoint TextPoint(CPurviewDlg& dlg, int id) {
    // Called for its side effect: it opens the branch and scrolls to the item. The point it
    // returns is not needed.
    TickPoint(dlg, id);
    return dlg.RightsTreeView->TextRect(dlg.TreeItem(IndexOfId(dlg, id))).center();
  }

  static std::string Ticks(const CPurviewDlg& dlg, std::initializer_list<int> ids) {
    std::string ticks;
    // Gives one digit per id in the order asked, so "10" means the first is ticked and the second
    // is not.
    for (int id : ids) ticks += dlg.Rights().Item(IndexOfId(dlg, id)).ticked ? '1' : '0';
    return ticks;
  }

  std::string StoredRights() const {
    return Query("SELECT l_Purview FROM TA_EnterEmployee WHERE l_ID = $1", {clerk_}).at(0);
  }

  int query_ = 0;
  int clerk_ = 0;
};

TEST_F(CPurviewDlgTest, GrantedRightsAreStoredInTreeOrderAndShownAgain) {
  auto dlg = Open();
  ChooseOperator(*dlg, "王五");
  // The tree: 模块, 系统设置 with its seven functions, the groups, the two modules.
  ASSERT_EQ(dlg->Rights().Modules().size(), 9u);
  EXPECT_EQ(dlg->Rights().Item(1).name, "系统设置");

  dlg->ModifyButton->click();
  ASSERT_EQ(dlg->Editing, 1);
  // A left click on the tick box of the module's group ticks it with everything below it; a
  // right click on a tick box ticks that item alone.
  const int group = dlg->Rights().Item(IndexOfId(*dlg, 14)).parent;
  // The group's id is read from the tree instead of being written down, as it depends on the
  // account set.
  const int groupId = dlg->Rights().Item(group).id;
  QTest::mouseClick(dlg->RightsTreeView->viewport(), Qt::LeftButton, {}, TickPoint(*dlg, groupId));
  // A press is enough for the right button, while the left button is tested with a full click.
  QTest::mousePress(dlg->RightsTreeView->viewport(), Qt::RightButton, {}, TickPoint(*dlg, 10003));
  // 14 was never clicked itself; its tick comes from its group. 10001 shows that the right click
  // on 10003 did not spread to its neighbours.
  EXPECT_EQ(Ticks(*dlg, {groupId, 14, 10003, 10001}), "1110");
  dlg->SaveButton->click();

  // Group ids come before their modules; the system group's functions come first.
  std::string expected = ",10003," + std::to_string(groupId) + ",";
  // The click on the group ticked everything below it, so each child is expected after the group,
  // in the tree's order.
  for (int index : dlg->Rights().Item(group).children)
    expected += std::to_string(dlg->Rights().Item(index).id) + ",";
  EXPECT_EQ(StoredRights(), expected);
  EXPECT_EQ(dlg->Editing, 0);
  EXPECT_EQ(answers_.Texts(), Lines{"修改成功!"});
  EXPECT_EQ(LogTexts().back(), "执行修改权限操作");

  dlg->OnRefresh();
  // Reads the ticks back from the stored text. The system group, -1, stays unticked although its
  // function 10003 is ticked: a child does not tick its parent.
  EXPECT_EQ(Ticks(*dlg, {groupId, 14, 10003, 10001, -1}), "11100");
  EXPECT_FALSE(dlg->Rights().Item(RightsTree::kRoot).ticked);
}

TEST_F(CPurviewDlgTest, NothingIsTickedBeforeEditingAndAClickOnTheTextOnlySelects) {
  auto dlg = Open();
  ChooseOperator(*dlg, "王五");
  const std::string before = StoredRights();
  // Outside editing, a click on the tick box must leave the model alone.
  QTest::mouseClick(dlg->RightsTreeView->viewport(), Qt::LeftButton, {}, TickPoint(*dlg, 14));
  EXPECT_EQ(Ticks(*dlg, {14}), "0");
  // Saving without editing neither writes the rights nor reports success.
  dlg->SaveButton->click();
  EXPECT_EQ(StoredRights(), before);
  EXPECT_TRUE(answers_.Texts().empty());

  dlg->OnModifyRights();
  // The same item is clicked twice, first on its text and then on its box, so only the place of
  // the click can explain the different results.
  QTest::mouseClick(dlg->RightsTreeView->viewport(), Qt::LeftButton, {}, TextPoint(*dlg, 14));
  EXPECT_EQ(Ticks(*dlg, {14}), "0");
  EXPECT_EQ(dlg->RightsTreeView->currentItem(), dlg->TreeItem(IndexOfId(*dlg, 14)));
  QTest::mouseClick(dlg->RightsTreeView->viewport(), Qt::LeftButton, {}, TickPoint(*dlg, 14));
  EXPECT_EQ(Ticks(*dlg, {14}), "1");
}

TEST_F(CPurviewDlgTest, TheOperatorsDialogRefillsTheListAndTheAlarmsGetTheChosenOperator) {
  auto dlg = Open();
  ASSERT_EQ(dlg->OperatorBox->count(), 1);
  // The steps must be set up before the button is clicked, because the click returns only after
  // the modal window has closed.
  test::WhenModal<CSetEmployeeDlg>([](CSetEmployeeDlg& operators) {
    operators.AddButton->click();
    operators.Editor->setText("赵六");
    // Leaving the editor is what stores the name, so it must come before the exit.
    operators.OnKillFocusEditor();
    operators.ExitButton->click();
  });
  dlg->OperatorsButton->click();
  ASSERT_EQ(dlg->OperatorBox->count(), 2);
  EXPECT_EQ(dlg->OperatorBox->itemText(1), "赵六");

  ChooseOperator(*dlg, "王五");
  int32_t shownId = 0;
  test::WhenModal<CEmployeeWornSetDlg>([&](CEmployeeWornSetDlg& alarms) {
    shownId = alarms.OperatorId;
    EXPECT_EQ(alarms.windowTitle(), "操作员王五报警设置");
    alarms.ExitButton->click();
  });
  dlg->AlarmButton->click();
  // Both the title and the id must belong to the operator chosen in the box, not to the one logged
  // in.
  EXPECT_EQ(shownId, clerk_);
}

TEST_F(CPurviewDlgTest, AnOperatorWhoseRowIsGoneShowsTheRightsReadBefore) {
  const int other = AddOperatorRow("赵六");
  Exec("UPDATE TA_EnterEmployee SET l_Purview = ',10001,14,' WHERE l_ID = $1", {clerk_});
  auto dlg = Open();
  ChooseOperator(*dlg, "王五");
  EXPECT_EQ(Ticks(*dlg, {10001, 14, query_}), "110");
  // The row goes while the window is open, so the box still offers 赵六 but reading the rights finds
  // nothing.
  Exec("DELETE FROM TA_EnterEmployee WHERE l_ID = $1", {other});
  ChooseOperator(*dlg, "赵六");
  // The text read for 王五 stays in place, and the ticks follow it.
  EXPECT_EQ(dlg->OperatorRights, ",10001,14,");
  EXPECT_EQ(Ticks(*dlg, {10001, 14, query_}), "110");
}

TEST_F(CPurviewDlgTest, SubdividingTheWholeSetMakesTheSystemRightsAndEachModulesRights) {
  auto dlg = Open();
  dlg->RightsTreeView->setCurrentItem(dlg->TreeItem(RightsTree::kRoot));
  // Subdividing the whole set asks first; the Yes must be waiting before the click.
  answers_.Next({MessageResult::Yes});
  dlg->SubdivideButton->click();
  const Lines stored = Query(
      "SELECT l_SmallPurivewID, l_Number, l_Name, l_PurivewID FROM TA_SmallPurview "
      "WHERE l_SmallPurivewID >= 5016 ORDER BY l_SmallPurivewID");
  // The modules in tree order, ids on from 5019 without a gap.
  const bool billFirst = IndexOfId(*dlg, 14) < IndexOfId(*dlg, query_);
  Lines expected = {"5016|4|清除单据|10002", "5017|1|批量审核|10005", "5018|2|结帐|10005"};
  int next = 5019;
  // The id runs on across modules while the number within a module starts again at 1. If the bill
  // comes first it takes 5019 to 5024, and the query 5025 to 5027.
  const auto add = [&](int module, std::initializer_list<const char*> names) {
    int number = 0;
    for (const char* name : names)
      expected.push_back(std::to_string(next++) + "|" + std::to_string(++number) + "|" + name +
                         "|" + std::to_string(module));
  };
  const auto bill = [&] { add(14, {"新建", "修改", "打印", "导出", "审核", "反审核"}); };
  const auto query = [&] { add(query_, {"查询", "打印", "导出"}); };
  if (billFirst) {
    bill();
    query();
  } else {
    query();
    bill();
  }
  EXPECT_EQ(stored, expected);
  // The bill's six rights and the query's three leave 19 for the system functions.
  EXPECT_EQ(Query("SELECT count(*) FROM TA_SmallPurview"), Lines{"28"});
  EXPECT_EQ(LogTexts().back(), "执行细分权限操作");
  // The tree shows them under their modules now.
  EXPECT_EQ(dlg->Rights().Item(IndexOfId(*dlg, 14)).children.size(), 6u);

  // A group whose modules all have their rights makes nothing.
  const size_t logLines = LogTexts().size();
  const int group = dlg->Rights().Item(IndexOfId(*dlg, 14)).parent;
  dlg->RightsTreeView->setCurrentItem(dlg->TreeItem(group));
  dlg->OnSubdivideRights();
  EXPECT_EQ(Query("SELECT count(*) FROM TA_SmallPurview"), Lines{"28"});
  EXPECT_EQ(LogTexts().size(), logLines);
}

TEST_F(CPurviewDlgTest, AGroupGetsRightsOnlyForItsModulesWithoutAny) {
  // One existing right is enough for bill 14 to be passed over. Its id 6000 is also the highest,
  // so new ids start at 6001.
  Exec("INSERT INTO TA_SmallPurview VALUES (6000, 1, '新建', 14)");
  // A second bill in the group of 14.
  const std::string other =
      Query(
          "SELECT l_id FROM ta_tablename WHERE l_type = 4 AND l_id <> 14 AND l_extern = "
          "(SELECT l_extern FROM ta_tablename WHERE l_id = 14) ORDER BY l_id")
          .at(0);
  // The constructor hid this bill, so it has to be shown again before the window builds its tree.
  Exec("UPDATE ta_tablename SET l_IsShow = 0 WHERE l_id = $1", {std::stoi(other)});
  auto dlg = Open();
  const int group = dlg->Rights().Item(IndexOfId(*dlg, 14)).parent;
  dlg->RightsTreeView->setCurrentItem(dlg->TreeItem(group));
  dlg->OnSubdivideRights();
  EXPECT_EQ(Query("SELECT l_SmallPurivewID, l_Number, l_Name, l_PurivewID FROM TA_SmallPurview "
                  "ORDER BY l_SmallPurivewID"),
            (Lines{"6000|1|新建|14", "6001|1|新建|" + other, "6002|2|修改|" + other,
                   "6003|3|打印|" + other, "6004|4|导出|" + other, "6005|5|审核|" + other,
                   "6006|6|反审核|" + other}));
  // Unlike the whole set, a single group is subdivided without a question.
  EXPECT_EQ(answers_.Questions(), 0);

  // One module: only while it has no rights and is a module.
  dlg->RightsTreeView->setCurrentItem(dlg->TreeItem(IndexOfId(*dlg, query_)));
  dlg->OnSubdivideRights();
  EXPECT_EQ(Query("SELECT count(*) FROM TA_SmallPurview WHERE l_PurivewID = $1", {query_}),
            Lines{"3"});
  // 6001 is itself a fine right, 10003 a function of the system group and -1 that group, which has
  // a message of its own.
  const struct {
    int id;
    const char* message;
  } refused[] = {{6001, "不能细分此权限!"},
                 {10003, "不能细分此权限!"},
                 {-1, "您不能单独划分系统设置模块权限!"}};
  for (const auto& r : refused) {
    answers_.Clear();
    dlg->RightsTreeView->setCurrentItem(dlg->TreeItem(IndexOfId(*dlg, r.id)));
    dlg->OnSubdivideRights();
    EXPECT_EQ(answers_.Texts(), Lines{r.message}) << r.id;
  }
  // One right from the start, six for the second bill and three for the query make ten; the
  // refused attempts added nothing.
  EXPECT_EQ(Query("SELECT count(*) FROM TA_SmallPurview"), Lines{"10"});
}

TEST_F(CPurviewDlgTest, AnAccountSetWithoutOperatorsSaysSoBeforeEachAction) {
  Exec("DELETE FROM TA_EnterEmployee");
  auto dlg = Open();
  const std::string none = "你还没有设置操作员，请设置操作员";
  // Opening the window already gives the message once, so the loop clears it before each button.
  EXPECT_EQ(answers_.Texts(), Lines{none});
  for (CXPButton* button :
       {dlg->ModifyButton, dlg->ConsoleButton, dlg->AlarmButton, dlg->SubdivideButton}) {
    answers_.Clear();
    button->click();
    EXPECT_EQ(answers_.Texts(), Lines{none});
  }
  // The click on the modify button must not have started editing.
  EXPECT_EQ(dlg->Editing, 0);
}

// The logged-in operator's rights decide, not those of the operator chosen in the window.
class CPurviewDlgRightTest : public AdminTest {
 protected:
  // Editing as an operator with the rights text, where the set defines the right 修改权限.
  void ModifyAs(const std::string& rights, int editing, const Lines& messages) {
    Exec("DELETE FROM TA_SmallPurview");
    // This is the only fine right in the set, so the outcome depends on whether the operator's
    // text contains 5005.
    Exec("INSERT INTO TA_SmallPurview VALUES (5005, 2, '修改权限', 10001)");
    // The login comes before the window is made, so that the window works with this operator's
    // rights.
    LogIn(client_.AddOperator("王五", "", rights));
    CPurviewDlg dlg;
    EXPECT_EQ(dlg.ModifyRight, 5005);
    // Drops whatever opening the window may have said, leaving only the answer to the attempt to
    // edit.
    answers_.Clear();
    dlg.OnModifyRights();
    EXPECT_EQ(dlg.Editing, editing);
    EXPECT_EQ(answers_.Texts(), messages);
  }
};

TEST_F(CPurviewDlgRightTest, WithoutTheFineRightEditingIsRefused) {
  // The operator holds the function 10001 itself, but that does not include its fine right 5005.
  ModifyAs(",10001,", 0, {"您没有操作此功能的权限!"});
}

TEST_F(CPurviewDlgRightTest, WithTheFineRightEditingStarts) {
  ModifyAs(",10001,5005,", 1, {});
}

}  // namespace
}  // namespace koval::client
