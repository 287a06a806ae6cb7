/*
 * Checks the delivered template database against the bill set's profile and against fixed
 * expectations, mainly by SQL on the definition tables (ta_tablename, ta_tablestruct,
 * ta_billstruct) and PostgreSQL's own catalogue. The fixture's tests only read the template and
 * must let go of it afterwards. The stock test writes bills, so it works in an account set of its
 * own, deriving the movements it expects from the roles stored with the definitions. The last test
 * runs the command that makes an account set and compares its definitions with the template's.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "common/serverframe/ConnectData.h"
#include "platform/db/Pool.h"
#include "platform/text/Trim.h"
#include "server/billset/BillSetProfile.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Catalogue.h"
#include "tests/support/Command.h"
#include "tests/support/TempInstall.h"
#include "tests/support/TestServer.h"

namespace koval::test {
namespace {

using Lines = std::vector<std::string>;

// The delivered template itself, read only.
class DeliveredAccountSet : public ::testing::Test {
 protected:
  void SetUp() override { TestServer::Get().Open(db_, AccountSet::TemplateName()); }
  // Copies are made from the template, which takes a template nobody is connected to.
  void TearDown() override {
    db_.Close();
    // PostgreSQL refuses to copy a database that has other sessions, so a connection still held by
    // the pool would count against the template as much as db_ itself.
    db::Pool::Instance().CloseDatabase(AccountSet::TemplateName());
  }
  // The queries join their columns with '|', so a row compares as one string and a failure prints
  // it readably.
  Lines Query(const std::string& sql, const db::Params& params = {}) {
    return Rows(db_, sql, params);
  }

  db::Connection db_;
};

TEST_F(DeliveredAccountSet, EveryDataTableHasItsDefinitionAndEveryDefinitionItsTables) {
  // Only the bill set's own fixed tables are kept without a definition.
  std::string fixed;
  // Builds one comma-separated list for string_to_array, in lower case because pg_class holds
  // unquoted names that way.
  for (const delivered::FixedTableSpec& table : delivered::FixedTables())
    fixed += (fixed.empty() ? "" : ",") + text::AsciiLower(table.name);
  // The pattern admits only names that are digits after "ta_", so a relation such as ta_1计量单位 is
  // not asked for a definition.
  EXPECT_EQ(Query("select relname from pg_class where relkind = 'r' and relname ~ '^ta_[0-9]+$' "
                  "and not exists (select 1 from ta_tablename where 'ta_' || l_id = relname) "
                  "and not relname = any(string_to_array($1, ','))",
                  {fixed}),
            Lines{});
  // The other direction, limited to the listed kinds; a definition of another kind may have no
  // table.
  EXPECT_EQ(Query("select l_id from ta_tablename where l_type in (1, 2, 3, 4, 5, 7, 11, 12, 13) "
                  "and not exists (select 1 from pg_class where relkind = 'r' "
                  "                and relname = 'ta_' || l_id)"),
            Lines{});
  // Bill queries keep no table.
  EXPECT_EQ(Query("select relname from pg_class where relname in ('ta_88', 'ta_89')"), Lines{});
}

// A detail table is named by its head one id lower: a bill's by a bill, an order's by an order.
TEST_F(DeliveredAccountSet, EveryDetailTableFollowsItsHead) {
  // A definition 55 of type 5 needs a definition 54 of type 4; one of type 12 needs type 11 just
  // below it. The query returns the details that lack such a head.
  EXPECT_EQ(
      Query("select d.l_id from ta_tablename d"
            " where d.l_type in (5, 12) and not exists (select 1 from ta_tablename h"
            "   where h.l_id = d.l_id - 1 and h.l_type = case d.l_type when 5 then 4 else 11 end)"),
      Lines{});
}

// Every definition is listed in its module group, but those the profile keeps out of the lists
// (the item cards' department transfer).
TEST_F(DeliveredAccountSet, EveryProfileDefinitionIsThereWithItsKindAndModule) {
  for (const delivered::DefinitionSpec& spec : delivered::Definitions())
    EXPECT_EQ(Query("select l_type || '|' || l_name || '|' || l_extern || '|' || l_IsShow "
                    "from ta_tablename where l_id = $1",
                    {spec.id}),
              Lines{std::to_string(spec.kind) + "|" + std::string(spec.name) + "|" +
                    std::string(spec.group) + (spec.hidden ? "|1" : "|0")})
        << spec.id;
  // Asked of the whole table, this also finds a hidden definition that the profile does not list,
  // which the loop would miss.
  EXPECT_EQ(Query("select l_id from ta_tablename where l_IsShow = 1 order by l_id"), Lines{"24"});
}

TEST_F(DeliveredAccountSet, NoFieldIdIsDeclaredTwiceAndDesignerFieldsStartAboveTheFixedOnes) {
  EXPECT_EQ(Query("select l_id from ta_tablestruct group by l_id having count(*) > 1"), Lines{});
  EXPECT_EQ(Query("select l_id from ta_billstruct group by l_id having count(*) > 1"), Lines{});
  // A boolean result arrives as the text "t".
  EXPECT_EQ(Query("select max(l_id) >= 2886 from ta_tablestruct"), Lines{"t"});
  // The highest definition id is 257, so the next one up is 258. Adding a definition above it
  // changes this number.
  EXPECT_EQ(Query("select max(l_id) + 1 from ta_tablename"), Lines{"258"});
}

TEST_F(DeliveredAccountSet, TilterAnswersTheModuleGroupsInTheirDisplayOrder) {
  Lines groups;
  for (std::string_view group : delivered::ModuleGroups()) groups.emplace_back(group);
  // The query has no "order by" on purpose: the order the function itself answers is what is
  // compared.
  EXPECT_EQ(Query("select * from p_tilter()"), groups);
  // No definition may carry a group that p_tilter leaves out.
  EXPECT_EQ(Query("select distinct l_extern from ta_tablename "
                  "where l_extern not in (select * from p_tilter())"),
            Lines{});
}

TEST_F(DeliveredAccountSet, TablesCarryTheColumnsTheBillSetNames) {
  struct Case {
    const char* table;
    const char* column;  // "name type"
  } cases[] = {
      {"ta_8", "l_23 character varying(200)"},
      {"ta_8", "l_tubiao bytea"},
      {"ta_8", "l_731 character varying(200)"},
      {"ta_9", "l_800 double precision"},
      {"ta_9", "l_729 integer"},
      {"ta_9", "l_27 double precision"},
      {"ta_2", "l_10 character varying(200)"},
      {"ta_34", "l_228 integer"},
      {"ta_19", "l_109 integer"},
      {"ta_19", "al_109 character varying(200)"},
      {"ta_19", "al_112 character varying(200)"},
      {"ta_23", "al_1588 character varying(200)"},
      {"ta_13", "l_80 integer"},
      {"ta_12", "ll_4 integer"},
      {"ta_14", "ll_13 integer"},
      {"ta_15", "l_88 integer"},
      {"ta_54", "l_stopdd integer"},
      {"ta_55", "l_cb double precision"},
      {"ta_55", "l_dwfhtableid integer"},
      {"ta_18", "ll_29 character varying(200)"},
      {"ta_36", "ll_89 integer"},
      {"ta_52", "l_ddmorebill character varying(300)"},
      {"ta_52", "ll_145 integer"},
      {"ta_53", "l_230 integer"},
      {"ta_53", "l_215 integer"},
      {"ta_6", "l_37 character varying(200)"},
      {"ta_54", "l_savedate timestamp without time zone"},
      // What the production and repricing engines, the stock checks, the plan orders' picker and
      // the finished-product rows reader name.
      {"ta_35", "l_123 integer"},
      {"ta_35", "l_129 double precision"},
      {"ta_35", "l_131 double precision"},
      {"ta_35", "l_billid integer"},
      {"ta_35", "l_date timestamp without time zone"},
      {"ta_34", "ll_75 integer"},
      {"ta_41", "l_163 double precision"},
      {"ta_43", "l_177 double precision"},
      {"ta_45", "l_187 double precision"},
      {"ta_47", "l_200 double precision"},
      {"ta_49", "l_213 double precision"},
      {"ta_257", "l_2886 double precision"},
      {"ta_50", "ll_145 integer"},
      {"ta_50", "ll_151 integer"},
      {"ta_40", "l_114 integer"},
      {"ta_42", "l_122 integer"},
      {"ta_44", "l_130 integer"},
      {"ta_44", "l_fathertableid integer"},
  };
  for (const Case& c : cases) {
    // Only presence is checked, name and type together, so a table may have more columns and in
    // any order. The type must be spelled as PostgreSQL spells it, "character varying(200)" and
    // not "varchar(200)".
    Lines columns = Columns(db_, c.table);
    EXPECT_NE(std::find(columns.begin(), columns.end(), c.column), columns.end())
        << c.table << " lacks " << c.column;
  }
}

TEST_F(DeliveredAccountSet, GeneratedObjectsAreThoseOfTheCreators) {
  // Here the whole column list is compared, so an added, missing or reordered column fails.
  EXPECT_EQ(Columns(db_, "ta_1"), (Lines{"l_id integer", "l_1 character varying(200)"}));
  EXPECT_EQ(Columns(db_, "ta_1计量单位"),
            (Lines{"l_id integer", "l_1_单位名称 character varying(200)"}));
  EXPECT_EQ(Columns(db_, "ta_173"),
            (Lines{"l_id integer", "l_treeid integer", "l_number integer", "l_fatherid integer",
                   "l_chileid integer", "l_690 integer", "l_694 double precision",
                   "l_695 double precision", "l_801 double precision"}));
  // Kind "v" asks for views: the detail table 55 has one, the table 52 has none.
  EXPECT_EQ(Relations(db_, "v", "ta_55"), Lines{"ta_55销售发货单明细"});
  EXPECT_EQ(Relations(db_, "v", "ta_52"), Lines{});
}

TEST_F(DeliveredAccountSet, CostingRolesComeWithTheDefinitions) {
  // An unset role reads as 0 through coalesce, as for 19. A negative value marks an issue, as for
  // 55, and 57 belongs to a costing group by its second column only.
  EXPECT_EQ(Query("select l_id || '|' || coalesce(l_cbpeoperty, 0) || '|' || "
                  "coalesce(l_FliedProperty, 0) from ta_tablename where l_id in (15, 55, 57, 19) "
                  "order by l_id"),
            (Lines{"15|1|1", "19|0|0", "55|-1|-1", "57|0|2"}));
  // Controls 129 and 130 carry roles 5 and 6, the receiving and the issuing warehouse that the
  // stock test below looks up.
  EXPECT_EQ(Query("select l_id || '|' || l_FliedProperty from ta_billstruct "
                  "where L_tablenameID = 48 order by l_number"),
            (Lines{"129|5", "130|6"}));
  // The order is that of l_number, not of the ids, which is why 88 comes before 72 and 3017 before
  // 2017. Role 1 is the product and role 2 the quantity.
  EXPECT_EQ(Query("select l_id || '|' || l_FliedProperty from ta_tablestruct "
                  "where L_tablenameID = 15 and l_FliedProperty is not null order by l_number"),
            (Lines{"88|1", "72|2", "3017|3", "2017|4"}));
}

// Stock is what month-end costing costs: every detail table the costing groups name moves its
// product by its quantity field, in the warehouse the costing reads (a role-5 field of its rows,
// else the head's receiving control for receipts and issuing control for issues; a transfer's
// rows leave the issuing warehouse and enter the receiving one). The roles are read here as the
// cost engine reads them, and the stock ledger must answer one movement per role.
TEST(DeliveredStock, EveryCostedBillMovesStockByItsCostingRoles) {
  // This test inserts bills, which the template must not receive.
  AccountSet set;
  db::Connection db;
  set.Open(db);
  // Two different warehouses, so that a movement booked in the wrong one shows in the comparison.
  constexpr int32_t kReceiving = 7, kIssuing = 8;
  Lines expected;
  const Lines costed = Rows(db,
                            "select l_id || '|' || coalesce(l_cbpeoperty, 0) || '|' ||"
                            " coalesce(l_FliedProperty, 0) from ta_tablename where l_type = 5"
                            " and (l_cbpeoperty in (1, -1) or l_FliedProperty in (2, -2))"
                            " order by l_id");
  // Without a lower bound, a query that found nothing would leave both lists empty and the test
  // would pass having checked no bill.
  ASSERT_GE(costed.size(), 20u);
  for (const std::string& line : costed) {
    // stoi stops at the first '|': from "55|-1|-1" it reads 55, and from what follows that bar -1.
    const int32_t rows = std::stoi(line);
    const int32_t group = std::stoi(line.substr(line.find('|') + 1));
    // Only group -1 is an issue. A definition with group 0, listed for its second column, counts
    // as +1 and is told to be a transfer later, by its head having both warehouse controls.
    const int32_t sign = group == -1 ? -1 : 1;
    // Answers the id of the first field or control in l_number order that has one of the roles, or
    // 0 if there is none; the code below uses 0 as "not there".
    auto role = [&](const std::string& table, int32_t owner, const std::string& roles) {
      const Lines found = Rows(db,
                               "select l_id from " + table + " where L_tablenameID = $1 and" +
                                   " l_FliedProperty in (" + roles + ") order by l_number",
                               {owner});
      return found.empty() ? 0 : std::stoi(found.front());
    };
    const int32_t product = role("ta_tablestruct", rows, "1");
    const int32_t quantity = role("ta_tablestruct", rows, "2");
    // For receipts only role 5 names a warehouse in the row; for issues role 5 or 6 does.
    const int32_t rowWarehouse = role("ta_tablestruct", rows, sign > 0 ? "5" : "5, 6");
    // The head's definition is one id below its detail's.
    const int32_t receiving = role("ta_billstruct", rows - 1, "5");
    const int32_t issuing = role("ta_billstruct", rows - 1, "6");
    // A costed detail without a product, a quantity or any warehouse could not be booked, and the
    // statements below would name a column l_0.
    ASSERT_TRUE(product && quantity && (rowWarehouse || receiving || issuing)) << rows;

    // The head row comes first because the update below fills in its warehouses. Its bill id 1 and
    // its date are repeated in the detail row, which ties the two together.
    db.Execute("insert into ta_" + std::to_string(rows - 1) +
               " (l_billid, l_date) values (1, '2024-01-10')");
    // A head's controls are stored in columns ll_<id>, a row's fields in l_<id>. For head 48 with
    // controls 129 and 130, ll_129 becomes 7 and ll_130 becomes 8; a control with id 0 is skipped.
    for (const auto& [control, warehouse] : {std::pair{receiving, kReceiving}, {issuing, kIssuing}})
      if (control)
        db.Execute("update ta_" + std::to_string(rows - 1) + " set ll_" + std::to_string(control) +
                       " = $1",
                   {warehouse});
    // Each definition gets a product of its own, 100055 for 55, so the movements of different
    // bills never add up or hide one another.
    const std::string item = std::to_string(100000 + rows);
    // For definition 15, with product field 88 and quantity field 72, the row sets l_88 to 100015
    // and l_72 to 3. A row warehouse, where there is one, is always 7, for issues too.
    db.Execute("insert into ta_" + std::to_string(rows) + " (l_id, l_billid, l_date, l_" +
               std::to_string(product) + ", l_" + std::to_string(quantity) +
               (rowWarehouse ? ", l_" + std::to_string(rowWarehouse) : "") +
               ") values (1, 1, '2024-01-10', " + item + ", 3" +
               (rowWarehouse ? ", " + std::to_string(kReceiving) : "") + ")");
    // The row's own warehouse goes before the head's. Without one, a receipt or transfer is
    // expected in 7 and an issue in 8.
    const int32_t warehouse = rowWarehouse ? kReceiving : sign > 0 ? kReceiving : kIssuing;
    // The quantity of 3 is signed by the group: an issue of product 100055 from the head's
    // warehouse reads "100055|8|-3".
    expected.push_back(item + "|" + std::to_string(warehouse) + "|" + std::to_string(3 * sign));
    // A transfer makes two movements of one row. For detail 49 under head 48 they are "100049|7|3"
    // from the line above and "100049|8|-3" from here.
    if (receiving && issuing && sign > 0)
      expected.push_back(item + "|" + std::to_string(kIssuing) + "|-3");
  }
  Lines moves = Rows(db, "select l_item || '|' || l_ck || '|' || l_count from p_stock_moves()");
  // The function's row order is not part of the check, so both sides are sorted as text. Equal
  // lists still mean equal counts: a movement booked twice fails.
  std::sort(expected.begin(), expected.end());
  std::sort(moves.begin(), moves.end());
  EXPECT_EQ(moves, expected);
  // The stock checks read one product's movements at a time: together they are the ledger.
  Lines byItem = Rows(db,
                      "select m.l_item || '|' || m.l_ck || '|' || m.l_count from (select distinct"
                      " l_item from p_stock_moves()) as i, p_item_moves(i.l_item) as m");
  std::sort(byItem.begin(), byItem.end());
  EXPECT_EQ(byItem, expected);
}

TEST_F(DeliveredAccountSet, SeedRowsAreThere) {
  EXPECT_EQ(Query("select edition from TA_Version"), Lines{"3"});
  EXPECT_EQ(Query("select l_id || '|' || l_Code || '|' || l_Struct || '|' || l_type from ta_8 "
                  "where l_id in (10000, 50000) order by l_id"),
            (Lines{"10000|001|333333|0", "50000|005|333333|0"}));
  EXPECT_EQ(Query("select min(l_id) || '|' || min(l_Code) from ta_6"), Lines{"50000000|001"});
  // Row 50004 of ta_9 hangs by l_firstid on row 50000 of ta_8, checked above.
  EXPECT_EQ(Query("select l_firstid || '|' || l_800 from ta_9 where l_id = 50004"),
            Lines{"50000|1"});
  // Both the code 005 and the row 50004 must also be entered in ta_ID, one row each.
  EXPECT_EQ(Query("select count(*) from ta_ID where (l_tablenameid = 8 and l_code = '005') "
                  "or (l_tablenameid = 9 and l_id = 50004)"),
            Lines{"2"});
}

TEST_F(DeliveredAccountSet, FineRightsFollowTheSystemRightsWithoutGaps) {
  // The names alone do not tell the rights apart, as 新增 appears under 1 and under 4, so the id of
  // the right they belong to is compared with them.
  EXPECT_EQ(Query("select l_Name || '|' || l_PurivewID from TA_SmallPurview "
                  "where l_SmallPurivewID in (5000, 5018, 5019, 5022, 5023) "
                  "order by l_SmallPurivewID"),
            (Lines{"新建帐套|10000", "结帐|10005", "新增|1", "导出|1", "新增|4"}));
  // With ids running from 5000 without a gap, the count is the highest id less 4999: if 5023 were
  // the highest, there would have to be 24 rows.
  EXPECT_EQ(Query("select count(*) = max(l_SmallPurivewID) - 4999 from TA_SmallPurview"),
            Lines{"t"});
}

TEST(MakeAccountSet, CreatesTheAccountSetOnceOnTheInstallationsServer) {
  TempInstall install;
  // The process id spreads the ids over 3000000 to 3089999, so that test processes running side by
  // side seldom meet on the same database name.
  const int ztId = 3000000 + static_cast<int>(getpid()) % 90000;
  const std::string name = text::AsciiLower(server::AccountSetDatabaseName(ztId));
  const std::string command = std::string(KOVAL_MAKEACCOUNTSET) + " " + std::to_string(ztId);
  int status = 0;
  EXPECT_EQ(RunCommand(command, status), "account set " + name + " created\n");
  EXPECT_EQ(status, 0);
  // A second run must find the database, say so and still end with status 0, which makes the
  // command repeatable.
  EXPECT_EQ(RunCommand(command, status), "account set " + name + " is there\n");
  EXPECT_EQ(status, 0);
  db::Connection made, delivered;
  TestServer::Get().Open(made, name);
  TestServer::Get().Open(delivered, AccountSet::TemplateName());
  const std::string definitions = "select l_id, l_type, l_name from ta_tablename order by l_id";
  EXPECT_EQ(Rows(made, definitions), Rows(delivered, definitions));
  // PostgreSQL does not drop a database that still has sessions, so the connection is closed
  // first. The checks above are all EXPECT, so a failed one still goes on to the drop.
  made.Close();
  TestServer::Get().DropDatabase(name);
}

}  // namespace
}  // namespace koval::test
