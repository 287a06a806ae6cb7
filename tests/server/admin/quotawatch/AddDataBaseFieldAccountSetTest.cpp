#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>

#include "platform/com/CreateObject.h"
#include "platform/db/StatementWatch.h"
#include "platform/ui/MessageHook.h"
#include "server/admin/quotawatch/IAddDataBaseField.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionWriter.h"
#include "server/billcore/ICreateTable.h"
#include "server/billcore/IDeleteTable.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"
#include "server/billset/BillSetProfile.h"
#include "server/billset/DeliveredQueries.h"
#include "server/billset/SetProcedures.h"
#include "server/billset/StockProcedures.h"
#include "server/trees/ITreeQuery.h"
#include "tests/delivered/account/OlderStockProcedures.h"
#include "tests/server/admin/quotawatch/ColumnType.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Catalogue.h"
#include "tests/support/DatabaseSnapshot.h"
#include "tests/support/DesignerChanges.h"
#include "tests/support/DesignerRows.h"
#include "tests/support/FailureTold.h"
#include "tests/support/LockWait.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/Workstation.h"

namespace koval::test {
namespace {

using Lines = std::vector<std::string>;

// An account set of the delivered kind with a workstation logged in to it.
class AddFieldTest : public ::testing::Test {
 protected:
  Variant AddField() {
    auto upgrade = com::CreateInstance<IAddDataBaseField>("Quotawatch.AddDataBaseField");
    EXPECT_TRUE(upgrade);
    return upgrade ? upgrade->AddField(0) : Variant();
  }
  void Exec(const std::string& sql) const { accountSet_.Exec(sql); }
  Lines Query(const std::string& sql, const db::Params& params = {}) const {
    db::Connection c;
    accountSet_.Open(c);
    return Rows(c, sql, params);
  }
  // Everything but the one-row version table, which is looked at on its own.
  Lines Snapshot() const {
    db::Connection c;
    accountSet_.Open(c);
    return DatabaseSnapshot(c, {});
  }
  Lines Version() const { return Query("select edition, schema_edition from TA_Version"); }
  std::string TypeOf(const std::string& table, const std::string& column) const {
    db::Connection c;
    accountSet_.Open(c);
    return ColumnType(c, table, column);
  }

  Lines ColumnsOf(const std::string& table) const {
    db::Connection c;
    accountSet_.Open(c);
    return Columns(c, table);
  }
  bool TableExists(const std::string& table) const {
    return Query("select to_regclass($1) is not null", {table}).at(0) == "t";
  }

  // A bill type of the test's own (head and rows), made by the designer's creator: the upgrade
  // treats every bill type alike, and the tables the test made are the ones it may narrow.
  static constexpr const char* kBillHead = "1\t1\t备注\t编辑框\t\t\t允许\t\t;";
  static constexpr const char* kBillBody =
      "数量\t浮点型\t60\t居右\t1\t0\t0\t0\t\t0\t0\t允许\t改变\t否\t\t\t;";
  int32_t CreateBill(const std::string& name, bool withBody) const {
    const int32_t bill = std::stoi(Query("select max(l_id) + 1 from ta_tablename").at(0));
    auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
    EXPECT_TRUE(creator);
    if (creator)
      EXPECT_EQ(creator->CreateNewBill(name, kBillHead, 4, withBody ? 1 : 0,
                                       withBody ? kBillBody : "", "库存管理", "", ""),
                Variant());
    return bill;
  }

  // An order type on the bill type, made by the designer's creator.
  int32_t CreateOrder(int32_t bill) const {
    const int32_t order = std::stoi(Query("select max(l_id) + 1 from ta_tablename").at(0));
    auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
    EXPECT_TRUE(orders);
    if (orders) EXPECT_EQ(orders->CreateDD("新订单", "销售管理", 11, bill, 0, 0, 0), Variant());
    return order;
  }

  // A database as an older edition left it: its counter below 2, columns and tables of every
  // block missing, operators' rights in a narrower column, a tree query without its side table,
  // and a bill type (olderHead_, olderRows_) whose tables lack the bill columns of the blocks.
  void MakeOlder() {
    const int32_t bill = CreateBill("旧单据", true);
    olderHead_ = "ta_" + std::to_string(bill);
    olderRows_ = "ta_" + std::to_string(bill + 1);
    Exec("alter table " + olderHead_ +
         " drop column l_UNAid, drop column l_savedate, drop column l_DDDate,"
         "  drop column l_stopDD, drop column l_BillDateID;"
         "insert into " +
         olderHead_ +
         " (l_billid, l_date) values (1, '2026-03-04 08:30');"
         "alter table " +
         olderRows_ +
         " drop column l_VoucherID, drop column l_DDNumberID,"
         "  drop column l_pzInformation, drop column l_cb, drop column l_DWFHBillID;");
    // By SQL: the older edition's schema and rows, which no writer of this build makes.
    Exec(
        "update TA_Version set edition = 7, schema_edition = 1;"
        "alter table ta_tablename drop column l_showbom, drop column l_TreeID,"
        "  drop column l_IsShow, drop column l_IsDDSelectDetail;"
        "alter table ta_tablestruct drop column l_TBtype;"
        "alter table TA_EnterEmployee drop column l_EmployeeWorn;"
        "alter table TA_EnterEmployee alter column l_Purview type varchar(3000);"
        "insert into TA_EnterEmployee (l_Number, l_Name, l_Purview)"
        "  values (1, '甲', '10000,10001,  '), (2, '乙', null);"
        "drop table TA_SmallPurview; drop table TA_TurnVoucherSet;"
        "alter table ta_MonthSettle drop column l_Money;"
        "update ta_billstruct set L_FliedDataType = null;"
        "insert into ta_tablename (l_id, l_name, l_type) values (9001, '树查询', 8);"
        "alter table ta_treequery drop column l_DoubleConditionID;"
        "insert into ta_treequery (l_id, l_Name) values (9001, '树查询');");
  }

  std::string olderHead_, olderRows_;
  AccountSet accountSet_;
  Workstation workstation_{Workstation::Login{.ztId = accountSet_.ztId()},
                           {"Billcore", "Gatehouse", "Quotawatch"}};
  ui::MessageRecorder messages_;
};

TEST_F(AddFieldTest, ADeliveredAccountSetIsLeftAsItIs) {
  const Lines before = Snapshot();
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Snapshot(), before);
  // The data version stays what the data-version upgrade made it.
  EXPECT_EQ(Version(), Lines{"3|" + std::to_string(delivered::kSchemaEdition)});

  const Lines versionAfterFirst = Version();
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Version(), versionAfterFirst);
  EXPECT_EQ(messages_.Count(), 0u);
}

// A new set holds what the upgrade's steps, procedures and delivered definitions give: the same
// set as an earlier build left it (at the edition every login of that build ended at, recording
// nothing else) is upgraded to exactly the new one.
TEST_F(AddFieldTest, ANewSetIsWhatTheUpgradeMakesOfAnEarlierBuildsSet) {
  db::Connection c;
  accountSet_.Open(c);
  const Lines data = DatabaseSnapshot(c), definitions = DefinitionsSnapshot(c);
  Exec(std::string(kEarlierBuildMarks));
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(SnapshotChanges(data, DatabaseSnapshot(c)), Lines{});
  EXPECT_EQ(SnapshotChanges(definitions, DefinitionsSnapshot(c)), Lines{});
  EXPECT_EQ(messages_.Count(), 0u);
}

// A set an earlier build left, without the relation of uses, gains it at the next login from every
// definition it holds: the relation a new set is made with, which the designers' checks read.
TEST_F(AddFieldTest, AnEarlierBuildsSetGainsTheRelationOfUses) {
  const std::string read =
      "select l_UserID || '|' || l_UserField || '|' || l_UsedID || '|' || l_UsedField || '|' ||"
      " l_UsedHead || '|' || l_Kind from ta_DefinitionUse order by 1";
  const Lines uses = Query(read);
  // Among them: the sales issue takes in the orders, the stock-cost query sums the arrivals' rows.
  for (const std::string use : {"26|0|22|0|0|3", "82|0|21|0|0|4"})
    EXPECT_NE(std::find(uses.begin(), uses.end(), use), uses.end()) << use;
  Exec("drop table ta_DefinitionUse;" + std::string(kEarlierBuildMarks));
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Query(read), uses);
  auto deletion = com::CreateInstance<IDeleteTable>("Billcore.DeleteTable");
  ASSERT_TRUE(deletion);
  EXPECT_EQ(deletion->DelTable(22, 4, "订货单"), Variant());
  EXPECT_TRUE(deletion.Failed());
  EXPECT_EQ(Query("select l_name from ta_tablename where l_id = 22"), Lines{"订货单"});
}

// The system reads some definitions by their fixed numbers: a set of the build before, whose
// relation lacked those uses, gains them at the next login, and its stock-cost query is then kept.
TEST_F(AddFieldTest, ASetOfTheBuildBeforeGainsTheSystemsOwnUses) {
  const std::string read =
      "select l_UsedID || '|' || l_UsedField from ta_DefinitionUse"
      " where l_UserID = 0 and l_Kind = 7 order by l_UsedID, l_UsedField";
  const Lines uses{
      // The works tree, departments and states an item card or project record names.
      "2|4", "2|9", "2|10", "2|11", "4|19",
      // The scales' label items and the stocktaking terminal's, the products' category tree and
      // the fields the pickers, lookups, stock checks, drawings and scales read.
      "6|0", "7|0", "7|23", "7|24", "7|25", "7|26", "7|27", "7|29", "7|31", "8|0", "8|731", "8|732",
      "8|733", "9|0", "9|20", "9|21", "9|22", "9|591", "9|592", "9|593", "9|729", "9|766", "9|800",
      "9|1228", "9|1229", "9|1245", "9|1304",
      // The scales' prefix trees, the projects.
      "10|0", "10|594", "11|0", "11|33", "34|0", "34|223", "34|224", "34|226", "34|228", "34|229",
      "34|231", "34|232", "34|233", "34|234", "34|235", "34|237", "34|238", "34|240", "34|241",
      "34|242", "34|243", "34|244", "34|327", "34|1176", "34|1478",
      // The plan check and repricing, the partners, the warehouses, the stock-cost query, the
      // projects' categories, the components.
      "50|139", "51|325", "51|3076", "51|3077", "70|0", "72|0", "82|0", "100|615", "173|0"};
  EXPECT_EQ(Query(read), uses);
  Exec("delete from ta_DefinitionUse where l_Kind = 7; update TA_Version set schema_edition = 20");
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Query(read), uses);
  EXPECT_EQ(Version(), Lines{"3|" + std::to_string(delivered::kSchemaEdition)});
  auto deletion = com::CreateInstance<IDeleteTable>("Billcore.DeleteTable");
  ASSERT_TRUE(deletion);
  EXPECT_EQ(deletion->DelTable(82, 8, "库存成本表"), Variant());
  EXPECT_TRUE(deletion.Failed());
  EXPECT_EQ(Query("select l_name from ta_tablename where l_id = 82"), Lines{"库存成本表"});
}

// A project's checks read fields no costing role marks (the projects of its issues, receipts and
// plans, the plans' products and quantities): a set of the build before, whose relation lacked
// those uses, gains them at the next login, and a plan's project is then kept.
TEST_F(AddFieldTest, ASetOfTheBuildBeforeGainsTheUsesOfWhatAProjectsChecksRead) {
  const std::string read =
      "select l_UserID || '|' || l_UsedID || '|' || l_UsedField || '|' || l_UsedHead || '|' ||"
      " l_Kind from ta_DefinitionUse order by 1";
  const Lines uses = Query(read);
  // Recorded by this build, not by the one before.
  const std::string lacked =
      "(l_UsedID, l_UsedField, l_UsedHead) in ((12, 4, 1), (14, 13, 1), (50, 139, 1),"
      " (51, 3076, 0), (51, 3077, 0))";
  ASSERT_EQ(Query("select count(*) from ta_DefinitionUse where l_UserID = 0 and " + lacked),
            Lines{"5"});
  Exec("delete from ta_DefinitionUse where l_UserID = 0 and " + lacked +
       "; update TA_Version set schema_edition = 24");
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Query(read), uses);
  EXPECT_EQ(Version(), Lines{"3|" + std::to_string(delivered::kSchemaEdition)});
  db::Connection c;
  accountSet_.Open(c);
  EXPECT_FALSE(RedesignBill(c, 50, [](std::vector<HeadField>& head, std::vector<Field>&) {
    std::erase_if(head, [](const HeadField& f) { return f.id == 139; });
  }));
  EXPECT_EQ(ColumnType(c, "ta_50", "ll_139"), "integer");
}

// The pickers, the unit and price lookups, the scale answers and the project record read fields
// of the products, projects and scales' trees by their numbers: a set of the build before, whose
// relation lacked those uses, gains them at the next login, and a picker's department is then
// kept.
TEST_F(AddFieldTest, ASetOfTheBuildBeforeGainsTheUsesOfWhatThePickersAndScalesRead) {
  const std::string read =
      "select l_UserID || '|' || l_UsedID || '|' || l_UsedField || '|' || l_UsedHead || '|' ||"
      " l_Kind from ta_DefinitionUse order by 1";
  const Lines uses = Query(read);
  // Recorded by this build, not by the one before (which recorded 8 and 9 as a whole).
  const std::string lacked =
      "l_Kind = 7 and (l_UsedID in (2, 6, 7, 10, 11, 34, 100)"
      " or (l_UsedID in (4, 8, 9) and l_UsedField > 0) or (l_UsedID, l_UsedField) = (51, 325))";
  ASSERT_GT(
      std::stoi(
          Query("select count(*) from ta_DefinitionUse where l_UserID = 0 and " + lacked).at(0)),
      0);
  Exec("delete from ta_DefinitionUse where l_UserID = 0 and " + lacked +
       "; update TA_Version set schema_edition = 25");
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Query(read), uses);
  EXPECT_EQ(Version(), Lines{"3|" + std::to_string(delivered::kSchemaEdition)});
  db::Connection c;
  accountSet_.Open(c);
  EXPECT_FALSE(RedesignTree(c, 8, [](std::vector<Field>& detail) {
    std::erase_if(detail, [](const Field& f) { return f.id == 729; });
  }));
  EXPECT_EQ(ColumnType(c, "ta_9", "l_729"), "integer");
}

// A login that makes the set's procedures again while a modification of a stock bill has made
// the stock ledger and not yet committed: the login waits for it and both succeed, instead of
// the login failing on the other's change of the same functions.
TEST_F(AddFieldTest, ALoginMakingTheProceduresWhileAStockBillIsModifiedWaitsForIt) {
  // Procedures another build made: the login makes them again.
  Exec("update TA_Version set procedures_digest = 'another build'");
  db::Connection other;
  accountSet_.Open(other);
  other.BeginTrans();
  delivered::RemakeStockLedger(other);
  std::future<Variant> login = std::async(std::launch::async, [this] { return AddField(); });
  const bool waited = SomeSessionWaitsOnALock(accountSet_.name());
  other.CommitTrans();
  EXPECT_TRUE(waited) << "the login never waited on the modification's ledger";
  EXPECT_EQ(login.get(), Variant::Int(1));
  std::vector<std::string> told;
  for (const ui::Message& m : messages_.Messages()) told.push_back(m.text);
  EXPECT_EQ(told, Lines{});
  EXPECT_EQ(Query("select procedures_digest from TA_Version"),
            Lines{delivered::SetProceduresDigest()});
}

// Names stored before their limits were kept are told at every login until they are changed: a
// definition's or its module's name over the rights tree's 40 bytes, an operator's name over the
// 20 its login and its bills hold, each with where it is renamed. The login goes on.
TEST_F(AddFieldTest, TheLoginTellsWhichNamesAreTooLongAndWhereToChangeThem) {
  const std::string longName = "一个名字很长很长的基本资料表用来看是否完A";  // 41 bytes
  const std::string id = Query("select min(l_id) from ta_tablename where l_type = 1").at(0);
  const std::string tree = Query("select min(l_id) from ta_tablename where l_type = 2").at(0);
  // Names the writers refuse, as an older account set holds them.
  Exec("update ta_tablename set l_name = '" + longName + "' where l_id = " + id +
       "; update ta_tablename set l_extern = '" + longName + "' where l_id in (" + tree + ", " +
       tree +
       " + 1); insert into TA_EnterEmployee (l_Number, l_Name) values"
       " (1, '一二三四五六七八九十甲'), (2, '一二三四五六七八九十'), (3, 'abcdefghijklmnopqrstu')");
  EXPECT_EQ(AddField(), Variant::Int(1));
  std::vector<std::string> shown;
  for (const ui::Message& m : messages_.Messages()) shown.push_back(m.caption + "|" + m.text);
  EXPECT_EQ(shown, Lines{"提示|以下名称过长,请改短:\n"
                         "定义" +
                         id + "的名称最长40个字节(20个汉字): " + longName +
                         "\n"
                         "定义" +
                         tree + "的模块名称最长40个字节(20个汉字): " + longName +
                         "\n"
                         "操作员名称最长20个字节(10个汉字): 一二三四五六七八九十甲\n"
                         "操作员名称最长20个字节(10个汉字): abcdefghijklmnopqrstu\n"
                         "定义的名称和模块名称在设计程序中修改。\n"
                         "操作员名称在 权限设置 的 操作员设置 中修改。\n"});
  // Renamed where the message says, nothing is told.
  {
    db::Connection c;
    accountSet_.Open(c);
    Designed table = DesignedDefinition(c, std::stoi(id));
    table.name = "短名";
    ASSERT_EQ(ModifyTableAsDesigned(std::stoi(id), table, DesignedFields(c, std::stoi(id)), {}),
              Lines{});
    Designed renamed = DesignedDefinition(c, std::stoi(tree));
    renamed.module = "基础资料";
    ASSERT_EQ(ModifyTableAsDesigned(std::stoi(tree), renamed, DesignedFields(c, std::stoi(tree)),
                                    DesignedFields(c, std::stoi(tree) + 1)),
              Lines{});
  }
  Exec("update TA_EnterEmployee set l_Name = '张三' where l_Number in (1, 3)");
  messages_.Clear();
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(messages_.Count(), 0u);
}

// However short, a name holding a character the workstations' code page lacks is told too; the
// characters it holds all of pass however many there are within the limit.
TEST_F(AddFieldTest, TheLoginTellsNamesWithACharacterTheWorkstationsCannotShow) {
  const std::string id = Query("select min(l_id) from ta_tablename where l_type = 1").at(0);
  const std::string tree = Query("select min(l_id) from ta_tablename where l_type = 2").at(0);
  // Names the writers refuse, as an older account set holds them.
  Exec("update ta_tablename set l_name = '表😀' where l_id = " + id +
       "; update ta_tablename set l_extern = 'A（全角）表' where l_id = " + tree +
       "; insert into TA_EnterEmployee (l_Number, l_Name) values"
       " (1, '张𠀀'), (2, '一二三四五六七八九十'), (3, 'abcdefghijklmnopqrst')");
  EXPECT_EQ(AddField(), Variant::Int(1));
  std::vector<std::string> shown;
  for (const ui::Message& m : messages_.Messages()) shown.push_back(m.text);
  EXPECT_EQ(shown, Lines{"以下名称过长,请改短:\n"
                         "定义" +
                         id +
                         "的名称中有不能显示的字符: 表😀\n"
                         "操作员名称中有不能显示的字符: 张𠀀\n"
                         "定义的名称和模块名称在设计程序中修改。\n"
                         "操作员名称在 权限设置 的 操作员设置 中修改。\n"});
}

// A set of the edition before figures were kept whole: its settled months' production-cost
// amounts keep what they held and take cents from now on, and a tree query's chart made then
// answers its largest sum past 2^31 as it is.
TEST_F(AddFieldTest, FiguresCutToAnIntegerAreKeptWholeFromNowOn) {
  Exec(
      "update TA_Version set schema_edition = 21;"
      "alter table ta_MonthSettle alter column l_money type integer;"
      "insert into ta_MonthSettle (l_Year, l_Month, l_tag, l_money) values (2024, 3, 1, 1234);"
      "create function p_9001_TB() returns double precision language plpgsql as $f$"
      " declare m_max double precision := 5000000000; r double precision; begin"
      " select least(trunc(m.l_max), 2147483647)::integer into r"
      " from (select m_max as l_max) as m; return r; end $f$");
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(TypeOf("ta_monthsettle", "l_money"), "double precision");
  EXPECT_EQ(Query("select l_money from ta_MonthSettle where l_year = 2024"), Lines{"1234"});
  Exec("update ta_MonthSettle set l_money = 1234.56 where l_year = 2024");
  EXPECT_EQ(Query("select l_money from ta_MonthSettle where l_year = 2024"), Lines{"1234.56"});
  EXPECT_EQ(Query("select p_9001_TB()"), Lines{"5000000000"});
  EXPECT_EQ(Version(), Lines{"3|" + std::to_string(delivered::kSchemaEdition)});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(AddFieldTest, AnOlderAccountSetClimbsToTheCurrentSchema) {
  MakeOlder();
  EXPECT_EQ(AddField(), Variant::Int(1));

  struct Expected {
    std::string table;
    const char* column;
    const char* type;
  } columns[] = {
      {"ta_tablename", "l_showbom", "integer"},
      {"ta_tablename", "l_treeid", "integer"},
      {"ta_tablename", "l_isshow", "integer"},
      {"ta_tablename", "l_isddselectdetail", "integer"},
      {"ta_tablestruct", "l_tbtype", "integer"},
      {"ta_enteremployee", "l_employeeworn", "character varying(300)"},
      {"ta_enteremployee", "l_purview", "character varying(6000)"},
      {olderHead_, "l_unaid", "integer"},
      {olderHead_, "l_savedate", "timestamp without time zone"},
      {olderHead_, "l_dddate", "timestamp without time zone"},
      {olderHead_, "l_stopdd", "integer"},
      {olderHead_, "l_billdateid", "integer"},
      {olderRows_, "l_voucherid", "integer"},
      {olderRows_, "l_ddnumberid", "integer"},
      {olderRows_, "l_pzinformation", "character varying(100)"},
      {olderRows_, "l_cb", "double precision"},
      {olderRows_, "l_dwfhbillid", "integer"},
      {"ta_monthsettle", "l_money", "double precision"},
      {"ta_treequery", "l_doubleconditionid", "integer"},
  };
  for (const Expected& e : columns)
    EXPECT_EQ(TypeOf(e.table, e.column), e.type) << e.table << "." << e.column;
  for (const char* table : {"ta_smallpurview", "ta_turnvoucherset", "ta_table_9001"})
    EXPECT_TRUE(TableExists(table)) << table;
  EXPECT_EQ(Query("select l_Name, l_Purview from TA_EnterEmployee order by l_Number"),
            (Lines{"甲|10000,10001,", "乙|"}));
  EXPECT_EQ(Query("select l_savedate = l_date from " + olderHead_), Lines{"t"});
  // A layout stored before the double condition was kept has none.
  EXPECT_EQ(Query("select l_DoubleConditionID from ta_treequery where l_id = 9001"), Lines{"0"});
  EXPECT_EQ(Query("select count(*) from ta_billstruct where L_FliedDataType is distinct from"
                  " case when l_tableSouceID > 0 then 'int'"
                  " when l_property = '编辑框' then 'varchar' end"),
            Lines{"0"});
  EXPECT_EQ(Version(), Lines{"7|" + std::to_string(delivered::kSchemaEdition)});

  // The next login finds nothing to do, and keeps the save times written since.
  Exec("update " + olderHead_ + " set l_savedate = '2026-05-06 10:00'");
  const Lines before = Snapshot();
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Version(), Lines{"7|" + std::to_string(delivered::kSchemaEdition)});
  EXPECT_EQ(messages_.Count(), 0u);
}

// A set of the builds that kept one stamp for all its definitions gains a version per definition
// at the next login, and loses the stamp with its triggers.
TEST_F(AddFieldTest, AnOlderSetGainsAVersionPerDefinition) {
  const auto triggers = [&] {
    return Query(
        "select tgrelid::regclass || ' ' || tgname from pg_trigger"
        " where tgname like 'ta_definition%' order by 1");
  };
  const Lines made = triggers();
  ASSERT_EQ(made.size(), 9u);
  Exec(
      "drop table ta_DefinitionVersion; drop function ta_definitionversion(integer);"
      " drop function ta_definitionversion_change() cascade;"
      " drop function ta_definitionversion_move(integer);"
      " drop index ta_tablestruct_owner; drop index ta_billstruct_owner;"
      " create table ta_DefinitionStamp (l_stamp bigint not null);"
      " insert into ta_DefinitionStamp values (0);"
      " create function ta_definitionstamp_change() returns trigger language plpgsql as"
      " $$ begin update ta_DefinitionStamp set l_stamp = l_stamp + 1; return null; end $$;"
      " create trigger ta_definitionstamp_rows after insert or update or delete on ta_tablename"
      " for each row execute function ta_definitionstamp_change();"
      " update TA_Version set schema_edition = 18");
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_FALSE(TableExists("ta_definitionstamp"));
  EXPECT_EQ(triggers(), made);
  EXPECT_EQ(Query("select count(*) from ta_tablename as t where not exists"
                  " (select 1 from ta_DefinitionVersion as v where v.l_tableid = t.l_id)"),
            Lines{"0"});
  const auto version = [&](int32_t id) {
    return Query("select l_version from ta_DefinitionVersion where l_tableid = $1", {id});
  };
  const int32_t owner =
      std::stoi(Query("select l_tablenameid from ta_tablestruct where l_id = 88").at(0));
  const int32_t other = owner == 14 ? 54 : 14;
  const Lines ownerBefore = version(owner), otherBefore = version(other);
  ASSERT_EQ(ownerBefore.size(), 1u);
  // The triggers see every write of a row, a writer's or not.
  Exec("update ta_tablestruct set l_number = l_number + 1 where l_id = 88");
  EXPECT_NE(version(owner), ownerBefore);
  EXPECT_EQ(version(other), otherBefore);
  EXPECT_EQ(Version(), Lines{"3|" + std::to_string(delivered::kSchemaEdition)});
  EXPECT_EQ(messages_.Count(), 0u);
}

// A set whose versions moved with every write of a definition's row, changed or not, gains at the
// next login the triggers under which a write that leaves the rows as they were moves nothing.
TEST_F(AddFieldTest, AnOlderSetsVersionsStopMovingForWritesThatChangeNothing) {
  const std::string versions =
      "select l_tableid || ':' || l_version from ta_DefinitionVersion order by l_tableid";
  // Writes the triggers see, a writer's or not: one that leaves the rows as they were.
  const std::string unchanged =
      "update ta_tablename set l_orderby = case l_type when 2 then 3 when 7 then 2 else l_type end";
  // The rows as they will be written, so that the writes below leave them as they were.
  Exec(unchanged);
  for (const char* table : {"ta_tablename", "ta_tablestruct", "ta_billstruct"})
    Exec(std::string("drop trigger ta_definitionversion_changes on ") + table +
         "; drop trigger ta_definitionversion_rows on " + table +
         "; create trigger ta_definitionversion_rows after insert or update or delete on " + table +
         " for each row execute function ta_definitionversion_change()");
  Exec("update TA_Version set schema_edition = 21");
  Lines before = Query(versions);
  Exec(unchanged);
  ASSERT_NE(Query(versions), before);

  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Version(), Lines{"3|" + std::to_string(delivered::kSchemaEdition)});
  before = Query(versions);
  Exec(unchanged);
  EXPECT_EQ(Query(versions), before);
  // A change its designer makes still moves them.
  {
    db::Connection c;
    accountSet_.Open(c);
    ASSERT_TRUE(RedesignBill(
        c, 14, [](auto&, auto&) {}, "采购入库单甲"));
  }
  EXPECT_NE(Query(versions), before);
  EXPECT_EQ(messages_.Count(), 0u);
}

// Bill tables made by the creators of an earlier build, on a set that build left, gain the
// columns the bill storage reads and writes.
TEST_F(AddFieldTest, BillTablesOfAnEarlierBuildGainTheBillColumns) {
  const int32_t bill = CreateBill("盘点单", true);
  // A bill without body has no detail table, and the upgrade passes its place over.
  ASSERT_EQ(CreateBill("单头", false), bill + 2);
  const std::string head = "ta_" + std::to_string(bill), detail = "ta_" + std::to_string(bill + 1),
                    bare = "ta_" + std::to_string(bill + 2);
  ASSERT_FALSE(TableExists("ta_" + std::to_string(bill + 3)));
  const Lines headAdded = {"l_unaid integer",
                           "l_billdateid integer",
                           "l_ddmorebill character varying(300)",
                           "l_savedate timestamp without time zone",
                           "l_pzinformation character varying(100)",
                           "l_dddate timestamp without time zone",
                           "l_stopdd integer",
                           "l_fktag integer",
                           "l_ddtag1 integer"};
  const Lines detailAdded = {"l_pzinformation character varying(100)", "l_ddtag1 integer",
                             "l_dwfhtableid integer", "l_dwfhbillid integer",
                             "l_cb double precision"};
  // The tables as a creator of an earlier edition made them, without the upgrade's columns.
  auto withoutAdded = [&](const std::string& table, const Lines& added) {
    for (const std::string& column : added)
      Exec("alter table " + table + " drop column if exists " + column.substr(0, column.find(' ')));
  };
  withoutAdded(head, headAdded);
  withoutAdded(detail, detailAdded);
  withoutAdded(bare, headAdded);
  Exec(std::string(kEarlierBuildMarks));
  const Lines headBefore = ColumnsOf(head), detailBefore = ColumnsOf(detail),
              bareBefore = ColumnsOf(bare);
  const auto versions = [&] {
    return Query("select l_tableid || ':' || l_version from ta_DefinitionVersion order by 1");
  };
  const Lines versionsBefore = versions();

  EXPECT_EQ(AddField(), Variant::Int(1));
  // What a server kept of the three tables' columns is read again; of no other table.
  Lines moved;
  for (const std::string& line : versions())
    if (std::find(versionsBefore.begin(), versionsBefore.end(), line) == versionsBefore.end())
      moved.push_back(line.substr(0, line.find(':')));
  std::sort(moved.begin(), moved.end());
  EXPECT_EQ(moved,
            (Lines{std::to_string(bill), std::to_string(bill + 1), std::to_string(bill + 2)}));
  auto plus = [](Lines lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  };
  EXPECT_EQ(ColumnsOf(head), plus(headBefore, headAdded));
  EXPECT_EQ(ColumnsOf(detail), plus(detailBefore, detailAdded));
  EXPECT_EQ(ColumnsOf(bare), plus(bareBefore, headAdded));
  EXPECT_FALSE(TableExists("ta_" + std::to_string(bill + 3)));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(AddFieldTest, TheEarlyBlocksRunOnlyBelowTheirEdition) {
  struct Case {
    const char* why;
    const char* counter;
    bool treeQueryTable;  // block 3
    bool rightsWidened;   // block 2
  } cases[] = {
      {"edition 1", "update TA_Version set schema_edition = 1", true, true},
      {"edition 2", "update TA_Version set schema_edition = 2", true, false},
      {"edition 3", "update TA_Version set schema_edition = 3", false, false},
      {"no version row", "delete from TA_Version", true, true},
  };
  int32_t treeQuery = 9100;
  for (const Case& c : cases) {
    ++treeQuery;
    Exec(
        // A tree query of an older set, stored before its table was made.
        "alter table TA_EnterEmployee alter column l_Purview type varchar(3000);"
        "insert into ta_tablename (l_id, l_name, l_type) values (" +
        std::to_string(treeQuery) + ", '树查询', 8);" + c.counter);
    EXPECT_EQ(AddField(), Variant::Int(1)) << c.why;
    EXPECT_EQ(TableExists("ta_table_" + std::to_string(treeQuery)), c.treeQueryTable) << c.why;
    EXPECT_EQ(TypeOf("ta_enteremployee", "l_purview") == "character varying(6000)", c.rightsWidened)
        << c.why;
  }
  // Without its row the counter is never written: the version row is not made here.
  EXPECT_EQ(Version(), Lines{});
}

TEST_F(AddFieldTest, AFailedRunLeavesTheDatabaseAsItWas) {
  Exec(
      "update TA_Version set schema_edition = 0;"
      "drop table TA_SmallPurview; drop table ta_MonthSettle;");
  const Lines before = Snapshot();
  EXPECT_EQ(AddField(), Variant::Int(0));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Version(), Lines{"3|0"});
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].caption, "提示");
  EXPECT_TRUE(DatabaseErrorTold(messages_, workstation_.install(), "ta_monthsettle"));
}

TEST_F(AddFieldTest, TwoLoginsAtOnceBothComplete) {
  MakeOlder();
  Variant answers[2];
  std::thread first([&] { answers[0] = AddField(); });
  std::thread second([&] { answers[1] = AddField(); });
  first.join();
  second.join();
  EXPECT_EQ(answers[0], Variant::Int(1));
  EXPECT_EQ(answers[1], Variant::Int(1));
  EXPECT_EQ(TypeOf("ta_enteremployee", "l_purview"), "character varying(6000)");
  EXPECT_EQ(Query("select l_Purview from TA_EnterEmployee order by l_Number"),
            (Lines{"10000,10001,", ""}));
  EXPECT_EQ(messages_.Count(), 0u);
}

// Every routine, relation, column and trigger of the set, each with the transaction that last
// wrote its catalogue row: a statement that creates, replaces or alters one changes its line.
Lines CatalogueWrites(db::Connection& c) {
  return Rows(c,
              "select 'routine ' || p.oid::regprocedure || ' ' || p.xmin from pg_proc as p"
              " where p.pronamespace = 'public'::regnamespace"
              " union all select 'relation ' || c.oid::regclass || ' ' || c.xmin from pg_class as c"
              " where c.relnamespace = 'public'::regnamespace"
              " union all select 'column ' || a.attrelid::regclass || '.' || a.attname || ' ' ||"
              " a.xmin from pg_attribute as a join pg_class as c on c.oid = a.attrelid"
              " where c.relnamespace = 'public'::regnamespace and a.attnum > 0"
              " union all select 'trigger ' || t.tgname || ' ' || t.xmin from pg_trigger as t"
              " join pg_class as c on c.oid = t.tgrelid"
              " where c.relnamespace = 'public'::regnamespace order by 1");
}

// A login on a set this build has brought along only reads it: no object is made, replaced or
// altered, and another workstation's upgrade holding the upgrade's lock keeps it waiting for
// nothing.
TEST_F(AddFieldTest, ALoginOnACurrentSetWritesNoObjectAndTakesNoLock) {
  ASSERT_EQ(AddField(), Variant::Int(1));
  db::Connection watch;
  accountSet_.Open(watch);
  const Lines catalogue = CatalogueWrites(watch);
  ASSERT_GT(catalogue.size(), 100u);
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(CatalogueWrites(watch), catalogue);

  db::Connection other;
  accountSet_.Open(other);
  other.BeginTrans();
  other.Execute("select pg_advisory_xact_lock(hashtextextended('koval.schema-upgrade', 0))");
  EXPECT_EQ(AddField(), Variant::Int(1));
  other.RollbackTrans();
  EXPECT_EQ(CatalogueWrites(watch), catalogue);
  EXPECT_EQ(messages_.Count(), 0u);
}

// A login on a set this build has brought along, and whose names fit, asks the set one
// statement: the marks, the stock-cost query and the names come together, and no transaction is
// begun or ended around them.
TEST_F(AddFieldTest, ALoginOnACurrentSetAsksTheSetOneStatement) {
  ASSERT_EQ(AddField(), Variant::Int(1));
  db::StatementWatch watch;
  EXPECT_EQ(AddField(), Variant::Int(1));
  const Lines sent = watch.StatementsOn(accountSet_.name());
  EXPECT_EQ(sent.size(), 1u) << ::testing::PrintToString(sent);
  EXPECT_EQ(messages_.Count(), 0u);
}

// A bill type and an order type made in the designer carry at once every column and index the
// upgrade's steps give bill and order tables: nothing waits for a login.
TEST_F(AddFieldTest, TablesADesignerMakesCarryWhatTheStepsGive) {
  const int32_t bill = CreateBill("新单据", true);
  const int32_t order = CreateOrder(bill);
  const auto shape = [&] {
    Lines lines;
    for (int32_t id : {bill, bill + 1, order, order + 1}) {
      const std::string table = "ta_" + std::to_string(id);
      for (const std::string& column : ColumnsOf(table)) lines.push_back(table + " " + column);
      for (const std::string& index :
           Query("select indexdef from pg_indexes where tablename = $1 order by 1", {table}))
        lines.push_back(index);
    }
    return lines;
  };
  const Lines made = shape();
  // Every step runs, as on a set that never had one.
  Exec("update TA_Version set schema_edition = 0");
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(shape(), made);
  EXPECT_EQ(messages_.Count(), 0u);
}

// Stock procedures and indexes: an account set made before the stock checks read one product's
// movements at a time has every stock bill unindexed and procedures that read the whole ledger.
class AddStockFieldTest : public AddFieldTest {
 protected:
  // Products 10001 (kept by count) and 20001 (a material, kept by quantity) moved by other
  // receipts (44, warehouse in head control 114), an issue (42, control 107), a transfer from
  // warehouse 1 to 2 (48, controls 130 and 129) and a sales delivery (54, warehouse in its rows).
  // The material's second quantities (11 received, 3 moved) are no stock.
  void AddStockBills() const {
    Exec(
        "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20, l_21) values"
        " (10001, 10000, 8, 1, '螺丝', 'M6'), (20001, 20000, 8, 1, '钢板', null);"
        "insert into ta_44 (l_billid, l_date, ll_114) values"
        " (1, '2024-03-01', 1), (2, '2024-03-20', 2);"
        "insert into ta_45 (l_id, l_billid, l_date, l_179, l_182, l_185) values"
        " (1, 1, '2024-03-01', 10001, 10, 0), (2, 1, '2024-03-01', 20001, 5.5, 11),"
        " (1, 2, '2024-03-20', 10001, 4, 0);"
        "insert into ta_42 (l_billid, l_date, ll_107) values (1, '2024-03-02', 1);"
        "insert into ta_43 (l_id, l_billid, l_date, l_166, l_172, l_175) values"
        " (1, 1, '2024-03-02', 10001, 3, 0);"
        "insert into ta_48 (l_billid, l_date, ll_129, ll_130) values (1, '2024-03-05', 2, 1);"
        "insert into ta_49 (l_id, l_billid, l_date, l_202, l_208, l_211) values"
        " (1, 1, '2024-03-05', 10001, 2, 0), (2, 1, '2024-03-05', 20001, 1.5, 3);"
        "insert into ta_54 (l_billid, l_date) values (1, '2024-03-06');"
        "insert into ta_55 (l_id, l_billid, l_date, l_230, l_1074, l_236, l_239) values"
        " (1, 1, '2024-03-06', 10001, 2, 1, 0)");
  }

  // What the quantity checks, the pickers' stock and the stock-detail list answer on the bills.
  Lines StockAnswers() {
    constexpr int32_t kIssue = 42;
    struct Check {
      const char* date;
      const char* rows;
      int32_t billid;
    } checks[] = {
        {"2024-03-31",
         "10001,1,5,0;10001,1,6,0;20001,1,0,4;20001,1,0,4.5;10001,2,5,0;10001,2,6,0;20001,2,0,2;",
         0},
        {"2024-03-04", "10001,1,7,0;10001,1,8,0;10001,2,1,0;", 0},
        {"2024-03-31", "10001,1,8,0;10001,1,9,0;", 1},  // the issue's own rows left out
    };
    Lines answers;
    auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
    for (const Check& c : checks) {
      const Variant answer = bills->CheckCK(c.date, c.rows, c.billid, kIssue);
      answers.push_back(answer.isString() ? answer.str() : "no text");
      EXPECT_FALSE(bills.Failed()) << c.rows;
    }
    Exec("delete from ta_table_cpck; insert into ta_table_cpck values (10001), (20001)");
    for (const char* query :
         {"select * from p_CPTreeKC('2024-03-05')", "select * from p_YLTreeKC('2024-03-31')",
          "select * from p_DW_KC_ShowDJ('2024-03-01', '2024-03-31', 10001, 0, 2)",
          "select * from p_DW_KC_ShowDJ('2024-03-01', '2024-03-05', 20001, 0, 1)"})
      for (const std::string& line : Query(query)) answers.push_back(line);
    return answers;
  }

  // The stock bills' indexes and the procedures, as their definitions read.
  Lines Indexes() const {
    return Query(
        "select indexname || ' ' || indexdef from pg_indexes where schemaname = 'public'"
        " order by 1");
  }
  Lines Routines() const {
    return Query(
        "select proname || ' ' || md5(pg_get_functiondef(oid)) from pg_proc"
        " where pronamespace = 'public'::regnamespace order by 1");
  }
};

TEST_F(AddStockFieldTest, AnOlderSetGainsTheStockIndexesAndProceduresAndAnswersAsANewOne) {
  AddStockBills();
  const Lines answers = StockAnswers();
  ASSERT_EQ(answers.at(0),
            "  第2行的产品数量大于现有库存数量,\n  第4行的产品数量大于现有库存数量,\n"
            "  第6行的产品数量大于现有库存数量,\n  第7行的产品数量大于现有库存数量,\n");
  const Lines newSet = Snapshot(), indexes = Indexes(), routines = Routines();

  Exec(MakeStockOlder());
  ASSERT_NE(Indexes(), indexes);
  ASSERT_NE(Routines(), routines);
  // The older procedures read the whole ledger, and kept the material in its second quantity.
  EXPECT_NE(StockAnswers(), answers);

  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Indexes(), indexes);
  EXPECT_EQ(Routines(), routines);
  EXPECT_EQ(Snapshot(), newSet);
  EXPECT_EQ(StockAnswers(), answers);

  // The next login finds nothing to do.
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Indexes(), indexes);
  EXPECT_EQ(Routines(), routines);
  EXPECT_EQ(Snapshot(), newSet);
  EXPECT_EQ(messages_.Count(), 0u);
}

// A set may lack a table the procedures name: the pickers' work table is made at its first use,
// and a stock bill type may have been deleted. The others are indexed, and the procedures made.
TEST_F(AddStockFieldTest, AnOlderSetWithoutTheWorkTableOrAStockBillTypeIsUpgraded) {
  const Lines routines = Routines();
  Exec(MakeStockOlder());
  // Deleted as an earlier build deleted it, asking nothing of the stock-cost query that sums it.
  Exec(
      "drop table ta_60, ta_61 cascade;"
      " delete from ta_tablename where l_id in (60, 61);"
      " delete from ta_tablestruct where L_tablenameID in (60, 61);"
      " delete from ta_billstruct where L_tablenameID in (60, 61);"
      " drop table ta_table_cpck");

  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Routines(), routines);
  Lines missing;
  for (const billset::billstorage::StockBill& bill : billset::billstorage::kStockBills)
    for (const std::string& index : {StockRowsIndex(bill.bill), StockHeadsIndex(bill.bill)})
      if (Query("select to_regclass($1) is null", {index}).at(0) == "t") missing.push_back(index);
  EXPECT_EQ(missing, (Lines{"ta_61_item", "ta_60_billid"}));
  AddStockBills();
  Exec("create table ta_table_cpck (l_id int); insert into ta_table_cpck values (10001)");
  EXPECT_EQ(Query("select * from p_CPTreeKC('2024-03-31')"), Lines{"10001|10"});
  EXPECT_EQ(messages_.Count(), 0u);
}

// The step runs in the upgrade's transaction: when it fails, the indexes it made are gone too.
TEST_F(AddStockFieldTest, AFailedStockStepLeavesTheSetAsItWas) {
  Exec(MakeStockOlder());
  Exec("create function p_item_moves(p_item int) returns int language sql as 'select 0'");
  const Lines before = Snapshot(), indexes = Indexes(), routines = Routines();
  EXPECT_EQ(AddField(), Variant::Int(0));
  EXPECT_EQ(Indexes(), indexes);
  EXPECT_EQ(Routines(), routines);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(messages_.Count(), 1u);
}

// The delivered bill set as the last build made it: the item fields of the contracts', orders',
// arrivals' and sales issues' rows looking up the item categories (ta_6), the sales order matched
// by fields its rows never hold, the stock-cost query leaving the arrival and the sales issue out.
class AddDeliveredSetFieldTest : public AddFieldTest {
 protected:
  static constexpr const char* kItemFields =
      "(19, 103), (19, 104), (19, 105), (19, 106), (23, 132), (23, 133), (23, 134), (23, 135),"
      " (21, 118), (27, 163)";

  void MakeLastBuilds() {
    // The definitions as the last build delivered them, which no designer makes again.
    Exec(std::string("update ta_tablestruct set l_tableSouceID = 6, l_FliedID = 3001, L_Tree = 0,"
                     " l_isDerive = 0 where (L_tablenameID, l_id) in (") +
         kItemFields +
         ");"
         "update ta_tablename set l_id1 = 215, l_id2 = 221 where l_id in (52, 53);"
         "delete from ta_tablename where l_id = 82;"
         "delete from ta_tablestruct where L_tablenameID = 82;"
         "delete from ta_treequery where l_id = 82;"
         "do $$ declare f record; begin for f in select oid::regprocedure as p from pg_proc"
         " where proname like 'p\\_82%' loop execute 'drop function ' || f.p; end loop; end $$;" +
         std::string(kEarlierBuildMarks));
    db::Connection c;
    accountSet_.Open(c);
    c.BeginTrans();
    delivered::CreateEarlierCostQuery(c, delivered::EarlierCostQuery::PricedWithoutArrivalAndIssue);
    c.CommitTrans();
  }

  // What the upgrade brings along: the item fields' lookups, the sales order's fields, and the
  // stock-cost query's tree, columns and layout.
  Lines Seams() const {
    Lines seams = Query(std::string("select L_tablenameID, l_id, l_tableSouceID, l_FliedID, L_Tree,"
                                    " l_isDerive from ta_tablestruct where (L_tablenameID, l_id)"
                                    " in (") +
                        kItemFields + ") order by 1, 2");
    for (const char* sql :
         {"select l_id, l_id1, l_id2 from ta_tablename where l_id in (52, 53) order by 1",
          "select l_TreeID from ta_tablename where l_id = 82",
          "select L_FliedName from ta_tablestruct where L_tablenameID = 82 order by l_number",
          "select l_grid, l_grid1 from ta_treequery where l_id = 82"})
      for (const std::string& line : Query(sql)) seams.push_back(line);
    return seams;
  }
};

TEST_F(AddDeliveredSetFieldTest, ASetOfTheLastBuildIsBroughtToTheDeliveredSet) {
  const Lines delivered = Seams();
  MakeLastBuilds();
  ASSERT_NE(Seams(), delivered);
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Seams(), delivered);
  // The upgraded query counts the arrivals: it runs on the bills it now names.
  Exec(
      "insert into ta_20 (l_billid, l_date, ll_903) values (1, '2024-03-01', 1);"
      "insert into ta_21 (l_billid, l_id, l_date, l_118, l_129) values (1, 1, '2024-03-01', 50004,"
      " 5)");
  auto queries = com::CreateInstance<ITreeQuery>("Billcore.TreeQuery");
  ASSERT_TRUE(queries);
  const Variant rows =
      queries->FillDetailDataNew(82, 19, "2024-03-01", "2024-03-31", 50000, 0, "", 9, "");
  ASSERT_TRUE(rows.isString());
  // The product's row: its purchases (cell 6) are the arrival's 5.
  const std::string row = rows.str().substr(0, rows.str().find("\t;"));
  std::vector<std::string> cells;
  for (size_t from = 0, tab; (tab = row.find('\t', from)) != std::string::npos; from = tab + 1)
    cells.push_back(row.substr(from, tab - from));
  ASSERT_GT(cells.size(), 6u) << row;
  EXPECT_EQ(cells[0], "50004");
  EXPECT_EQ(cells[6], "5.00");
  // The next login finds nothing to do.
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Seams(), delivered);
  EXPECT_EQ(messages_.Count(), 0u);
}

// A field that stores item categories keeps looking them up, and the query that would then count
// them as products keeps leaving its bill out.
TEST_F(AddDeliveredSetFieldTest, FieldsHoldingCategoriesKeepTheirLookup) {
  MakeLastBuilds();
  Exec(
      "insert into ta_21 (l_billid, l_id, l_118) values (1, 1, 50000000);"
      "insert into ta_19 (l_billid, l_id, l_103, l_106) values (1, 1, 50004, 50000000)");
  const Lines query = Query("select l_grid, l_grid1 from ta_treequery where l_id = 82");
  EXPECT_EQ(AddField(), Variant::Int(1));
  const std::string lookups =
      "select l_id, l_tableSouceID, l_FliedID from ta_tablestruct where (L_tablenameID, l_id) in"
      " ((19, 103), (19, 106), (21, 118), (27, 163)) order by l_id";
  EXPECT_EQ(Query(lookups), (Lines{"103|9|20", "106|6|3001", "118|6|3001", "163|9|20"}));
  EXPECT_EQ(Query("select l_grid, l_grid1 from ta_treequery where l_id = 82"), query);
  EXPECT_EQ(messages_.Count(), 0u);
}

// The delivered bill set as the build before made it: its issues without a 成本 field, no record
// of the months costed, the stock-cost query valuing quantities at the products' price; an issue
// that an earlier month end costed at 5.
class AddCostFieldTest : public AddFieldTest {
 protected:
  void MakePreviousBuild() {
    // By SQL: the build before's definitions, which no designer of this build makes again.
    for (const billset::billstorage::StockBill& bill : billset::billstorage::kStockBills) {
      if (bill.cost == 0) continue;
      const std::string rows = "ta_" + std::to_string(bill.bill + 1);
      Exec("delete from ta_tablestruct where l_id = " + std::to_string(bill.cost) +
           "; update ta_tablestruct set L_tableCols = L_tableCols - 1 where L_tablenameID = " +
           std::to_string(bill.bill + 1) + "; alter table " + rows + " drop column l_" +
           std::to_string(bill.cost) + " cascade");
      db::Connection c;
      accountSet_.Open(c);
      server::DefinitionWriter(c).RemakeView(bill.bill + 1);
    }
    Exec(
        "drop table TA_CostedMonth;"
        "delete from ta_tablename where l_id = 82;"
        "delete from ta_tablestruct where L_tablenameID = 82;"
        "delete from ta_treequery where l_id = 82;"
        "do $$ declare f record; begin for f in select oid::regprocedure as p from pg_proc"
        " where proname like 'p\\_82%' loop execute 'drop function ' || f.p; end loop; end $$;"
        "insert into ta_26 (l_billid, l_date, ll_904) values (1, '2024-03-05', 1);"
        "insert into ta_27 (l_id, l_billid, l_date, l_163, l_174, l_cb)"
        " values (1, 1, '2024-03-05', 50004, 2, 5);" +
        std::string(kEarlierBuildMarks));
    db::Connection c;
    accountSet_.Open(c);
    c.BeginTrans();
    delivered::CreateEarlierCostQuery(c, delivered::EarlierCostQuery::Priced);
    c.CommitTrans();
  }

  // What the upgrade brings along: the issues' 成本 fields (their rows, columns and views), the
  // record of the months costed and the stock-cost query.
  Lines Seams() const {
    Lines seams = Query(
        "select L_tablenameID, l_id, L_FliedName, L_FliedDataType, coalesce(l_FliedProperty, 0),"
        " coalesce(l_istotal, 0), L_tableCols, l_number > (select max(o.l_number) from"
        " ta_tablestruct as o where o.L_tablenameID = s.L_tablenameID and o.l_id <> s.l_id)"
        " from ta_tablestruct as s where L_FliedName = '成本' order by 1");
    // A column added to a table stands after those it had.
    Lines columns = ColumnsOf("ta_27");
    std::sort(columns.begin(), columns.end());
    seams.insert(seams.end(), columns.begin(), columns.end());
    for (const std::string& line : ColumnsOf("ta_27销售出库单明细")) seams.push_back(line);
    for (const char* sql :
         {"select to_regclass('ta_costedmonth') is not null",
          "select L_FliedName from ta_tablestruct where L_tablenameID = 82 order by l_number",
          "select l_grid, l_grid1 from ta_treequery where l_id = 82"})
      for (const std::string& line : Query(sql)) seams.push_back(line);
    return seams;
  }
};

TEST_F(AddCostFieldTest, ASetOfTheBuildBeforeGetsItsIssuesCostsAndTheQueryOfCosts) {
  const Lines delivered = Seams();
  MakePreviousBuild();
  ASSERT_NE(Seams(), delivered);
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Seams(), delivered);
  // The cost the earlier month end left in the row shows in its 成本.
  EXPECT_EQ(Query("select l_9003 from ta_27"), Lines{"5"});
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Seams(), delivered);
  EXPECT_EQ(messages_.Count(), 0u);
}

// A bill a designer has given a field of its own keeps its layout, and the query that would read
// its 成本 stays as it was.
TEST_F(AddCostFieldTest, AChangedBillKeepsItsLayoutAndTheQueryItsPrices) {
  MakePreviousBuild();
  {
    // 备注 added to the issue's rows in the bill designer.
    db::Connection c;
    accountSet_.Open(c);
    std::vector<Field> body = DesignedFields(c, 27);
    body.push_back({.name = "备注"});
    ASSERT_EQ(ModifyBillAsDesigned(26, "销售出库单", DesignedHead(c, 26), body, 1, "销售管理"),
              Lines{});
  }
  const Lines query = Query("select l_grid, l_grid1 from ta_treequery where l_id = 82");
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Query("select count(*) from ta_tablestruct where L_tablenameID = 27 and l_id = 9003"),
            Lines{"0"});
  EXPECT_EQ(Query("select l_grid, l_grid1 from ta_treequery where l_id = 82"), query);
  EXPECT_EQ(messages_.Count(), 0u);
}

// The transfer as the last build delivered it: its rows taking the stocktaking terminal's items,
// laid out for the terminal's counts, and listed as receipts; the item cards' department
// transfer in the module lists, with fine rights.
class AddTransferFieldTest : public AddFieldTest {
 protected:
  void MakeLastBuild() {
    // By SQL: the last build's definitions, which no designer of this build makes again.
    Exec(R"(
      update ta_tablestruct set l_number = 10 * case l_id when 202 then 1 when 3068 then 2
          when 3069 then 3 when 208 then 6 when 211 then 8 when 209 then 9 when 212 then 10
          when 213 then 11 else 14 end, L_tableCols = 14, l_isDerive = 0
        where L_tablenameID = 49;
      update ta_tablestruct set l_tableSouceID = 7, l_FliedID = 23 where L_tablenameID = 49 and l_id = 202;
      update ta_tablestruct set L_FliedName = '幅宽', DoubleGridHeadeName = '幅宽', l_tableSouceID = 7,
          l_FliedID = 24 where L_tablenameID = 49 and l_id = 3068;
      update ta_tablestruct set L_FliedName = '厚度', DoubleGridHeadeName = '厚度', l_tableSouceID = 7,
          l_FliedID = 25 where L_tablenameID = 49 and l_id = 3069;
      update ta_tablestruct set L_FliedName = '重量', DoubleGridHeadeName = '重量'
        where L_tablenameID = 49 and l_id = 211;
      update ta_tablestruct set l_Formula = '[11]=[6]*[9]' where L_tablenameID = 49 and l_id = 213;
      insert into ta_tablestruct (l_id, l_tablename, l_tabletype, L_tableCols, L_tablenameID,
          L_FliedName, L_FliedDataType, L_FliedDataName, l_width, l_align, l_tableSouceID,
          l_FliedID, l_isDerive, L_Tree, DoubleGridHeadeName, l_number)
        values (3070, 'ta_49', 5, 14, 49, '长度', 'int', 'l_3070', 80, 7, 7, 26, 0, 0, '长度', 40),
               (3071, 'ta_49', 5, 14, 49, '颜色', 'int', 'l_3071', 80, 7, 7, 27, 0, 0, '颜色', 50),
               (3072, 'ta_49', 5, 14, 49, '仓库', 'int', 'l_3072', 80, 7, 72, 3013, 0, 0, '仓库', 70),
               (3074, 'ta_49', 5, 14, 49, '规格', 'int', 'l_3074', 80, 7, 7, 29, 0, 0, '规格', 120),
               (3075, 'ta_49', 5, 14, 49, '单位', 'int', 'l_3075', 80, 7, 1, 1, 0, 0, '单位', 130);
      -- The earlier build's own columns of the transfer, which the login's upgrade replaces:
      -- the set is made as that build left it, not patched for a method to work.
      alter table ta_49 add column l_3070 int, add column l_3071 int, add column l_3072 int,
          add column l_3074 int, add column l_3075 int;
      update ta_tablename set l_cbpeoperty = 1, l_FliedProperty = 1 where l_id = 49;
      update ta_tablename set l_IsShow = 0 where l_id = 24;
      insert into TA_SmallPurview (l_SmallPurivewID, l_Number, l_Name, l_PurivewID)
        values (9901, 1, '新增', 24), (9902, 2, '修改', 24);)" +
         std::string(kEarlierBuildMarks));
  }

  // What the upgrade brings along: the transfer's body, its table and view, its costing group,
  // and whether the department transfer is listed.
  Lines Seams() const {
    Lines seams = Query(
        "select l_id, L_FliedName, l_tableSouceID, l_FliedID, l_isDerive, L_Tree, L_tableCols,"
        " coalesce(l_Formula, ''), coalesce(l_FliedProperty, 0) from ta_tablestruct"
        " where L_tablenameID = 49 order by l_number");
    for (const std::string& line : ColumnsOf("ta_49")) seams.push_back(line);
    for (const std::string& line : ColumnsOf("ta_49调拨单明细")) seams.push_back(line);
    for (const char* sql :
         {"select coalesce(l_cbpeoperty, 0), coalesce(l_FliedProperty, 0) from ta_tablename"
          " where l_id = 49",
          "select l_IsShow from ta_tablename where l_id = 24",
          "select count(*) from TA_SmallPurview where l_PurivewID = 24"})
      for (const std::string& line : Query(sql)) seams.push_back(line);
    return seams;
  }
};

TEST_F(AddTransferFieldTest, ATransferWithoutRowsTakesTheBodyThatMovesProducts) {
  const Lines delivered = Seams();
  MakeLastBuild();
  ASSERT_NE(Seams(), delivered);
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Seams(), delivered);
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Seams(), delivered);
  EXPECT_EQ(messages_.Count(), 0u);
}

// What is stored stays as it is: a transfer row keeps the body it was entered in, a bill of the
// department transfer keeps it listed.
TEST_F(AddTransferFieldTest, StoredBillsKeepTheirLayoutAndTheirModule) {
  MakeLastBuild();
  Exec(
      "insert into ta_49 (l_id, l_billid, l_202, l_3070) values (1, 1, 50000001, 3);"
      "insert into ta_24 (l_billid, l_date) values (1, '2024-03-01')");
  const Lines before = Seams();
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Seams(), before);
  EXPECT_EQ(messages_.Count(), 0u);
}

// Every bill and order table is read by bill number and in the bill query's order (date, the
// date's serial, number), every tree and basic table by id: a set made before it had those
// indexes, with a bill type and an order type a designer made then, gains them at the next
// login, and the login after finds nothing to do.
TEST_F(AddStockFieldTest, AnOlderSetGainsTheIndexesOfEveryGeneratedTable) {
  const int32_t bill = CreateBill("新单据", true);
  const int32_t order = CreateOrder(bill);
  const Lines indexes = Indexes();
  const auto has = [](const Lines& lines, const std::string& index, const std::string& columns) {
    for (const std::string& line : lines)
      if (line.rfind(index + " ", 0) == 0) return line.find(columns) != std::string::npos;
    return false;
  };
  const std::string byDate = "(l_date, COALESCE(l_billdateid, '-2147483648'::integer), l_billid)";
  for (int32_t head : {54, 14, 22, bill, order}) {
    const std::string name = "ta_" + std::to_string(head);
    const std::string rows = "ta_" + std::to_string(head + 1);
    EXPECT_TRUE(has(indexes, name + "_date", byDate)) << name;
    EXPECT_TRUE(has(indexes, name + "_billid", "(l_billid)")) << name;
    EXPECT_TRUE(has(indexes, rows + "_billid", "(l_billid, l_id)")) << rows;
  }
  // The products' tree: its nodes and products by id, the products by their node.
  EXPECT_TRUE(has(indexes, "ta_8_id", "(l_id)"));
  EXPECT_TRUE(has(indexes, "ta_9_id", "(l_id)"));
  EXPECT_TRUE(has(indexes, "ta_9_firstid", "(l_firstid)"));

  Exec(std::string(kDropGeneratedIndexes) + ";" + std::string(kEarlierBuildMarks));
  ASSERT_FALSE(has(Indexes(), "ta_54_date", byDate));
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Indexes(), indexes);
  EXPECT_EQ(AddField(), Variant::Int(1));
  EXPECT_EQ(Indexes(), indexes);
  EXPECT_EQ(messages_.Count(), 0u);
}

class AddFieldWithoutLoginTest : public ::testing::Test {
 protected:
  AccountSet accountSet_;
  Workstation workstation_{Workstation::Login{.loggedIn = false},
                           {"Billcore", "Gatehouse", "Quotawatch"}};
  ui::MessageRecorder messages_;
};

// Nothing runs, and the caller is told the login ended.
TEST_F(AddFieldWithoutLoginTest, NothingRunsAndTheEndedLoginIsTold) {
  auto upgrade = com::CreateInstance<IAddDataBaseField>("Quotawatch.AddDataBaseField");
  ASSERT_TRUE(upgrade);
  EXPECT_EQ(upgrade->AddField(1), Variant::Int(0));
  EXPECT_EQ(test::MessageTexts(messages_), test::LoginEndedOnce());
}

}  // namespace
}  // namespace koval::test
