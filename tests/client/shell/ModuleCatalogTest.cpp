// The module groups, menus, module table, cell-report and alarm lists built from the module
// titles and the operator's rights.
#include <QMenu>
#include <QMenuBar>
#include <map>

#include "client/shell/CommandIds.h"
#include "client/shell/ModuleCatalog.h"
#include "platform/registry/Registry.h"
#include "tests/client/shell/ConsoleFixture.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;

// One module as the reader answers it. The defaults let a test name the id and name alone and get
// a kind 4 module without picture or alarm. Positional initialisers depend on this field order:
// {21, "丁", 8, 0, 1, 1} is kind 8, no picture, alarm flag set, two heading rows.
struct Row {
  int id;
  const char* name;
  int kind = 4;
  int picture = 0;
  int warn = 0;
  int doubleHead = 0;
};

// Packs the rows in the column order the catalog reads by position, so a cell moved here lands in
// another field of ModuleRecord. Cells that no Row field feeds hold constants, such as the "7"
// that comes back as SourceTableId and the empty last cell that comes back as ShowChart 0.
PackedGrid Rows(std::initializer_list<Row> rows) {
  // The width must equal the number of cells added per row below; with any other number the cells
  // of one row would run into the next.
  PackedGridWriter grid(14);
  for (const Row& r : rows)
    for (const std::string& cell :
         {std::to_string(r.id), std::string(r.name), std::to_string(r.kind), std::string("7"),
          std::string(r.name), std::to_string(r.doubleHead), std::string("打印"),
          std::string("数据"), std::to_string(r.picture), std::string("1"), std::string("目录"),
          std::to_string(r.warn), std::string("1"), std::string("")})
      grid.AddCell(cell);
  // The finished variant is unpacked again, so the catalog is given a grid that has been through
  // the packed form.
  return *PackedGrid::FromVariant(grid.Finish());
}

// Stands in for the reading of a group's modules. The map is moved into the returned function,
// which outlives this call; a group the map lacks yields nullopt rather than an empty grid.
ModuleRowsReader Reader(std::map<std::string, PackedGrid> groups) {
  return [groups = std::move(groups)](const std::string& group) -> std::optional<PackedGrid> {
    auto found = groups.find(group);
    if (found == groups.end()) return std::nullopt;
    return found->second;
  };
}

// Flattens a menu to its texts, with "|" appended where a separator follows, so one comparison
// checks items, order and separators: "e|" is item e with a separator below it.
std::vector<std::string> MenuTexts(const ModuleGroupMenu& menu) {
  std::vector<std::string> texts;
  for (const ModuleMenuItem& item : menu.items)
    texts.push_back(item.text + (item.separatorAfter ? "|" : ""));
  return texts;
}

// Group 空组 has one module, 31, which the rights leave out. A group with nothing permitted gets
// neither a console name nor a menu, hence three console names (the fixed one included) but two
// menus.
TEST(ModuleCatalog, OnlyPermittedModulesGetItemsRecordsAndCommandIds) {
  const ModuleCatalog catalog = BuildModuleCatalog(
      {"采购", "销售", "空组"},
      Reader({{"采购", Rows({{11, "甲", 4, 490}, {12, "乙", 6, 0}, {13, "丙", 15, 491}})},
              {"销售", Rows({{21, "丁", 8, 0, 1, 1}, {22, "戊", 15, 0}, {23, "己", 1, 492, 1}})},
              {"空组", Rows({{31, "庚"}})}}),
      ",11,12,13,21,22,23,");
  EXPECT_EQ(catalog.groupNames, (Lines{"系统设置", "采购", "销售"}));
  EXPECT_EQ(catalog.groupItems[0].size(), 6u);
  EXPECT_EQ(catalog.groupPictures[0], (std::vector<int32_t>{484, 485, 483, 480, 482, 481}));
  // Every module of the menu is on the console; one without a picture shows the default.
  EXPECT_EQ(catalog.groupItems[1], (Lines{"甲", "乙", "丙"}));
  // 乙 was packed with picture 0, which turns into the default 479; 甲 and 丙 keep 490 and 491.
  EXPECT_EQ(catalog.groupPictures[1], (std::vector<int32_t>{490, 479, 491}));
  EXPECT_EQ(catalog.groupItems[2], (Lines{"丁", "戊", "己"}));
  EXPECT_EQ(catalog.groupPictures[2], (std::vector<int32_t>{479, 479, 492}));
  // The list has one entry for each possible console group, filled or not, so its size says
  // nothing about how many groups are in use; groupNames does.
  EXPECT_EQ(catalog.groupItems.size(), 15u);
  ASSERT_EQ(catalog.menus.size(), 2u);
  EXPECT_EQ(MenuTexts(catalog.menus[0]), (Lines{"甲", "乙", "丙"}));
  ASSERT_EQ(catalog.modules.size(), 6u);
  // Command ids run on from 10001 across group borders in table order: the three modules of 采购
  // take 10001 to 10003, so 丁, first of 销售, is 10004 and sits at index 3.
  for (size_t i = 0; i < catalog.modules.size(); ++i)
    EXPECT_EQ(catalog.modules[i].CommandId, 10001 + static_cast<int>(i));
  EXPECT_EQ(catalog.menus[1].items[0].commandId, 10004);
  const ModuleRecord& query = catalog.modules[3];
  EXPECT_EQ(query.TableId, 21);
  EXPECT_EQ(query.Kind, 8);
  EXPECT_EQ(query.SourceTableId, 7);
  EXPECT_EQ(query.Name, "丁");
  EXPECT_EQ(query.DoubleGridHead, 1);
  EXPECT_EQ(query.DoublePrint, "打印");
  EXPECT_EQ(query.DoublePrintData, "数据");
  EXPECT_EQ(query.ShowBom, 1);
  EXPECT_EQ(query.Warn, 1);
  EXPECT_EQ(query.SelectDetail, 1);
  EXPECT_EQ(query.ShowChart, 0);  // an empty cell reads 0
  // Kind 15 marks a cell report: 丙 (13) and 戊 (22), gathered over both groups.
  EXPECT_EQ(catalog.cellReportTableIds, (std::vector<int32_t>{13, 22}));
  // The code table 己 carries the alarm flag too, but only a tree query can raise alarms.
  EXPECT_EQ(catalog.alarms.names, (Lines{"丁"}));
  EXPECT_EQ(catalog.alarms.ids, (std::vector<int32_t>{21}));
  // The alarm lists run parallel: entry 0 of names, ids and twoHeaderRows all describe 丁, whose
  // doubleHead is 1.
  EXPECT_EQ(catalog.alarms.twoHeaderRows, (std::vector<int32_t>{1}));
}

TEST(ModuleCatalog, ModulesOfEveryKindKeepTheirKindAndEachConsoleItemItsOwnCommand) {
  // One module of each kind the module groups answer, a second group with a module of the same
  // name as one of the first, and a rights text that leaves two modules out.
  const ModuleCatalog catalog =
      BuildModuleCatalog({"全部", "另组"},
                         Reader({{"全部", Rows({{101, "代码表", 1, 480},
                                                {102, "产品", 2, 481},
                                                {104, "单据", 4, 482},
                                                {106, "单据查询", 6, 483},
                                                {107, "简单树", 7, 0},
                                                {108, "树查询", 8, 484},
                                                {109, "无明细树查询", 9, 485},
                                                {110, "明细账", 10, 486},
                                                {111, "订单", 11, 487},
                                                {113, "物料组成", 13, 488},
                                                {114, "十四", 14, 489},
                                                {115, "报表", 15, 490}})},
                                 {"另组", Rows({{204, "单据", 4, 491}, {215, "报表二", 15, 0}})}}),
                         ",101,102,104,106,107,108,109,110,111,113,115,204,215,");
  // The first group answers twelve rows, and 114 is missing from the rights, so eleven remain; the
  // second group adds two, making thirteen records. 单据 stands here twice, for tables 104 and 204,
  // so a name does not identify a module.
  const Lines names = {"代码表", "产品", "单据",     "单据查询", "简单树", "树查询", "无明细树查询",
                       "明细账", "订单", "物料组成", "报表",     "单据",   "报表二"};
  const std::vector<int32_t> kinds = {1, 2, 4, 6, 7, 8, 9, 10, 11, 13, 15, 4, 15};
  ASSERT_EQ(catalog.modules.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(catalog.modules[i].Name, names[i]) << i;
    EXPECT_EQ(catalog.modules[i].Kind, kinds[i]) << i;
    EXPECT_EQ(catalog.modules[i].CommandId, 10001 + static_cast<int32_t>(i)) << i;
  }
  EXPECT_EQ(catalog.groupNames, (Lines{"系统设置", "全部", "另组"}));
  // Eleven modules for eight places: the first eight with a picture of their own, in the menu's
  // order, each with the command of its own record.
  EXPECT_EQ(catalog.groupItems[1], (Lines{"代码表", "产品", "单据", "单据查询", "树查询",
                                          "无明细树查询", "明细账", "订单"}));
  // The gap at 10005 is 简单树, which has no picture. 物料组成 (10010) and 报表 (10011) have pictures but
  // come after the eight places are taken; they stay reachable through the menu, which keeps all
  // eleven.
  EXPECT_EQ(catalog.groupCommands[1],
            (std::vector<int32_t>{10001, 10002, 10003, 10004, 10006, 10007, 10008, 10009}));
  // Room for all: the one without a picture shows the default.
  EXPECT_EQ(catalog.groupItems[2], (Lines{"单据", "报表二"}));
  EXPECT_EQ(catalog.groupPictures[2], (std::vector<int32_t>{491, 479}));
  EXPECT_EQ(catalog.groupCommands[2], (std::vector<int32_t>{10012, 10013}));
  // The fixed group has items and pictures but no module commands, so code that looks up a command
  // by group and position must expect an empty list here.
  EXPECT_TRUE(catalog.groupCommands[0].empty());
  EXPECT_EQ(catalog.cellReportTableIds, (std::vector<int32_t>{115, 215}));
  ASSERT_EQ(catalog.menus.size(), 2u);
  EXPECT_EQ(catalog.menus[0].items.size(), 11u);
  EXPECT_EQ(catalog.menus[1].items[1].commandId, 10013);
}

// Refused rows count too. Rows 5 and 10 are e and j, so both carry a separator although they are
// the second and third items shown; counting the permitted items alone would give none, as there
// are just four.
TEST(ModuleCatalog, ASeparatorFollowsEveryFifthRowOfTheAnswerCountedOverAllRows) {
  const ModuleCatalog catalog = BuildModuleCatalog({"组"},
                                                   Reader({{"组", Rows({{1, "a"},
                                                                        {2, "b"},
                                                                        {3, "c"},
                                                                        {4, "d"},
                                                                        {5, "e"},
                                                                        {6, "f"},
                                                                        {7, "g"},
                                                                        {8, "h"},
                                                                        {9, "i"},
                                                                        {10, "j"},
                                                                        {11, "k"}})}}),
                                                   ",4,5,10,11,");
  ASSERT_EQ(catalog.menus.size(), 1u);
  EXPECT_EQ(MenuTexts(catalog.menus[0]), (Lines{"d", "e|", "j|", "k"}));
}

// The search is for ",5,", so a rights text needs a comma at both ends. ",15," holds "5," but no
// comma before the 5; ",5" and "5,7," each lack one of the outer commas.
TEST(ModuleCatalog, TheRightsTestNeedsTheIdBetweenCommas) {
  struct Case {
    const char* rights;
    int id;
    bool allowed;
  } cases[] = {{",5,7,", 5, true}, {",15,", 5, false}, {",5", 5, false},
               {"5,7,", 5, false}, {",7,5,", 5, true}, {"", 5, false}};
  for (const Case& c : cases) EXPECT_EQ(RightsAllow(c.rights, c.id), c.allowed) << c.rights;
}

// The fixed 系统设置 takes one of the fifteen console groups, which leaves room for 组1 to 组14. 组15 and
// 组16 still get their menus, records and command ids.
TEST(ModuleCatalog, GroupsBeyondTheFifteenthKeepTheirMenusButGetNoConsoleGroup) {
  std::vector<std::string> groups;
  std::map<std::string, PackedGrid> rows;
  std::string rights = ",";
  for (int g = 1; g <= 16; ++g) {
    groups.push_back("组" + std::to_string(g));
    rows.emplace(groups.back(), Rows({{g, "模块", 4, 480}}));
    // Adding the comma after each id to a text that began with one gives ",1,2,…,16,", the form
    // the rights test needs.
    rights += std::to_string(g) + ",";
  }
  const ModuleCatalog catalog = BuildModuleCatalog(groups, Reader(rows), rights);
  EXPECT_EQ(catalog.groupNames.size(), 15u);
  EXPECT_EQ(catalog.groupNames.back(), "组14");
  EXPECT_EQ(catalog.menus.size(), 16u);
  EXPECT_EQ(catalog.modules.size(), 16u);
}

// Table 2 is not found in ";12;" because the search includes both semicolons. The row count takes
// each semicolon as the end of a row, so the last one does not open another, and an empty text has
// no rows.
TEST(ModuleCatalog, AlarmTextsHoldATableOnlyBetweenSemicolons) {
  EXPECT_TRUE(AlarmTextHolds(";12;3;", 12));
  EXPECT_TRUE(AlarmTextHolds(";12;3;", 3));
  EXPECT_FALSE(AlarmTextHolds(";12;", 2));
  EXPECT_FALSE(AlarmTextHolds(";", 2));
  EXPECT_FALSE(AlarmTextHolds("", 2));
  EXPECT_EQ(TreeQueryRowCount("1\t0\t\ta\t;2\t1\t\tb\t;"), 2);
  EXPECT_EQ(TreeQueryRowCount("1\t0\t\ta\t;"), 1);
  EXPECT_EQ(TreeQueryRowCount(""), 0);
}

// The delivered account set, as an operator with some of its modules sees it.
class DeliveredModulesTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // The session's menus come from the delivered set here, not from the test's modules.
    for (QPointer<QMenu>& menu : theApp.ModuleMenus) delete menu.data();
    // Deleting the menus leaves null pointers in the list; they are dropped here so that later
    // checks of its size count the rebuilt menus alone.
    theApp.ModuleMenus.clear();
  }
  // The modules of the delivered set the clerk may enter, in menu order, from the definitions.
  std::vector<std::pair<std::string, std::string>> PermittedModules(const std::string& ids) {
    std::vector<std::pair<std::string, std::string>> modules;
    // Works out the expected modules without the catalog code. row_number keeps the group titles
    // in the order p_tilter returns them, and l_number orders the modules within a group. A null
    // l_IsShow counts as 0. The ids must be a bare list such as "14,1", since an outer comma would
    // give an empty element that does not cast to int.
    for (db::Recordset rs = client_.QueryAccountSet(
             "SELECT t.l_extern, t.l_name FROM ta_tablename t"
             " JOIN (SELECT l_name, row_number() OVER () AS sort FROM p_tilter()) g"
             "   ON g.l_name = t.l_extern"
             " WHERE t.l_type NOT IN (3, 5, 12) AND coalesce(t.l_IsShow, 0) = 0"
             "   AND t.l_id = ANY(string_to_array($1, ',')::int[])"
             " ORDER BY g.sort, t.l_number",
             {ids});
         !rs.IsEOF(); rs.MoveNext())
      modules.emplace_back(rs.Fields(0).AsText(), rs.Fields(1).AsText());
    return modules;
  }
  std::vector<std::string> MenuBarTitles() const {
    std::vector<std::string> titles;
    for (QAction* action : frame_->menuBar()->actions())
      titles.push_back(action->text().toStdString());
    return titles;
  }
};

TEST_F(DeliveredModulesTest, TheMenusAndConsoleHoldTheOperatorsModules) {
  const std::string ids = "14,20,26,82,1";
  // The same ids are used in two forms: bare for the SQL, and between commas for the session's
  // rights.
  theApp.SessionRightsText = "," + ids + ",10000,";
  ASSERT_EQ(theApp.BuildModuleMenu(), 1);
  const auto expected = PermittedModules(ids);
  // Fatal on a mismatch, because the loop below indexes both lists with one counter.
  ASSERT_EQ(theApp.ModuleTable.size(), expected.size());
  Lines groups = {"系统"};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(theApp.ModuleTable[i].Name, expected[i].second);
    EXPECT_EQ(theApp.ModuleTable[i].CommandId, command::kFirstModule + static_cast<int>(i));
    // A title is added when it differs from the one before. That gives each group once because the
    // query sorts by group.
    if (groups.back() != expected[i].first) groups.push_back(expected[i].first);
  }
  EXPECT_EQ(MenuBarTitles(), groups);
  // Menu bar and console each have one fixed entry in front, 系统 and 系统设置, so their counts agree;
  // ModuleMenus leaves the fixed one out and is one shorter.
  ASSERT_EQ(theApp.ConsoleGroupNames.size(), groups.size());
  EXPECT_EQ(theApp.ConsoleGroupNames[0], "系统设置");
  EXPECT_EQ(theApp.ModuleMenus.size(), groups.size() - 1);
  // Each menu item opens its module.
  QMenu* first = theApp.ModuleMenus[0];
  ASSERT_FALSE(first->actions().isEmpty());
  EXPECT_EQ(first->actions()[0]->text().toStdString(), expected[0].second);
  // The action carries its command id as data, and the first item has the first module command.
  EXPECT_EQ(first->actions()[0]->data().toInt(), command::kFirstModule);
}

// The super user's rights name system functions and no module id, so the build succeeds with
// return value 1 but an empty module table.
TEST_F(DeliveredModulesTest, TheSuperUserSeesOnlyTheSystemMenuAndGroup) {
  ASSERT_TRUE(client_.LogIn(0, ""));
  ASSERT_EQ(theApp.SessionRightsText, "10000,10001,10002,10003,10004,10005,");
  ASSERT_EQ(theApp.BuildModuleMenu(), 1);
  EXPECT_EQ(MenuBarTitles(), Lines{"系统"});
  EXPECT_EQ(theApp.ConsoleGroupNames, Lines{"系统设置"});
  EXPECT_TRUE(theApp.ModuleTable.empty());
}

TEST_F(DeliveredModulesTest, AModuleWhoseWindowIsNotBuiltHasItsMenuItemDisabled) {
  // Must come before the menu is built, since an item's enabled state and status tip are settled
  // when it is made.
  TestWindows::Unregister(4);
  theApp.SessionRightsText = ",14,1,";
  ASSERT_EQ(theApp.BuildModuleMenu(), 1);
  std::map<std::string, std::pair<bool, std::string>> items;
  // Separators are actions as well; skipping them makes the size below the number of modules, one
  // of the unregistered kind and one of another.
  for (QMenu* menu : theApp.ModuleMenus)
    for (QAction* action : menu->actions())
      if (!action->isSeparator())
        items[action->text().toStdString()] = {action->isEnabled(),
                                               action->statusTip().toStdString()};
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items["采购入库单"],
            std::make_pair(false, std::string("采购入库单的窗口尚未提供,暂时不能打开!")));
  EXPECT_TRUE(items["计量单位"].first);
}

TEST_F(DeliveredModulesTest, AFailedReadingOfTheModuleTitlesKeepsOnlyTheFixedGroup) {
  theApp.SessionRightsText = ",14,";
  ASSERT_EQ(theApp.BuildModuleMenu(), 1);
  // Shows that there are modules to lose, so the empty table after the failed rebuild proves that
  // the old contents were cleared.
  ASSERT_FALSE(theApp.ModuleTable.empty());
  // The outage is a named local so that it is still in force during the rebuild below.
  test::ClientInstall::ServerOutage outage(client_);
  EXPECT_EQ(theApp.BuildModuleMenu(), 0);
  EXPECT_EQ(theApp.ConsoleGroupNames, Lines{"系统设置"});
  EXPECT_TRUE(theApp.ModuleTable.empty());
  EXPECT_TRUE(theApp.ModuleMenus.empty());
}

TEST_F(DeliveredModulesTest, WithoutBillcoreTheRebuildKeepsOnlyTheFixedGroup) {
  theApp.SessionRightsText = ",14,";
  ASSERT_EQ(theApp.BuildModuleMenu(), 1);
  ASSERT_FALSE(theApp.ModuleTable.empty());
  // Without its class key the billcore object cannot be created. The first build ran before this,
  // so the rebuild has modules and menus to clear.
  registry::DeleteKey(std::string(registry::kClassesRoot) + "\\billcore.ShowTitle");
  // Drops what was recorded so far, so that the text checked below comes from the rebuild.
  messages_.Clear();
  EXPECT_EQ(theApp.BuildModuleMenu(), 0);
  EXPECT_EQ(Texts(), Lines{"创建中间层组件失败!"});
  EXPECT_EQ(theApp.ConsoleGroupNames, Lines{"系统设置"});
  EXPECT_TRUE(theApp.ModuleTable.empty());
}

// The console page of a group, by the pictures of its menu's entries (0: none of its own).
TEST(ModuleCatalog, TheConsolePageShowsTheMenusModulesThosePicturedFirstWhenPlacesRunShort) {
  using Places = std::vector<size_t>;
  // The results are indices into pictures, in menu order. With {0, 0, 490, 0} and two places,
  // entry 2 is sure of one, the other goes to the first entry without a picture, and the answer is
  // {0, 2}, not {2, 0}. When all fit, pictures play no part.
  const struct {
    std::vector<int32_t> pictures;
    size_t places;
    Places shown;
  } cases[] = {
      {{}, 8, {}},
      {{0, 0, 0}, 8, {0, 1, 2}},
      {{490, 0, 491}, 8, {0, 1, 2}},
      {{0, 0, 490, 0}, 2, {0, 2}},
      {{0, 490, 0, 491, 492}, 3, {1, 3, 4}},
      {{0, 0, 0, 0}, 3, {0, 1, 2}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OnTheConsole(c.pictures, c.places), c.shown)
        << ::testing::PrintToString(c.pictures) << " in " << c.places;
}

}  // namespace
}  // namespace koval::client
