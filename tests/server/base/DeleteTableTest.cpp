#include <filesystem>
#include <fstream>
#include <functional>

#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionWriter.h"
#include "server/billcore/IAlterData.h"
#include "server/billcore/IAlterMainControl.h"
#include "tests/server/base/DeleteTableFixture.h"
#include "tests/support/Command.h"
#include "tests/support/LoginEnded.h"

namespace koval::test {
namespace {

class DeleteTableTest : public DeleteTableFixture {
 protected:
  // Writes a definition through the writer the creators use, for kinds no creator of this
  // library makes (orders, bills of material).
  int32_t Write(const std::function<int32_t(server::DefinitionWriter&)>& write) {
    db::Connection c;
    accountSet_.Open(c);
    c.BeginTrans();
    server::DefinitionWriter writer(c);
    const int32_t id = write(writer);
    writer.Materialise(id);
    c.CommitTrans();
    return id;
  }

  // The rows and objects of a tree query or detail ledger as their creators leave them: the
  // definition, a column row, a head row, a layout row, routines and work tables. By hand: the
  // overloads, procedures beside functions and routines made in part that the deleter must find
  // are what older sets' creators left, which ours do not make.
  void WriteQuery(int32_t id, int32_t kind, const std::string& name, const Lines& routines,
                  const Lines& workTables) {
    accountSet_.Exec(
        "insert into ta_tablename (l_id, l_name, l_type, l_tablename, l_extern)"
        " values ($1, $2, $3, $4, '查询报表')",
        {id, name, kind, "ta_" + S(id)});
    accountSet_.Exec(
        "insert into ta_tablestruct (l_id, l_tablename, L_tablenameID, L_FliedName)"
        " values ($1, $2, $3, '月份')",
        {NextId("ta_tablestruct"), "ta_" + S(id), id});
    accountSet_.Exec(
        "insert into ta_billstruct (l_id, L_tablenameID, l_Name) values ($1, $2, '仓库')",
        {NextId("ta_billstruct"), id});
    accountSet_.Exec("insert into ta_treequery (l_id, l_Name) values ($1, $2)", {id, name});
    for (const std::string& routine : routines) accountSet_.Exec(routine);
    for (const std::string& table : workTables)
      accountSet_.Exec("create table " + table + " (l_id int)");
  }

  int32_t NewRow(int32_t table) {
    auto alter = com::CreateInstance<IAlterData>("Billcore.AlterData");
    return alter->NewRow(table, 1).asInt();
  }
};

std::string Function(const std::string& name, const std::string& arguments) {
  return "create function " + name + "(" + arguments +
         ") returns integer language sql as 'select 1'";
}
std::string Procedure(const std::string& name, const std::string& arguments) {
  return "create procedure " + name + "(" + arguments + ") language plpgsql as $$ begin end $$";
}

constexpr const char* kTreeFields = "类别\t字符型\t20\t居左\t\t;";
constexpr const char* kTreeDetail = "物料名称\t字符型\t30\t居中\t1\t1\t1\t0\t\t;";
constexpr const char* kHead = "1\t1\t仓库\t组合框\t72\t3013\t不允许为空\t\t;";
// A product lookup, and a quantity marked 不改变 (with its companion column).
constexpr const char* kBody =
    "产品\t整数型\t80\t居右\t1\t0\t9\t20\t\t0\t1\t不允许为空\t改变\t否\t\t\t;"
    "数量\t浮点型\t60\t居右\t2\t1\t0\t0\t\t1\t0\t允许\t不改变\t是\t允许\t\t\t;";

// What one definition generated, beyond its rows.
struct Made {
  Lines objects;
};

TEST_F(DeleteTableTest, DeletesEveryKindWithItsRowsAndObjectsAndNothingElse) {
  const std::filesystem::path model = workstation_.install().folder() / "模板.cll";
  std::ofstream(model, std::ios::binary) << std::string("CELL\0\xff", 6);
  std::string longName;
  // As long as a definition's name may be (40 bytes in GBK), longer than an identifier holds.
  for (int i = 0; i < 20; ++i) longName += "长";

  struct Case {
    const char* why;
    int32_t kind;
    std::string passedName;
    // Objects of other definitions that must outlive the deletion.
    std::function<void(int32_t id)> neighbours;
    std::function<Made(int32_t id)> create;
  } cases[] = {
      {"a basic table with a registered row", 1, "客户等级", nullptr,
       [&](int32_t id) {
         EXPECT_EQ(Creator()->CreateNewTable("客户等级", "等级名称\t字符型\t20\t居左\t\t;", 1, 1,
                                             "", "基础资料"),
                   Variant());
         EXPECT_EQ(NewRow(id), 10000);
         return Made{{"relation r ta_" + S(id), "relation v ta_" + S(id) + "客户等级"}};
       }},
      {"a basic table whose view name was cut to the identifier limit", 1, longName, nullptr,
       [&](int32_t id) {
         EXPECT_EQ(Creator()->CreateNewTable(longName, kTreeFields, 1, 1, "", "基础资料"),
                   Variant());
         return Made{
             {"relation r ta_" + S(id), "relation v " + server::DefinitionViewName(id, longName)}};
       }},
      {"a simple tree", 7, "工段", nullptr,
       [&](int32_t id) {
         EXPECT_EQ(Creator()->CreateNewTable("工段", kTreeFields, 7, 1, "", "基础资料"), Variant());
         return Made{{"relation r ta_" + S(id), "relation v ta_" + S(id) + "工段"}};
       }},
      {"a tree with its detail table", 2, "物料", nullptr,
       [&](int32_t id) {
         EXPECT_EQ(Creator()->CreateNewTable("物料", kTreeFields, 2, 1, kTreeDetail, "产品资料"),
                   Variant());
         return Made{{"relation r ta_" + S(id), "relation v ta_" + S(id) + "物料",
                      "relation r ta_" + S(id + 1), "relation v ta_" + S(id + 1) + "物料明细"}};
       }},
      {"a tree deleted under another name than the one its views were made with", 2, "旧名称",
       nullptr,
       [&](int32_t id) {
         EXPECT_EQ(Creator()->CreateNewTable("新名称", kTreeFields, 2, 1, kTreeDetail, "产品资料"),
                   Variant());
         return Made{
             {"relation v ta_" + S(id) + "新名称", "relation v ta_" + S(id + 1) + "新名称明细"}};
       }},
      {"a bill with its body and a companion column", 4, "领料单", nullptr,
       [&](int32_t id) {
         EXPECT_EQ(Creator()->CreateNewBill("领料单", kHead, 4, 2, kBody, "库存管理", "", ""),
                   Variant());
         return Made{{"relation r ta_" + S(id), "relation v ta_" + S(id) + "领料单",
                      "relation r ta_" + S(id + 1), "relation v ta_" + S(id + 1) + "领料单明细",
                      "column ta_" + S(id + 1) + ".al_" + S(NextId("ta_tablestruct") - 1)}};
       }},
      {"a bill query", 6, "入库查询", nullptr,
       [&](int32_t) {
         EXPECT_EQ(Creator()->CreateQueryBill("入库查询", "查询报表", 6, 15), Variant());
         return Made{};
       }},
      {"an order with its detail table", 11, "补货订单", nullptr,
       [&](int32_t id) {
         Write([](server::DefinitionWriter& w) {
           return w.WriteOrder({.name = "补货订单", .module = "销售管理", .sourceBill = 54});
         });
         return Made{{"relation r ta_" + S(id), "relation r ta_" + S(id + 1)}};
       }},
      {"a bill of materials", 13, "配方", nullptr,
       [&](int32_t id) {
         Write([](server::DefinitionWriter& w) {
           BillDetailRow part;
           part.name = "子件";
           part.dataType = "int";
           part.unchanged = 1;
           return w.WriteBom({.name = "配方", .module = "生产管理", .treeId = 8, .fields = {part}});
         });
         return Made{{"relation r ta_" + S(id), "relation v ta_" + S(id) + "配方"}};
       }},
      {"a customised bill with its model document", 15, "定制单", nullptr,
       [&](int32_t) {
         EXPECT_EQ(Creator()->CreateMakeBill("定制单", "查询报表", model.string(), 15), Variant());
         return Made{};
       }},
      {"a tree query, its routines (one overloaded, functions and procedures) and work table", 8,
       "库存查询",
       [&](int32_t id) {
         // A ledger's routine under the same id, and routines of other ids that share a prefix.
         accountSet_.Exec(Function("p_" + S(id) + "_total", "integer"));
         accountSet_.Exec(Function("p_" + S(id) + "0", "integer"));
         accountSet_.Exec("create table ta_table_" + S(id) + "0 (l_id int)");
       },
       [&](int32_t id) {
         const std::string p = "p_" + S(id);
         WriteQuery(id, 8, "库存查询",
                    {Function(p, "timestamp, timestamp, integer"), Function(p, "text"),
                     Procedure(p + "_detail", "timestamp, timestamp, integer, integer"),
                     Function(p + "_noQQ", "integer"), Function(p + "_noQQ_detail", "integer"),
                     Function(p + "_TB", "integer")},
                    {"Ta_table_" + S(id)});
         return Made{{"routine " + p + "(text)", "routine " + p + "_tb(integer)",
                      "relation r ta_table_" + S(id)}};
       }},
      {"a tree query of which only some routines were made", 9, "销售排行", nullptr,
       [&](int32_t id) {
         WriteQuery(id, 9, "销售排行", {Function("p_" + S(id), "integer")}, {});
         return Made{{"routine p_" + S(id) + "(integer)"}};
       }},
      {"a detail ledger with its routines and work tables", 10, "现金明细账",
       [&](int32_t id) { accountSet_.Exec(Function("p_" + S(id) + "_noQQ", "integer")); },
       [&](int32_t id) {
         const std::string p = "p_" + S(id);
         WriteQuery(
             id, 10, "现金明细账",
             {Procedure(p, "varchar, varchar, integer, integer"),
              Procedure(p + "_total", "varchar, varchar"),
              Procedure(p + "_detail", "varchar, varchar")},
             {"TA_" + S(id) + "Account", "TA_" + S(id) + "Account1", "TA_" + S(id) + "Account2"});
         return Made{{"routine " + p + "_total(character varying,character varying)",
                      "relation r ta_" + S(id) + "account2"}};
       }},
  };
  for (const Case& c : cases) {
    const int32_t id = NextId("ta_tablename");
    if (c.neighbours) c.neighbours(id);
    const Lines before = Snapshot();
    const Made made = c.create(id);
    const Lines created = Changes(before, Snapshot());
    EXPECT_FALSE(created.empty()) << c.why;
    for (const std::string& object : made.objects)
      EXPECT_NE(std::find(created.begin(), created.end(), "+ " + object), created.end())
          << c.why << ": " << object;
    EXPECT_EQ(Deleter()->DelTable(id, c.kind, c.passedName), Variant()) << c.why;
    EXPECT_EQ(Changes(before, Snapshot()), Lines{}) << c.why;
    // The freed id would be given again; the next case's neighbours are its own. (No writer
    // holds an id back.)
    accountSet_.Exec("insert into ta_tablename (l_id, l_name, l_type) values ($1, '占位', 0)",
                     {id});
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(DeleteTableTest, AHeadWithoutDetailTableLeavesTheNextDefinitionAlone) {
  struct Case {
    const char* why;
    int32_t kind;
    std::function<void()> create;
  } cases[] = {
      {"a tree created without detail fields", 2,
       [&] {
         EXPECT_EQ(Creator()->CreateNewTable("树", kTreeFields, 2, 1, "", "基础资料"), Variant());
       }},
      {"a bill created without a body", 4,
       [&] {
         EXPECT_EQ(Creator()->CreateNewBill("单头", kHead, 4, 0, "", "库存管理", "", ""),
                   Variant());
       }},
  };
  for (const Case& c : cases) {
    const int32_t id = NextId("ta_tablename");
    const Lines before = Snapshot();
    c.create();
    const Lines withHead = Snapshot();
    ASSERT_EQ(Creator()->CreateNewTable("邻表", kTreeFields, 1, 1, "", "基础资料"), Variant());
    const Lines next = Changes(withHead, Snapshot());
    EXPECT_NE(std::find(next.begin(), next.end(), "+ relation v ta_" + S(id + 1) + "邻表"),
              next.end())
        << c.why;
    EXPECT_EQ(Deleter()->DelTable(id, c.kind, c.why), Variant()) << c.why;
    // What remains is the next definition, whole.
    EXPECT_EQ(Changes(before, Snapshot()), next) << c.why;
    EXPECT_EQ(Deleter()->DelTable(id + 1, 1, "邻表"), Variant()) << c.why;
    EXPECT_EQ(Changes(before, Snapshot()), Lines{}) << c.why;
  }
}

TEST_F(DeleteTableTest, KindsWithoutObjectsOfTheirOwnChangeNothing) {
  ASSERT_EQ(Creator()->CreateNewBill("领料单", kHead, 4, 2, kBody, "库存管理", "", ""), Variant());
  const int32_t bill = NextId("ta_tablename") - 2;
  const Lines before = Snapshot();
  struct Case {
    int32_t id;
    int32_t kind;
  } cases[] = {{bill + 1, 5}, {9, 3}, {53, 12}, {bill, 99}, {bill, 0}, {bill, -4}};
  for (const Case& c : cases) {
    EXPECT_EQ(Deleter()->DelTable(c.id, c.kind, "领料单"), Variant()) << c.kind;
    EXPECT_EQ(Changes(before, Snapshot()), Lines{}) << c.kind;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(DeleteTableTest, ADeletionThatCannotCompleteLeavesEverythingAndAnswersFailure) {
  const int32_t id = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewTable("物料", kTreeFields, 2, 1, kTreeDetail, "产品资料"),
            Variant());
  // A view of another module over the detail table: PostgreSQL keeps the table while it stands.
  accountSet_.Exec("create view 外部视图 as select * from ta_" + S(id + 1));
  const Lines before = Snapshot();
  auto deleter = Deleter();
  // The answer is never written; the call's status tells the failure.
  EXPECT_EQ(deleter->DelTable(id, 2, "物料"), Variant());
  EXPECT_TRUE(deleter.Failed());
  EXPECT_EQ(Changes(before, Snapshot()), Lines{});
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].caption, "提示");
}

// A definition that others use stays: each of them would fail once it was gone (a bill taking in
// orders, a query summing a bill's rows, a field looking values up). The refusal names every
// user; with its users gone, it goes.
TEST_F(DeleteTableTest, ADefinitionOthersUseStaysAndTheRefusalNamesEveryUser) {
  const int32_t table = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewTable("客户等级", "等级名称\t字符型\t20\t居左\t\t;", 1, 1, "",
                                      "基础资料"),
            Variant());
  const int32_t bill = NextId("ta_tablename");
  const std::string lookup =
      "等级\t整数型\t80\t居右\t1\t0\t" + S(table) + "\t" +
      Query("select l_id from ta_tablestruct where L_tablenameID = $1", {table}).at(0) +
      "\t\t0\t1\t允许\t改变\t否\t\t\t;";
  ASSERT_EQ(Creator()->CreateNewBill("定级单", kHead, 4, 1, lookup, "库存管理", "", ""), Variant());
  struct Case {
    int32_t id;
    int32_t kind;
    const char* name;
    std::string refusal;
  } cases[] = {
      {22, 4, "订货单", "表'订货单'被'销售出库单'使用,不能删除!"},
      {14, 4, "采购入库单", "表'采购入库单'被'库存成本表'使用,不能删除!"},
      {20, 4, "采购到货单", "表'采购到货单'被'库存成本表'使用,不能删除!"},
      {table, 1, "客户等级", "表'客户等级'被'定级单'使用,不能删除!"},
      // The system's own code reads these by their numbers.
      {82, 8, "库存成本表", "表'库存成本表'被'系统的库存明细和库存成本转凭证'使用,不能删除!"},
      // The tree-query window prints an item's components from it.
      {173, 13, "物料组成", "表'物料组成'被'系统的物料组成打印'使用,不能删除!"},
      // The scales' answers read its prefixes.
      {10, 7, "成品编码前缀", "表'成品编码前缀'被'系统的电子秤数据'使用,不能删除!"},
  };
  for (const Case& c : cases) {
    const Lines before = Snapshot();
    messages_.Clear();
    auto deleter = Deleter();
    EXPECT_EQ(deleter->DelTable(c.id, c.kind, c.name), Variant()) << c.name;
    EXPECT_TRUE(deleter.Failed()) << c.name;
    EXPECT_EQ(Changes(before, Snapshot()), Lines{}) << c.name;
    ASSERT_EQ(messages_.Count(), 1u) << c.name;
    EXPECT_EQ(messages_.Messages()[0].text, c.refusal);
    // What the question before the deletion would read is refused alike, so nothing is asked.
    messages_.Clear();
    auto asker = Deleter();
    EXPECT_EQ(asker->HeldData(c.id, c.kind), Variant()) << c.name;
    EXPECT_TRUE(asker.Failed()) << c.name;
    ASSERT_EQ(messages_.Count(), 1u) << c.name;
    EXPECT_EQ(messages_.Messages()[0].text, c.refusal);
  }
  // Nor does another definition take its place: the system reads the number.
  const Lines before = Snapshot();
  auto replacer = Deleter();
  EXPECT_EQ(replacer->ReplaceTable(82, 8, "库存成本表", bill), Variant());
  EXPECT_TRUE(replacer.Failed());
  EXPECT_EQ(Changes(before, Snapshot()), Lines{});
  messages_.Clear();
  EXPECT_EQ(Deleter()->DelTable(bill, 4, "定级单"), Variant());
  auto deleter = Deleter();
  EXPECT_EQ(deleter->DelTable(table, 1, "客户等级"), Variant());
  EXPECT_FALSE(deleter.Failed());
  EXPECT_EQ(Query("select count(*) from ta_tablename where l_id in ($1, $2)", {table, bill}),
            Lines{"0"});
  EXPECT_EQ(messages_.Count(), 0u);
}

// A modification replaces a bill type: the operators who had it keep it under its new id.
class ReplaceTableTest : public DeleteTableTest {
 protected:
  void SetUp() override {
    old_ = NextId("ta_tablename");
    ASSERT_EQ(Creator()->CreateNewBill("老单", kHead, 4, 2, kBody, "库存管理", "", ""), Variant());
    successor_ = NextId("ta_tablename");
    ASSERT_EQ(Creator()->CreateNewBill("新单", kHead, 4, 2, kBody, "库存管理", "", ""), Variant());
    auto console = com::CreateInstance<IAlterMainControl>("Billcore.AlterMainControl");
    ASSERT_EQ(console->AlterPic(Variant::IntList({490}), Variant::IntList({old_})),
              Variant::Int(0));
    // An alarm mark no designer gives a bill type: older account sets carry them.
    accountSet_.Exec("update ta_tablename set l_warn = 1 where l_id = $1", {old_});
    // Ids that hold the old one's digits are other rights.
    const std::string near = S(old_ * 10) + "," + S(old_ % 100);
    accountSet_.Exec(
        "insert into TA_EnterEmployee (l_Number, l_Name, l_Purview, l_EmployeeWorn) values"
        " (1, '王五', $1, $2), (2, '赵六', $3, ';82;'), (3, '孙七', NULL, NULL)",
        {"," + S(old_) + ",13," + near + ",5901,", ";82;" + S(old_) + ";" + S(old_ * 10) + ";",
         ",13," + near + ","});
    accountSet_.Exec(
        "insert into TA_Employee (l_EmployeeID, l_Name, l_Purview) values"
        " (7, '周八', $1)",
        {S(old_) + ",10000,"});
    accountSet_.Exec(
        "insert into TA_SmallPurview (l_SmallPurivewID, l_Number, l_Name, l_PurivewID) values"
        " (5901, 1, '保存', $1), (5902, 1, '保存', 14)",
        {old_});
  }
  // What the operators' rows and the fine rights hold.
  Lines Holders() {
    Lines lines = Query(
        "select l_Name || ' ' || coalesce(l_Purview, '-') || ' ' || coalesce(l_EmployeeWorn, '-')"
        " from TA_EnterEmployee order by l_Number");
    for (const Lines& more :
         {Query("select l_Name || ' ' || l_Purview from TA_Employee"),
          Query("select l_SmallPurivewID || ' ' || l_PurivewID from TA_SmallPurview"
                " where l_SmallPurivewID in (5901, 5902) order by 1")})
      lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  }
  Lines Definition(int32_t id) {
    return Query(
        "select l_name || '|' || coalesce(l_picture, 0) || '|' || coalesce(l_warn, 0) || '|' ||"
        " (l_number = $2) from ta_tablename where l_id = $1",
        {id, oldNumber_});
  }

  int32_t old_ = 0;
  int32_t successor_ = 0;
  int32_t oldNumber_ = 0;
};

TEST_F(ReplaceTableTest, TheOldDefinitionGoesAndWhatNamedItNamesItsSuccessor) {
  oldNumber_ = std::stoi(Query("select l_number from ta_tablename where l_id = $1", {old_}).at(0));
  accountSet_.Exec("insert into ta_" + S(old_) + " (l_billid, l_date) values (1, now())");
  const std::string near = S(old_ * 10) + "," + S(old_ % 100);
  auto deleter = Deleter();
  EXPECT_EQ(deleter->ReplaceTable(old_, 4, "老单", successor_), Variant());
  EXPECT_FALSE(deleter.Failed());
  EXPECT_EQ(Holders(),
            (Lines{"王五 ," + S(successor_) + ",13," + near + ",5901, ;82;" + S(successor_) + ";" +
                       S(old_ * 10) + ";",
                   "赵六 ,13," + near + ", ;82;", "孙七 - -", "周八 " + S(successor_) + ",10000,",
                   "5901 " + S(successor_), "5902 14"}));
  // Its picture on the console, its place in the menus and its alarm mark went over too.
  EXPECT_EQ(Definition(successor_), Lines{"新单|490|1|true"});
  // The old bill type is gone with its detail, its tables and its bills.
  EXPECT_EQ(Definition(old_), Lines{});
  EXPECT_EQ(Query("select count(*) from ta_tablename where l_id = $1", {old_ + 1}), Lines{"0"});
  EXPECT_TRUE(ColumnsOf("ta_" + S(old_)).empty());
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(ReplaceTableTest, WithoutItsSuccessorNothingIsChangedAndTheCallFails) {
  const Lines before = Snapshot();
  const Lines holders = Holders();
  for (int32_t successor : {old_, successor_ + 2, 0}) {
    messages_.Clear();
    auto deleter = Deleter();
    EXPECT_EQ(deleter->ReplaceTable(old_, 4, "老单", successor), Variant()) << successor;
    EXPECT_TRUE(deleter.Failed()) << successor;
    EXPECT_EQ(messages_.Count(), 1u) << successor;
    EXPECT_EQ(Changes(before, Snapshot()), Lines{}) << successor;
    EXPECT_EQ(Holders(), holders) << successor;
  }
}

TEST_F(DeleteTableTest, CalledThroughMtcall) {
  const int32_t id = NextId("ta_tablename");
  const Lines before = Snapshot();
  ASSERT_EQ(Creator()->CreateNewTable("客户", kTreeFields, 1, 1, "", "基础资料"), Variant());
  int status = -1;
  EXPECT_EQ(
      RunCommand(std::string(KOVAL_MTCALL) + " Billcore.DeleteTable DelTable " + S(id) + " 1 客户",
                 status),
      "empty\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Changes(before, Snapshot()), Lines{});
}

// A caller on a workstation without a login is told the login ended, once, and changes nothing.
TEST(DeleteTableWithoutLogin, AnswersFailureAndDeletesNothing) {
  AccountSet accountSet;
  Workstation workstation(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  ui::MessageRecorder messages;
  auto deleter = com::CreateInstance<IDeleteTable>("Billcore.DeleteTable");
  ASSERT_TRUE(deleter);
  EXPECT_EQ(deleter->DelTable(1, 1, "计量单位"), Variant());
  EXPECT_TRUE(deleter.Failed());
  EXPECT_EQ(deleter->FillGirdData(), Variant());
  EXPECT_TRUE(deleter.Failed());
  EXPECT_EQ(deleter->DelBillData(), Variant());
  EXPECT_TRUE(deleter.Failed());
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
  db::Connection c;
  accountSet.Open(c);
  EXPECT_EQ(Rows(c, "select l_name from ta_tablename where l_id = 1"), Lines{"计量单位"});
  EXPECT_FALSE(Columns(c, "ta_1").empty());
}

// The sort key of the list: basic tables, simple trees, trees, then the others by kind.
int32_t SortKey(int32_t kind) {
  return kind == 2 ? 3 : kind == 7 ? 2 : kind;
}

TEST_F(DeleteTableTest, FillGirdDataListsDefinitionsButDetailTablesInSortOrder) {
  ASSERT_EQ(Creator()->CreateNewTable("物料", kTreeFields, 2, 1, kTreeDetail, ""), Variant());
  struct Definition {
    int32_t id, kind;
    std::string line;
  };
  std::vector<Definition> listed;
  for (const std::string& row :
       Query("select l_id, l_type, l_id || '|' || l_name || '|' || coalesce(l_extern, '') || '|'"
             " || l_type from ta_tablename where l_type not in (3, 5, 12)")) {
    const size_t a = row.find('|'), b = row.find('|', a + 1);
    listed.push_back(
        {std::stoi(row.substr(0, a)), std::stoi(row.substr(a + 1, b - a - 1)), row.substr(b + 1)});
  }
  std::sort(listed.begin(), listed.end(), [](const Definition& x, const Definition& y) {
    return std::pair(SortKey(x.kind), x.id) < std::pair(SortKey(y.kind), y.id);
  });
  Lines expected{"columns 4"};
  for (const Definition& d : listed) expected.push_back(d.line);
  ASSERT_GT(expected.size(), 20u);

  // The list looked at changes no definition: no row is written, no version moves.
  const std::string definitions =
      "select t::text from ta_tablename as t union all "
      "select l_tableid || ':' || l_version from ta_DefinitionVersion order by 1";
  const Lines before = Query(definitions);
  EXPECT_EQ(GridLines(Deleter()->FillGirdData()), expected);
  EXPECT_EQ(Query(definitions), before);
}

TEST_F(DeleteTableTest, FillGirdDataOfAnAccountSetWithoutDefinitions) {
  // An emptied set, which no designer makes: the deleter keeps what the system's own code reads.
  accountSet_.Exec("delete from ta_tablename");
  EXPECT_EQ(GridLines(Deleter()->FillGirdData()), Lines{"columns 4"});
}

}  // namespace
}  // namespace koval::test
