#include "client/admin/PurviewModel.h"

#include <algorithm>

#include "client/admin/FineRightRows.h"
#include "client/admin/SetEmployeeModel.h"
#include "client/shell/ModuleCatalog.h"
#include "tests/client/admin/AdminFixture.h"

namespace koval::client {
namespace {

using ui::MessageResult;

// The index of the first item with the id; -1 when there is none.
int IndexOfId(const PurviewModel& model, int id) {
  for (int i = 1; i < model.Rights().Count(); ++i)
    if (model.Rights().Item(i).id == id) return i;
  return -1;
}

std::string Ticks(const PurviewModel& model, std::initializer_list<int> ids) {
  std::string ticks;
  for (int id : ids) {
    const int index = IndexOfId(model, id);
    ticks += index < 0 ? '?' : model.Rights().Item(index).ticked ? '1' : '0';
  }
  return ticks;
}

void Choose(PurviewModel& model, const std::string& name) {
  for (size_t i = 0; i < model.Operators().size(); ++i)
    if (model.Operators()[i].name == name) model.SelectOperator(static_cast<int>(i));
}

// The rights window over a small account set: the bill 采购入库单 (14, kind 4) and one bill query
// (kind 6) of another group, no fine rights yet, and the operator 王五.
class PurviewModelTest : public AdminTest {
 protected:
  PurviewModelTest() {
    query_ = std::stoi(
        Query("SELECT l_id FROM ta_tablename WHERE l_type = 6 AND l_IsShow = 0 AND l_extern <> "
              "(SELECT l_extern FROM ta_tablename WHERE l_id = 14) ORDER BY l_id")
            .at(0));
    // No designer hides or shows a module (only the upgrade of older sets hides one).
    Exec("UPDATE ta_tablename SET l_IsShow = 1 WHERE l_id <> ALL($1)",
         {db::Param::IntArray({14, query_})});
    Exec("DELETE FROM TA_SmallPurview");
    clerk_ = client_.AddOperator("王五", "");
  }

  std::string StoredRights(int id) const {
    return Query("SELECT coalesce(l_Purview, '') FROM TA_EnterEmployee WHERE l_ID = $1", {id})
        .at(0);
  }

  PurviewModel Opened() {
    PurviewModel model{app_};
    model.OnInitDialog();
    return model;
  }

  int query_ = 0;
  int clerk_ = 0;
};

TEST_F(PurviewModelTest, TickedRightsAreStoredInTreeOrderAndShownAgain) {
  LogIn();
  PurviewModel model = Opened();
  Choose(model, "王五");
  // 模块, 系统设置 with its seven functions, the two modules in their groups.
  ASSERT_EQ(model.Rights().Modules().size(), 9u);
  EXPECT_EQ(model.Rights().Item(1).name, "系统设置");
  ASSERT_TRUE(model.StartEditing());

  // The module's group with everything below it, and one system function alone.
  const int group = model.Rights().Item(IndexOfId(model, 14)).parent;
  const int groupId = model.Rights().Item(group).id;
  EXPECT_TRUE(model.Toggle(group));
  EXPECT_TRUE(model.ToggleAlone(IndexOfId(model, 10003)));
  EXPECT_EQ(Ticks(model, {groupId, 14, 10003, 10001}), "1110");
  ASSERT_TRUE(model.SaveRights());

  std::string expected = ",10003," + std::to_string(groupId) + ",";
  for (int index : model.Rights().Item(group).children)
    expected += std::to_string(model.Rights().Item(index).id) + ",";
  EXPECT_EQ(StoredRights(clerk_), expected);
  EXPECT_EQ(model.Editing, 0);
  EXPECT_EQ(answers_.Texts(), Lines{"修改成功!"});
  EXPECT_EQ(LogTexts(), Lines{"执行修改权限操作"});

  // Read again: the system group stays clear, one of its functions missing; so does the root.
  model.LoadOperatorRights();
  EXPECT_EQ(Ticks(model, {groupId, 14, 10003, 10001, -1}), "11100");
  EXPECT_FALSE(model.Rights().Item(RightsTree::kRoot).ticked);
}

TEST_F(PurviewModelTest, NothingChangesOrIsStoredBeforeEditing) {
  LogIn();
  PurviewModel model = Opened();
  Choose(model, "王五");
  const std::string before = StoredRights(clerk_);
  EXPECT_FALSE(model.Toggle(IndexOfId(model, 14)));
  EXPECT_FALSE(model.ToggleAlone(IndexOfId(model, 14)));
  EXPECT_EQ(Ticks(model, {14}), "0");
  EXPECT_FALSE(model.SaveRights());
  EXPECT_EQ(StoredRights(clerk_), before);
  EXPECT_TRUE(answers_.Texts().empty());
  EXPECT_TRUE(LogTexts().empty());
}

TEST_F(PurviewModelTest, AnOperatorWhoseRowIsGoneShowsNoRightsAndGetsNone) {
  const int other = client_.AddOperator("赵六", "");
  Exec("UPDATE TA_EnterEmployee SET l_Purview = ',10001,14,' WHERE l_ID = $1", {clerk_});
  LogIn();
  PurviewModel model = Opened();
  Choose(model, "王五");
  EXPECT_EQ(Ticks(model, {10001, 14, query_}), "110");
  Exec("DELETE FROM TA_EnterEmployee WHERE l_ID = $1", {other});
  Choose(model, "赵六");
  // The rights read before are not shown for him, nor stored onto anyone.
  EXPECT_EQ(model.OperatorRights, "");
  EXPECT_EQ(Ticks(model, {10001, 14, query_}), "000");
  ASSERT_TRUE(model.StartEditing());
  model.Toggle(RightsTree::kRoot);
  EXPECT_FALSE(model.SaveRights());
  EXPECT_EQ(StoredRights(clerk_), ",10001,14,");
}

// The old refill chose the logged-in operator again but kept the ticks of the one chosen
// before, which 确认 would then store onto the wrong operator.
TEST_F(PurviewModelTest, AfterTheOperatorsDialogTheTicksShownAreTheChosenOperatorsOwn) {
  const int other = client_.AddOperator("赵六", "");
  Exec("UPDATE TA_EnterEmployee SET l_Purview = ',14,' WHERE l_ID = $1", {other});
  LogIn();
  PurviewModel model = Opened();
  Choose(model, "赵六");
  model.RefillOperators();
  EXPECT_EQ(model.SelectedOperatorId(), other);
  EXPECT_EQ(Ticks(model, {14}), "1");
  // The chosen operator went meanwhile: the new choice shows its own rights.
  Exec("DELETE FROM TA_EnterEmployee WHERE l_ID = $1", {other});
  model.RefillOperators();
  EXPECT_EQ(model.SelectedOperatorId(), clerk_);
  EXPECT_EQ(model.OperatorRights, "");
  EXPECT_EQ(Ticks(model, {14}), "0");
}

TEST_F(PurviewModelTest, SubdividingTheWholeSetMakesEveryRightAnewAndClearsTheOldOnesOfOperators) {
  Exec("INSERT INTO TA_SmallPurview VALUES (5005, 2, '修改权限', 10001)");
  Exec("UPDATE TA_EnterEmployee SET l_Purview = ',5005,14,' WHERE l_ID = $1", {clerk_});
  LogIn();
  PurviewModel model = Opened();
  answers_.Next({MessageResult::No});
  EXPECT_FALSE(model.Subdivide(RightsTree::kRoot));
  EXPECT_EQ(Query("SELECT count(*) FROM TA_SmallPurview"), Lines{"1"});

  answers_.Next({MessageResult::Yes});
  ASSERT_TRUE(model.Subdivide(RightsTree::kRoot));
  const Lines stored = Query(
      "SELECT l_SmallPurivewID, l_Number, l_Name, l_PurivewID FROM TA_SmallPurview "
      "WHERE l_SmallPurivewID >= 5016 ORDER BY l_SmallPurivewID");
  // The modules in tree order, ids on from 5019 without a gap.
  Lines expected = {"5016|4|清除单据|10002", "5017|1|批量审核|10005", "5018|2|结帐|10005"};
  int next = kFirstModuleFineRight;
  const auto add = [&](int module, std::initializer_list<const char*> names) {
    int number = 0;
    for (const char* name : names)
      expected.push_back(std::to_string(next++) + "|" + std::to_string(++number) + "|" + name +
                         "|" + std::to_string(module));
  };
  const auto bill = [&] { add(14, {"新建", "修改", "打印", "导出", "审核", "反审核"}); };
  const auto query = [&] { add(query_, {"查询", "打印", "导出"}); };
  if (IndexOfId(model, 14) < IndexOfId(model, query_)) {
    bill();
    query();
  } else {
    query();
    bill();
  }
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(Query("SELECT count(*) FROM TA_SmallPurview"), Lines{"28"});
  // 5005 names the same right again, but what an operator held before is gone.
  EXPECT_EQ(StoredRights(clerk_), ",14,");
  EXPECT_EQ(LogTexts(), Lines{"执行细分权限操作"});
  EXPECT_EQ(model.Rights().Item(IndexOfId(model, 14)).children.size(), 6u);

  // A group whose modules all have their rights makes nothing.
  EXPECT_FALSE(model.Subdivide(model.Rights().Item(IndexOfId(model, 14)).parent));
  EXPECT_EQ(Query("SELECT count(*) FROM TA_SmallPurview"), Lines{"28"});
  EXPECT_EQ(LogTexts().size(), 1u);
}

// Subdividing the whole set is one change under 权限细分: the operators' old fine rights go with
// the old rights in the same store, whatever other rights the login holds.
TEST_F(PurviewModelTest, AWholeSetSubdividedUnderItsRightAloneTakesEveryOperatorsOldFineRights) {
  Exec("INSERT INTO TA_SmallPurview VALUES (5005, 2, '修改权限', 10001), (5008, 5, '权限细分', 10001)");
  const int divider = client_.AddOperator("赵六", "", ",10001,5008,");
  Exec("UPDATE TA_EnterEmployee SET l_Purview = ',5005,14,6000,' WHERE l_ID = $1", {clerk_});
  LogIn(divider);
  PurviewModel model = Opened();
  answers_.Next({MessageResult::Yes});
  ASSERT_TRUE(model.Subdivide(RightsTree::kRoot));
  EXPECT_EQ(StoredRights(clerk_), ",14,");
  EXPECT_EQ(StoredRights(divider), ",10001,");
  const Lines told = answers_.Texts();
  EXPECT_EQ(std::count(told.begin(), told.end(), "您没有操作此功能的权限!"), 0) << told.size();
  EXPECT_EQ(Query("SELECT count(*) FROM TA_SmallPurview"), Lines{"28"});
  EXPECT_EQ(LogTexts(), Lines{"执行细分权限操作"});
}

TEST_F(PurviewModelTest, AGroupOrAModuleGetsRightsOnlyWhereThereAreNoneYet) {
  Exec("INSERT INTO TA_SmallPurview VALUES (6000, 1, '新建', 14)");
  const std::string other =
      Query(
          "SELECT l_id FROM ta_tablename WHERE l_type = 4 AND l_id <> 14 AND l_extern = "
          "(SELECT l_extern FROM ta_tablename WHERE l_id = 14) ORDER BY l_id")
          .at(0);
  // No designer hides or shows a module (only the upgrade of older sets hides one).
  Exec("UPDATE ta_tablename SET l_IsShow = 0 WHERE l_id = $1", {std::stoi(other)});
  LogIn();
  PurviewModel model = Opened();
  ASSERT_TRUE(model.Subdivide(model.Rights().Item(IndexOfId(model, 14)).parent));
  EXPECT_EQ(Query("SELECT l_SmallPurivewID, l_Number, l_Name, l_PurivewID FROM TA_SmallPurview "
                  "ORDER BY l_SmallPurivewID"),
            (Lines{"6000|1|新建|14", "6001|1|新建|" + other, "6002|2|修改|" + other,
                   "6003|3|打印|" + other, "6004|4|导出|" + other, "6005|5|审核|" + other,
                   "6006|6|反审核|" + other}));
  EXPECT_EQ(answers_.Questions(), 0);

  ASSERT_TRUE(model.Subdivide(IndexOfId(model, query_)));
  EXPECT_EQ(Query("SELECT count(*) FROM TA_SmallPurview WHERE l_PurivewID = $1", {query_}),
            Lines{"3"});
  const struct {
    int id;
    const char* message;
  } refused[] = {{6001, "不能细分此权限!"},
                 {10003, "不能细分此权限!"},
                 {-1, "您不能单独划分系统设置模块权限!"}};
  for (const auto& r : refused) {
    answers_.Clear();
    EXPECT_FALSE(model.Subdivide(IndexOfId(model, r.id)));
    EXPECT_EQ(answers_.Texts(), Lines{r.message}) << r.id;
  }
  EXPECT_EQ(Query("SELECT count(*) FROM TA_SmallPurview"), Lines{"10"});
  EXPECT_EQ(LogTexts(), (Lines{"执行细分权限操作", "执行细分权限操作"}));
}

TEST_F(PurviewModelTest, AnAccountSetWithoutOperatorsSaysSoBeforeEachAction) {
  Exec("DELETE FROM TA_EnterEmployee");
  LogIn();
  PurviewModel model = Opened();
  const std::string none = "你还没有设置操作员，请设置操作员";
  EXPECT_EQ(answers_.Texts(), Lines{none});
  const std::function<bool(PurviewModel&)> actions[] = {
      [](PurviewModel& m) { return m.StartEditing(); },
      [](PurviewModel& m) { return m.MayOpenConsole(); },
      [](PurviewModel& m) { return m.MayOpenAlarms(); },
      [](PurviewModel& m) { return m.Subdivide(RightsTree::kRoot); },
  };
  for (const auto& action : actions) {
    answers_.Clear();
    EXPECT_FALSE(action(model));
    EXPECT_EQ(answers_.Texts(), Lines{none});
  }
  // The operators dialog itself needs no operators.
  EXPECT_TRUE(model.MayOpenOperators());
  EXPECT_EQ(model.Editing, 0);
}

// The logged-in operator's rights decide, not those of the operator chosen in the window.
TEST_F(PurviewModelTest, EachButtonNeedsItsFineRightWhenTheSetDefinesIt) {
  Exec(
      "INSERT INTO TA_SmallPurview VALUES (5004, 1, '操作员设置', 10001), "
      "(5005, 2, '修改权限', 10001), (5006, 3, '控制台设置', 10001), (5007, 4, '报警设置', 10001), "
      "(5008, 5, '权限细分', 10001)");
  const struct {
    const char* rights;
    const char* allowed;  // 操作员设置, 修改权限, 控制台设置, 报警设置, 权限细分
  } cases[] = {
      {",10001,", "00000"}, {",10001,5004,5006,", "10100"}, {",10001,5005,5007,5008,", "01011"}};
  for (const auto& c : cases) {
    Exec("UPDATE TA_EnterEmployee SET l_Purview = $1 WHERE l_ID = $2", {c.rights, clerk_});
    LogIn(clerk_);
    PurviewModel model = Opened();
    EXPECT_EQ(model.ModifyRight, 5005);
    answers_.Next({MessageResult::No});
    std::string allowed;
    allowed += model.MayOpenOperators() ? '1' : '0';
    allowed += model.StartEditing() ? '1' : '0';
    allowed += model.MayOpenConsole() ? '1' : '0';
    allowed += model.MayOpenAlarms() ? '1' : '0';
    answers_.Clear();
    model.Subdivide(RightsTree::kRoot);
    allowed += answers_.Texts() == Lines{"您没有操作此功能的权限!"} ? '0' : '1';
    EXPECT_EQ(allowed, c.allowed) << c.rights;
  }
}

TEST_F(PurviewModelTest, AnOperatorGivesAndTakesOnlyTheRightsTheyHoldThemselves) {
  const int manager = client_.AddOperator("赵六", "", ",10001,14,");
  Exec("UPDATE TA_EnterEmployee SET l_Purview = $1 WHERE l_ID = $2",
       {"," + std::to_string(query_) + ",10003,", clerk_});
  LogIn(manager);
  PurviewModel model = Opened();
  Choose(model, "王五");
  ASSERT_TRUE(model.StartEditing());
  EXPECT_TRUE(model.MayChange(IndexOfId(model, 14)));
  EXPECT_FALSE(model.MayChange(IndexOfId(model, query_)));
  // Ticking the root ticks what he holds; what he does not hold keeps its state either way.
  EXPECT_TRUE(model.Toggle(RightsTree::kRoot));
  EXPECT_EQ(Ticks(model, {10001, 14, 10000, query_, 10003}), "11011");
  EXPECT_FALSE(model.ToggleAlone(IndexOfId(model, query_)));
  EXPECT_FALSE(model.ToggleAlone(IndexOfId(model, 10000)));
  ASSERT_TRUE(model.SaveRights());
  const std::string stored = StoredRights(clerk_);
  for (int id : {10001, 14, query_, 10003})
    EXPECT_NE(stored.find("," + std::to_string(id) + ","), std::string::npos) << stored;
  for (int id : {10000, 10002, -1})
    EXPECT_EQ(stored.find("," + std::to_string(id) + ","), std::string::npos) << stored;
}

// Two rights windows in two sessions of their own, the super user's and the clerk's: each chooses
// its own operator, lets its own operator change only what that operator may, and logs a change
// in its own session alone.
TEST_F(PurviewModelTest, EachWindowWorksInItsOwnSession) {
  const int other = client_.AddOperator("赵六", "");
  LogIn();
  LocalSession boss = LocalSession::FromApp();
  boss.operatorId = 0;
  LocalSession clerk = LocalSession::FromApp();
  clerk.superUser = false;
  clerk.operatorId = other;
  clerk.userName = "赵六";
  clerk.rightIds = {14};
  PurviewModel bossWindow(boss);
  PurviewModel clerkWindow(clerk);
  bossWindow.OnInitDialog();
  clerkWindow.OnInitDialog();

  ASSERT_GE(clerkWindow.Selected(), 0);
  EXPECT_EQ(clerkWindow.SelectedOperatorId(), other);
  EXPECT_EQ(bossWindow.SelectedOperatorId(), Opened().SelectedOperatorId());
  EXPECT_NE(bossWindow.SelectedOperatorId(), other);
  const int module = IndexOfId(clerkWindow, 14);
  const int function = IndexOfId(clerkWindow, 10003);
  EXPECT_TRUE(bossWindow.MayChange(module));
  EXPECT_TRUE(bossWindow.MayChange(function));
  EXPECT_TRUE(clerkWindow.MayChange(module));
  EXPECT_FALSE(clerkWindow.MayChange(function));

  ASSERT_TRUE(clerkWindow.StartEditing());
  EXPECT_FALSE(clerkWindow.ToggleAlone(function));
  ASSERT_TRUE(clerkWindow.ToggleAlone(module));
  ASSERT_TRUE(clerkWindow.SaveRights());
  const std::string stored = StoredRights(other);
  EXPECT_NE(stored.find(",14,"), std::string::npos) << stored;
  EXPECT_EQ(stored.find(",10003,"), std::string::npos) << stored;
  EXPECT_EQ(clerk.log, Lines{"执行修改权限操作"});
  EXPECT_EQ(boss.log, Lines{});
  EXPECT_EQ(LogTexts(), Lines{});
}

// An operator made in the operators dialog, given two modules in the rights window, logs in and
// is offered exactly those two.
class RightsAtLoginTest : public AdminTest {};

TEST_F(RightsAtLoginTest, AnOperatorSeesExactlyTheModulesGrantedAtTheNextLogin) {
  const std::vector<std::string> visible = Query(
      "SELECT l_id FROM ta_tablename WHERE coalesce(l_IsShow, 0) = 0 AND l_type IN (4, 6) "
      "ORDER BY l_type, l_id");
  ASSERT_GT(visible.size(), 4u);
  const int bill = 14;
  const int query =
      std::stoi(Query("SELECT l_id FROM ta_tablename WHERE coalesce(l_IsShow, 0) = 0 AND "
                      "l_type = 6 ORDER BY l_id")
                    .at(0));
  LogIn();
  SetEmployeeModel operators{app_};
  operators.FillGrid();
  const int row = operators.Offer();
  ASSERT_EQ(operators.SaveEdit(row, SetEmployeeModel::kNameColumn, "钱七"),
            SetEmployeeModel::Edit::Stored);
  const int32_t id = operators.Rows()[row].id;

  PurviewModel rights{app_};
  rights.OnInitDialog();
  Choose(rights, "钱七");
  ASSERT_EQ(rights.SelectedOperatorId(), id);
  ASSERT_TRUE(rights.StartEditing());
  ASSERT_TRUE(rights.ToggleAlone(IndexOfId(rights, bill)));
  ASSERT_TRUE(rights.ToggleAlone(IndexOfId(rights, query)));
  ASSERT_TRUE(rights.SaveRights());

  ASSERT_TRUE(client_.LogIn(id, ""));
  std::optional<ModuleCatalog> catalog = ReadModuleCatalog(theApp.SessionRightsText);
  ASSERT_TRUE(catalog);
  std::vector<int32_t> offered;
  for (const ModuleRecord& module : catalog->modules) offered.push_back(module.TableId);
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, (std::vector<int32_t>{bill, query}));
  // No system function was granted: the administration windows stay closed to him.
  for (int32_t function : {10000, 10001, 10002, 10003, 10004, 10005})
    EXPECT_FALSE(theApp.HasSystemRight(function)) << function;
}

}  // namespace
}  // namespace koval::client
