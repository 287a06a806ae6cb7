/*
 * The tests call ShowTitle on a real account set and compare its grids, turned into lines of cells
 * by GridLines, with literal rows or with what direct SQL reads from the tables. NewTitle is
 * checked as one tree of groups, modules and fine rights; GetMaxPurview, SingleSmallPurview and
 * SmallPurview read the fine rights alone, and SetPurview writes them. Where a state cannot be
 * reached through the creators, a test first changes p_tilter, ta_tablename or TA_SmallPurview by
 * SQL and then calls the object. Most tests also count the messages shown: none for a call that
 * succeeds, one for a call that is refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "server/billcore/IAccountDetail.h"
#include "server/bills/ICreateBOM.h"
#include "server/bills/ICreateDD.h"
#include "tests/server/base/ShowTitleFixture.h"

namespace koval::test {
namespace {

using namespace std::string_literals;

using ShowTitleRights = ShowTitleFixture;

// The fixed system group with the delivered fine rights of its functions.
const Lines kSystemGroup = {
    "系统设置|-1|1|0",     "建账向导|10000|2|0", "新建帐套|5000|3|0",   "账套管理|10004|2|0",
    "导出|5001|3|0",       "删除|5002|3|0",      "修改|5003|3|0",       "权限设置|10001|2|0",
    "操作员设置|5004|3|0", "修改权限|5005|3|0",  "控制台设置|5006|3|0", "报警设置|5007|3|0",
    "权限细分|5008|3|0",   "操作日志|10003|2|0", "查询|5009|3|0",       "删除|5010|3|0",
    "打印|5011|3|0",       "导出|5012|3|0",      "数据备份|10002|2|0",  "创建备份|5013|3|0",
    "恢复备份|5014|3|0",   "删除备份|5015|3|0",  "清除单据|5016|3|0",   "月末结账|10005|2|0",
    "批量审核|5017|3|0",   "结帐|5018|3|0",      "程序接口|10006|2|0"};

// A row of the tree is name, id, level, type. Level 1 is a group with a negative id, level 2 a
// module or system function, level 3 a fine right. The type is filled for modules only, so
// "计量单位|1|2|1" is module 1 of type 1, while groups, functions and rights end in 0.
TEST_F(ShowTitleRights, TheDeliveredRightsTree) {
  const Lines tree = GridLines(Titles()->NewTitle());
  ASSERT_GT(tree.size(), kSystemGroup.size() + 3);
  EXPECT_EQ(tree[0], "columns 4");
  EXPECT_EQ(Lines(tree.begin() + 1, tree.begin() + 1 + kSystemGroup.size()), kSystemGroup);
  // The first three rows after the system group: a group, its first module, and that module's
  // first right.
  EXPECT_EQ(Lines(tree.begin() + 1 + kSystemGroup.size(), tree.begin() + 4 + kSystemGroup.size()),
            (Lines{"基础资料|-2|1|0", "计量单位|1|2|1", "新增|5019|3|0"}));

  // Walked as the rights dialog draws it: every module under the group it names, every fine
  // right under the module or function it belongs to, and nothing left out.
  Lines groups;
  std::string group;
  // A level 3 row does not carry its parent's id, only its place in the tree tells it. The walk
  // therefore remembers the last level 2 row and takes each right to belong to it.
  int32_t parent = 0;
  size_t modules = 0, rights = 0;
  for (size_t i = 1; i < tree.size(); ++i) {
    const std::vector<std::string> row = Cells(tree[i]);
    ASSERT_EQ(row.size(), 4u) << tree[i];
    const int32_t id = std::stoi(row[1]);
    if (row[2] == "1") {
      groups.push_back(row[0] + "|" + row[1]);
      group = row[0];
    } else if (row[2] == "2") {
      parent = id;
      // System functions have the ids 10000 to 10006 and no definition to compare with, so only
      // smaller ids are looked up in ta_tablename.
      if (id < 10000) {
        ++modules;
        // l_extern holds the name of the module's group, so this compares the group the row stands
        // under, and its last cell, with the stored definition.
        EXPECT_EQ(Query("select l_extern, l_type from ta_tablename where l_id = $1", {id}),
                  Lines{group + "|" + row[3]});
      }
    } else {
      ++rights;
      // The query is by id alone and must give exactly one line, so a delivered right stored twice
      // would fail here too.
      EXPECT_EQ(Query("select l_PurivewID from TA_SmallPurview where l_SmallPurivewID = $1", {id}),
                Lines{S(parent)});
    }
  }
  // Groups are numbered downwards in the order they appear: the system group is -1 and the groups
  // of p_tilter follow from -2.
  EXPECT_EQ(groups,
            (Lines{"系统设置|-1", "基础资料|-2", "产品资料|-3", "采购管理|-4", "销售管理|-5",
                   "库存管理|-6", "生产管理|-7", "项目管理|-8", "往来管理|-9", "查询报表|-10"}));
  // The walk sees only what the tree holds, so a module left out would go unnoticed without this
  // count taken from the table. Types 3, 5 and 12, definitions without a group and hidden ones are
  // not modules of the tree.
  EXPECT_EQ(Query("select count(*) from ta_tablename where l_type not in (3, 5, 12)"
                  " and l_extern is not null and coalesce(l_IsShow, 0) = 0"),
            Lines{S(static_cast<int32_t>(modules))});
  EXPECT_EQ(Query("select count(*) from TA_SmallPurview"), Lines{S(static_cast<int32_t>(rights))});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(ShowTitleRights, TheTreeOrdersGroupsModulesAndFineRights) {
  // The doubled apostrophe is SQL quoting; the group's name is O'Neil组. The order of the values is
  // the order expected in the tree, so these groups become -2, -3 and -4.
  ReplaceTilter("l_name varchar", "values ('甲组'::varchar), ('O''Neil组'), ('乙组')");
  // The delivered modules hidden, as only the delivered set hides one: the tree holds the test's.
  accountSet_.Exec("update ta_tablename set l_IsShow = 1");
  // With the delivered rights gone, the ids from 5000 on can be used again below and the system
  // functions stand without rights.
  accountSet_.Exec("delete from TA_SmallPurview");
  // 40 bytes in GBK, the most a name of the tree may have: kept whole.
  const std::string longName = "一个名字很长很长的基本资料表用来看是否完";
  // NextId has to be asked right before the creation whose id it foretells, because every creation
  // in between moves the counter.
  const int32_t other = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewTable("乙表", "名称\t字符型\t20\t居左\t\t;", 1, 1, "", "乙组"),
            Variant());
  const int32_t bill = NextId("ta_tablename");
  ASSERT_EQ(
      Creator()->CreateNewBill("甲单", "1\t1\t备注\t编辑框\t\t\t允许\t\t;", 4, 1,
                               "数量\t浮点型\t60\t居右\t2\t1\t0\t0\t\t1\t0\t允许\t改变\t否\t\t\t;",
                               "甲组", "", ""),
      Variant());
  // The group is written o'neil组 here and O'Neil组 in p_tilter; the module is still expected under
  // it, so group names are matched without regard to case.
  const int32_t named = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewTable(longName, "", 1, 0, "", "o'neil组"), Variant());
  // No group of p_tilter has this name. Such a module is not dropped but stands at the top of the
  // tree.
  const int32_t lost = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewTable("孤表", "", 1, 0, "", "无此组"), Variant());
  auto titles = Titles();
  // Each right is id, number, name, parent. The bill's two rights are sent with number 2 first, so
  // the tree must sort them by number and not by id: 新建 (5001, number 1) comes before 审核 (5000,
  // number 2). Parent 99999 does not exist, and parent 10005 is a system function.
  titles->SetPurview("5000,2,'审核',"s + S(bill) + ";5001,1,'新建'," + S(bill) +
                         ";5002,1,'孤权',99999;5003,1,'打印',10005;",
                     1);
  ASSERT_FALSE(titles.Failed());

  // What has no parent comes before the system group: first the right of the unknown parent, then
  // the module of the unknown group.
  Lines expected = {"columns 4", "孤权|5002|3|0", Row("孤表", lost, 2, 1)};
  // The level 3 rows are left out because the delivered rights were deleted above.
  for (const std::string& row : kSystemGroup)
    if (Cells(row)[2] != "3") expected.push_back(row);
  // The last row so far is 程序接口, which directly follows 月末结账, so inserting one place before the
  // end puts the right under its function.
  expected.insert(expected.end() - 1, "打印|5003|3|0");  // under 月末结账
  for (const std::string& row : Lines{
           "甲组|-2|1|0", Row("甲单", bill, 2, 4), "新建|5001|3|0", "审核|5000|3|0",
           "O'Neil组|-3|1|0", Row(longName, named, 2, 1), "乙组|-4|1|0", Row("乙表", other, 2, 1)})
    expected.push_back(row);
  EXPECT_EQ(GridLines(Titles()->NewTitle()), expected);
  EXPECT_EQ(messages_.Count(), 0u);
}

// A name of more than the 40 bytes the tree holds, stored before the creators refused such names,
// keeps 权限设置 working for every operator: the tree shows it cut, marked at its end, with its
// module still under its group. A group without a name fails the call.
TEST_F(ShowTitleRights, NamesTheTreeCannotHoldAreShownCutWithAMark) {
  // A Chinese character takes two bytes in GBK: 20 of them fill the 40 bytes and the A is the
  // 41st. For the mark, itself two bytes, the last character has to go as well, which leaves 19
  // characters and the mark, 38 + 2 = 40 bytes.
  const std::string tooLong = "一个名字很长很长的基本资料表用来看是否完A";  // 41 bytes in GBK
  const std::string shown = "一个名字很长很长的基本资料表用来看是否…";      // 38 bytes and the mark
  // The subquery picks the table definition with the lowest id. It is pasted into the updates
  // below, and moduleId is the same id as text for the expected rows.
  const std::string module = "(select min(l_id) from ta_tablename where l_type = 1)";
  const std::string moduleId = Query("select " + module).at(0);
  struct Case {
    const char* why;
    std::string change;
    Lines rows;  // rows of the tree that show the long name
  } cases[] = {
      {"a module name of 41 bytes",
       "update ta_tablename set l_name = '" + tooLong + "' where l_id = " + module,
       {shown + "|" + moduleId + "|2|1"}},
      {"a group name of 41 bytes, its modules named after it",
       "drop function p_tilter(); "
       "create function p_tilter() returns table (l_name varchar) language sql as "
       "$body$ values ('" +
           tooLong +
           "'::varchar) $body$; "
           "update ta_tablename set l_name = '计量单位', l_extern = '" +
           tooLong + "' where l_id = " + module,
       {shown + "|-2|1|0", "计量单位|" + moduleId + "|2|1"}},
      {"a module name with a character the code page lacks",
       "update ta_tablename set l_extern = '基础资料', l_name = '单位\xF0\x9F\x98\x80' where l_id "
       "= " +
           module,
       {"单位?|" + moduleId + "|2|1"}},
  };
  // The cases build on each other and must keep their order. The second puts back the module name
  // the first made too long. The third still runs with the second's p_tilter, which no longer
  // answers 基础资料, so it expects the module's row alone and no group above it.
  for (const Case& c : cases) {
    messages_.Clear();
    // Names the writers refuse, as an older account set holds them.
    accountSet_.Exec(c.change);
    auto titles = Titles();
    // The object is kept in a variable because Failed() is asked of the same object that made the
    // call.
    const Lines tree = GridLines(titles->NewTitle());
    EXPECT_FALSE(titles.Failed()) << c.why;
    EXPECT_EQ(messages_.Count(), 0u) << c.why;
    // Each row of the case, and the module's right under the row before it.
    auto at = std::search(tree.begin(), tree.end(), c.rows.begin(), c.rows.end());
    EXPECT_NE(at, tree.end()) << c.why << ": " << ::testing::PrintToString(tree);
  }
  // A group without a name, which only an older account set's own p_tilter answers.
  accountSet_.Exec(
      "drop function p_tilter(); "
      "create function p_tilter() returns table (l_name varchar) language sql as "
      "$body$ values ('基础资料'::varchar), (null) $body$");
  // The null stands after a good group, yet no partial tree is answered: the result is empty and
  // one message is shown. Title, by contrast, lists such a group with an empty name.
  auto titles = Titles();
  EXPECT_EQ(titles->NewTitle(), Variant());
  EXPECT_TRUE(titles.Failed());
  EXPECT_EQ(messages_.Count(), 1u);
}

// Every creator refuses a name (or a module name) the rights tree cannot hold, saying how long it
// may be, and stores nothing: the tree, and so 权限设置, keeps working. 40 bytes are taken.
TEST_F(ShowTitleRights, EveryCreatorRefusesANameTheTreeCannotHold) {
  const std::string fits = "一个名字很长很长的基本资料表用来看是否完";  // 40 bytes in GBK
  const std::string tooLong = fits + "A";
  const std::string field = "名称\t字符型\t20\t居左\t\t;";
  const std::string bomFields = "用量\t浮点型\t60\t居右\t1\t1\t0\t0\t\t1\t0\t允许\t改变\t否\t\t\t;";
  const std::string ledgerHead = "年\t字符型\t40\t居中\t0\t0\t0\t0\t\t0\t0\t;";
  using Create = std::function<Variant(const std::string& name, const std::string& module)>;
  // Each entry fixes all arguments but the name and the module name, so one loop can put every
  // creator through the same refusals. The second loop shows that these fixed arguments are
  // accepted once the names fit.
  const struct {
    const char* creator;
    Create create;
  } creators[] = {
      {"table", [&](auto& n, auto& m) { return Creator()->CreateNewTable(n, field, 1, 1, "", m); }},
      {"bill",
       [&](auto& n, auto& m) { return Creator()->CreateNewBill(n, "", 4, 0, "", m, "", ""); }},
      {"bill query", [&](auto& n, auto& m) { return Creator()->CreateQueryBill(n, m, 6, 15); }},
      {"customised bill",
       [&](auto& n, auto& m) {
         // The definition is expected to be stored with this template path too. The second loop
         // compares the stored row and not the messages, so a message about the path would not
         // fail it.
         return Creator()->CreateMakeBill(n, m, "/nonexistent/模板.cll", 15);
       }},
      {"order",
       [&](auto& n, auto& m) {
         return com::CreateInstance<ICreateDD>("Billcore.CreateDD")
             ->CreateDD(n, m, 11, 54, 230, 236, 0);
       }},
      {"bill of materials",
       [&](auto& n, auto& m) {
         return com::CreateInstance<ICreateBOM>("Billcore.CreateBOM")
             ->CreateBOM(n, 8, bomFields, 13, 1, m, "", "");
       }},
      {"ledger",
       [&](auto& n, auto& m) {
         return com::CreateInstance<IAccountDetail>("Billcore.AccountDetail")
             ->CreateDetail(n, ledgerHead, 10, 2, "", m, 0);
       }},
  };
  // Ids and names together, so that an added, a removed and a renamed definition would all show as
  // a difference.
  const Lines definitions = Query("select l_id, l_name from ta_tablename order by l_id");
  for (const auto& c : creators) {
    // One refusal per rule: a name of 41 bytes, a module name of 41 bytes beside a short name, and
    // a name with a character GBK lacks. The message repeats the refused text in full, not cut.
    const struct {
      std::string name, module, shown;
    } refused[] = {
        {tooLong, "基础资料", "名称最长40个字节(20个汉字): " + tooLong},
        {"短名", tooLong, "模块名称最长40个字节(20个汉字): " + tooLong},
        {"短名\xF0\x9F\x98\x80", "基础资料", "名称中有不能显示的字符: 短名\xF0\x9F\x98\x80"},
    };
    for (const auto& [name, module, shown] : refused) {
      messages_.Clear();
      c.create(name, module);
      EXPECT_EQ(Query("select l_id, l_name from ta_tablename order by l_id"), definitions)
          << c.creator << ": " << name;
      // Must stop the test when it fails, since the next line reads the first message.
      ASSERT_EQ(messages_.Count(), 1u) << c.creator << ": " << name;
      EXPECT_EQ(messages_.Messages()[0].text, shown) << c.creator;
    }
    // Asked after each creator's refusals, so a creator that broke the tree is named in the
    // output.
    EXPECT_TRUE(Titles()->NewTitle().isString()) << c.creator;
  }
  // Now the limit itself: 40 bytes are taken both as the name and as the module name. All creators
  // use the same name, so equal names do not stand in each other's way.
  messages_.Clear();
  for (const auto& c : creators) {
    // Asked anew for every creator, because one creation may add more than one definition, as a
    // bill does with its detail.
    const int32_t id = NextId("ta_tablename");
    c.create(fits, fits);
    EXPECT_EQ(Query("select l_name, l_extern from ta_tablename where l_id = $1", {id}),
              Lines{fits + "|" + fits})
        << c.creator << ": " << ::testing::PrintToString(messages_.Messages().size());
  }
  const Lines tree = GridLines(Titles()->NewTitle());
  // One row per creator, seven in all: details stored along with a definition add no row of this
  // name. The "|" closes the name, so a longer name that merely begins the same is not counted.
  EXPECT_EQ(std::count_if(tree.begin(), tree.end(),
                          [&](const std::string& row) { return row.rfind(fits + "|", 0) == 0; }),
            std::size(creators));
}

TEST_F(ShowTitleRights, WithoutFineRights) {
  accountSet_.Exec("delete from TA_SmallPurview");
  // With no right stored the answer is 4999, so a caller that numbers from the greatest id plus
  // one starts at 5000, the first delivered id.
  EXPECT_EQ(Titles()->GetMaxPurview(), Variant::Int(4999));
  // 0 means that there is no such right.
  EXPECT_EQ(Titles()->SingleSmallPurview(10001, "权限细分"), Variant::Int(0));
  EXPECT_EQ(GridLines(Titles()->SmallPurview(10001)), Lines{"columns 2"});
  const Lines tree = GridLines(Titles()->NewTitle());
  // Groups and functions stay when the rights are gone; only the level 3 rows disappear.
  Lines functions = {"columns 4"};
  for (const std::string& row : kSystemGroup)
    if (Cells(row)[2] != "3") functions.push_back(row);
  ASSERT_GT(tree.size(), functions.size());
  EXPECT_EQ(Lines(tree.begin(), tree.begin() + functions.size()), functions);
  // Starts at 1 because the column line has no third cell.
  for (size_t i = 1; i < tree.size(); ++i) EXPECT_NE(Cells(tree[i])[2], "3") << tree[i];
}

TEST_F(ShowTitleRights, GetMaxPurviewIsTheGreatestId) {
  // The row without an id must neither become the greatest nor turn the answer into null.
  accountSet_.Exec("insert into TA_SmallPurview values (7000, 1, '甲', 900), (null, 2, '乙', 900)");
  EXPECT_EQ(Titles()->GetMaxPurview(), Variant::Int(7000));
}

TEST_F(ShowTitleRights, SingleSmallPurviewFindsTheRightOfItsParent) {
  // 重复 is stored twice under parent 900. The row inserted second, 6000, is lower in both id and
  // number, and it is the one expected.
  accountSet_.Exec(
      "insert into TA_SmallPurview values (6001, 2, '重复', 900), (6000, 1, '重复', 900),"
      " (6002, 3, 'Print', 900)");
  // A name counts only within its parent: 删除 is 5010 under 10003 and 5002 under 10004. Trailing
  // blanks and case are ignored, so PRINT finds Print. An apostrophe or an empty name simply finds
  // nothing and shows no message.
  struct Case {
    int32_t parent;
    const char* name;
    int32_t id;
  } cases[] = {
      {10001, "权限细分", 5008}, {10001, "权限细分  ", 5008},
      {10003, "删除", 5010},     {10004, "删除", 5002},
      {10003, "权限细分", 0},    {99999, "删除", 0},
      {900, "PRINT", 6002},      {900, "重复", 6000},
      {10001, "O'Neil", 0},      {10001, "", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Titles()->SingleSmallPurview(c.parent, c.name), Variant::Int(c.id))
        << c.parent << " " << c.name;
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(ShowTitleRights, SmallPurviewListsTheRightsOfOneParentInTheirOrder) {
  EXPECT_EQ(GridLines(Titles()->SmallPurview(10001)),
            (Lines{"columns 2", "5004|操作员设置", "5005|修改权限", "5006|控制台设置",
                   "5007|报警设置", "5008|权限细分"}));
  // Number and id run against each other here, so 6001 with number 1 has to come before 6000 with
  // number 2.
  accountSet_.Exec("insert into TA_SmallPurview values (6000, 2, '乙', 900), (6001, 1, '甲', 900)");
  EXPECT_EQ(GridLines(Titles()->SmallPurview(900)), (Lines{"columns 2", "6001|甲", "6000|乙"}));
  // An unknown parent is no failure: the grid has its column line and no rows.
  EXPECT_EQ(GridLines(Titles()->SmallPurview(99999)), Lines{"columns 2"});
}

TEST_F(ShowTitleRights, SetPurviewStoresTheValueLists) {
  const std::string two = "5100,1,'新增',900;5101,2,'修改',900;";
  const std::string kept = "5000|1|新建帐套|10000";
  struct Case {
    const char* why;
    std::string text;
    int32_t flag;
    Lines stored;
  } cases[] = {
      {"replacing all", two, 1, {"5100|1|新增|900", "5101|2|修改|900"}},
      {"adding", two, 0, {kept, "5100|1|新增|900", "5101|2|修改|900"}},
      {"blanks, a doubled apostrophe, a signed number",
       " 5100 , +1 , 'O''K' , -3 ;\n",
       0,
       {kept, "5100|1|O'K|-3"}},
  };
  // Each case starts from the single right 5000. Flag 1 deletes it before storing the list, flag 0
  // keeps it beside the new ones. In the last case blanks and the final line break are dropped, +1
  // is stored as 1 and 'O''K' as O'K.
  for (const Case& c : cases) {
    accountSet_.Exec("delete from TA_SmallPurview");
    accountSet_.Exec("insert into TA_SmallPurview values (5000, 1, '新建帐套', 10000)");
    auto titles = Titles();
    EXPECT_EQ(titles->SetPurview(c.text, c.flag), Variant()) << c.why;
    EXPECT_FALSE(titles.Failed()) << c.why;
    EXPECT_EQ(FineRights(), c.stored) << c.why;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(ShowTitleRights, SetPurviewStoresTheIdsAsSent) {
  // Two workstations both asked for the greatest id and numbered their rights from it.
  const int32_t max = Titles()->GetMaxPurview().asInt();
  // Builds a list numbered from 1: rows(6000, 2, 900) gives "6000,1,'权1',900;6001,2,'权2',900;".
  auto rows = [](int32_t first, int32_t count, int32_t parent) {
    std::string text;
    for (int32_t i = 0; i < count; ++i)
      text += S(first + i) + "," + S(i + 1) + ",'权" + S(i + 1) + "'," + S(parent) + ";";
    return text;
  };
  auto titles = Titles();
  titles->SetPurview(rows(max + 1, 3, 900), 0);
  ASSERT_FALSE(titles.Failed());
  // Both lists start at max + 1, so the first two ids are stored twice, under parents 900 and 901.
  // SetPurview neither refuses nor renumbers them, and an id alone does not identify a right.
  titles->SetPurview(rows(max + 1, 2, 901), 0);
  EXPECT_FALSE(titles.Failed());
  EXPECT_EQ(
      Query("select l_SmallPurivewID, l_Number, l_Name, l_PurivewID from TA_SmallPurview "
            "where l_SmallPurivewID > $1 order by l_SmallPurivewID, l_PurivewID",
            {max}),
      (Lines{Row(max + 1, 1, "权1", 900), Row(max + 1, 1, "权1", 901), Row(max + 2, 2, "权2", 900),
             Row(max + 2, 2, "权2", 901), Row(max + 3, 3, "权3", 900)}));

  // One id twice in one text.
  titles->SetPurview("5000,1,'甲',900;5000,2,'乙',900;", 1);
  EXPECT_FALSE(titles.Failed());
  EXPECT_EQ(FineRights(), (Lines{"5000|1|甲|900", "5000|2|乙|900"}));
}

TEST_F(ShowTitleRights, SetPurviewStoresAllOrNothing) {
  // The server refuses rights of parent 666 only when the transaction commits.
  accountSet_.Exec(
      "create function refuse_666() returns trigger language plpgsql as $body$ begin"
      " if new.l_PurivewID = 666 then raise exception '不能保存 666'; end if; return new; end"
      " $body$");
  // Being deferred, the trigger lets the insert itself succeed and raises its error at the commit.
  // This reaches the failure that comes after every statement has gone through.
  accountSet_.Exec(
      "create constraint trigger refuse_666 after insert on TA_SmallPurview"
      " deferrable initially deferred for each row execute function refuse_666()");
  const Lines before = FineRights();
  const Lines definitions = Query("select count(*) from ta_tablename");
  // A valid right put before most of the faulty ones: if rights were stored one by one as they are
  // read, this one would be left behind.
  const std::string good = "5100,1,'新增',900;";
  // Refused are an unquoted name, text after a number, an empty right between two semicolons, an
  // open quote, a semicolon inside a name, a fifth value, an id beyond 32 bits (99999999999 is
  // greater than 2147483647), a name of 11 characters, and the parent the trigger rejects.
  const std::string refused[] = {
      good + "5101,2,修改,900;",
      good + "5101,2,'修改',900 or 1=1;",
      good + "5101,2,'a'); delete from ta_tablename; --',900;",
      good + ";",
      good + "5101,2,'修改,900;",
      good + "5101,2,'修;改',900;",
      good + "5101,2,'修改',900,1;",
      good + "99999999999,2,'修改',900;",
      good + "5101,2,'一二三四五六七八九十一',900;",
      good + "5101,2,'修改',666;",
      "' OR '1'='1",
      good + "' OR '1'='1",
      good + "5101,2,'修改'",
      // A list whose ";" was lost on the way: not one right is stored, and none deleted.
      "5100,1,'新增',900",
      good + "5101,2,'修改',900",
      // No right at all: replacing by it would delete every right of the set, adding it would
      // store nothing and still answer success.
      "",
      "   ",
      " \n\t",
  };
  for (const std::string& text : refused) {
    // Flag 1 also has to bring back the rights it would have deleted, flag 0 only to add none.
    for (const int32_t flag : {1, 0}) {
      messages_.Clear();
      auto titles = Titles();
      // The answer is empty after a success as well, so only Failed() and the message tell a
      // refusal.
      EXPECT_EQ(titles->SetPurview(text, flag), Variant()) << text;
      EXPECT_TRUE(titles.Failed()) << text << " flag " << flag;
      auto shown = messages_.Messages();
      ASSERT_EQ(shown.size(), 1u) << text;
      EXPECT_EQ(shown[0].caption, "提示");
      EXPECT_EQ(FineRights(), before) << text;
    }
  }
  // One of the texts carries a delete on ta_tablename inside a name; the unchanged count shows
  // that it was not run.
  EXPECT_EQ(Query("select count(*) from ta_tablename"), definitions);
}

}  // namespace
}  // namespace koval::test
