// Designers' modifications in place: the definition keeps its id, its field ids and the rows
// stored in it wherever they carry over; what they cannot carry is named before anything changes,
// and what would break stock, orders, lookups or queries is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <thread>

#include "common/BillTemplateText.h"
#include "common/PackedGrid.h"
#include "server/billcore/IShowTable.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"
#include "server/billset/StockProcedures.h"
#include "server/trees/IQueryBill.h"
#include "tests/support/BillByFields.h"
#include "tests/support/DefinitionsFixture.h"
#include "tests/support/DesignerChanges.h"
#include "tests/support/DesignerRows.h"
#include "tests/support/GridLines.h"
#include "tests/support/LockWait.h"
#include "tests/support/LoginEnded.h"

namespace koval::test {
namespace {

class ModifyDefinitionTest : public DefinitionsFixture {
 protected:
  std::vector<Field> Fields(int32_t table) {
    db::Connection c;
    accountSet_.Open(c);
    return DesignedFields(c, table);
  }
  std::vector<HeadField> Head(int32_t bill) {
    db::Connection c;
    accountSet_.Open(c);
    return DesignedHead(c, bill);
  }
  std::optional<Lines> ModifyBill(int32_t bill, const std::string& name,
                                  const std::vector<HeadField>& head,
                                  const std::vector<Field>& body, int apply,
                                  const std::string& module = "采购管理") {
    return ModifyBillAsDesigned(bill, name, head, body, apply, module);
  }
  std::optional<Lines> ModifyTree(int32_t tree, const std::string& name, int32_t kind,
                                  const std::vector<Field>& fields,
                                  const std::vector<Field>& detail, int apply) {
    return ModifyTableAsDesigned(tree, {name, "产品资料", kind}, fields, detail, apply);
  }

  // A bill type of the test's own: 备注 (text), 数量, 单位 looked up in 计量单位, 空 (never
  // filled); two bills stored with 备注, 数量 and 单位 filled.
  int32_t DesignedBill(const std::string& name) {
    const int32_t id = NextId("ta_tablename");
    EXPECT_EQ(
        Creator()->CreateNewBill(
            name, "1\t1\t单号\t编辑框\t\t\t允许为空\t\t;", 4, 4,
            Field{.name = "备注"}.BodyRow() + Field{.name = "数量", .type = "浮点型"}.BodyRow() +
                Field{.name = "单位", .type = "整数型", .tid = "1", .lid = "1"}.BodyRow() +
                Field{.name = "空", .type = "浮点型"}.BodyRow(),
            "采购管理", "", ""),
        Variant());
    const std::vector<Field> f = Fields(id + 1);
    for (int bill = 1; bill <= 2; ++bill) {
      accountSet_.Exec(
          "insert into ta_" + S(id) + " (l_billid, l_date, l_Aid) values ($1, now(), 0)", {bill});
      accountSet_.Exec("insert into ta_" + S(id + 1) + " (l_id, l_billid, l_" + S(f[0].id) +
                           ", l_" + S(f[1].id) + ", l_" + S(f[2].id) +
                           ") values (1, $1, $2, 2.5, 1)",
                       {bill, "x'" + S(bill)});
    }
    return id;
  }
};

TEST_F(ModifyDefinitionTest, ADeliveredStockBillModifiedKeepsItsIdFieldsAndBills) {
  // Two receipts stored.
  const std::vector<Field> body = Fields(15);
  ASSERT_EQ(body.size(), 5u);
  for (int bill = 1; bill <= 2; ++bill) {
    accountSet_.Exec("insert into ta_14 (l_billid, l_date, l_Aid, ll_2) values ($1, now(), 0, 1)",
                     {bill});
    accountSet_.Exec(
        "insert into ta_15 (l_id, l_billid, l_88, l_72, l_75, l_3017, l_2017)"
        " values (1, $1, 10001, 5 * $1, 1, 3, 15 * $1)",
        {bill});
  }
  const Lines stored = Query("select l_billid, l_88, l_72, l_2017 from ta_15 order by l_billid");
  std::vector<Field> changed = body;
  changed[1].width = "120";                            // 数量 wider
  changed[2].name = "辅助数量";                        // a caption
  changed[4].align = "居中";                           // an alignment
  changed[4].thousands = "1";                          // separators
  changed.push_back({.name = "批号", .width = "60"});  // new columns
  changed.push_back({.name = "产地", .width = "60"});
  const std::vector<HeadField> head = Head(14);
  ASSERT_EQ(ModifyBill(14, "采购入库单", head, changed, 0), Lines{});
  ASSERT_EQ(ModifyBill(14, "采购入库单", head, changed, 1), Lines{});

  EXPECT_EQ(Query("select l_id || ':' || l_type from ta_tablename where l_name = '采购入库单'"),
            (Lines{"14:4", "15:5"}));
  EXPECT_EQ(Query("select l_billid, l_88, l_72, l_2017 from ta_15 order by l_billid"), stored);
  EXPECT_EQ(Query("select count(*) from ta_14"), Lines{"2"});
  const std::vector<Field> now = Fields(15);
  ASSERT_EQ(now.size(), 7u);
  EXPECT_EQ(now[6].id, now[5].id + 1);
  for (size_t i = 0; i < body.size(); ++i) EXPECT_EQ(now[i].id, body[i].id) << i;
  EXPECT_EQ(now[1].width, "120");
  EXPECT_EQ(now[2].name, "辅助数量");
  EXPECT_EQ(now[4].align, "居中");
  EXPECT_EQ(now[4].thousands, "1");
  EXPECT_EQ(now[4].formula, body[4].formula);
  EXPECT_EQ(now[5].name, "批号");
  EXPECT_GT(now[5].id, 2886);
  // The costing roles stay with their fields.
  EXPECT_EQ(Query("select l_id || ':' || l_FliedProperty from ta_tablestruct where"
                  " L_tablenameID = 15 and l_FliedProperty > 0 order by l_id"),
            (Lines{"72:2", "88:1", "2017:4", "3017:3"}));
  EXPECT_EQ(
      Query("select l_cbpeoperty || '|' || l_FliedProperty from ta_tablename where l_id = 15"),
      Lines{"1|1"});
  const Lines columns = ColumnsOf("ta_15");
  EXPECT_EQ(Lines(columns.end() - 2, columns.end()),
            (Lines{"l_" + S(now[5].id) + " character varying(200)",
                   "l_" + S(now[6].id) + " character varying(200)"}));
  EXPECT_EQ(Relations("v", "ta_15"), Lines{"ta_15采购入库单明细"});
  EXPECT_EQ(Query("select l_" + S(now[5].id) + "_批号 is null from ta_15采购入库单明细 limit 1"),
            Lines{"t"});
}

TEST_F(ModifyDefinitionTest, WhatStoredRowsCannotTakeIsNamedAndDoneOnlyWhenApplied) {
  struct Case {
    const char* why;
    std::function<void(std::vector<Field>&)> change;
    Lines told;
    // What the rows' first three columns hold afterwards, as text.
    Lines after;
  } cases[] = {
      {"a field holding data removed", [](auto& f) { f.erase(f.begin()); }, {"2|备注|2"}, {}},
      {"a text field made a number",
       [](auto& f) { f[0].type = "整数型"; },
       {"2|备注|2"},
       {"null|2.5|1", "null|2.5|1"}},
      {"a number made text keeps its values",
       [](auto& f) { f[1].type = "字符型"; },
       {},
       {"x'1|2.5|1", "x'2|2.5|1"}},
      {"a lookup into another table",
       [](auto& f) {
         f[2].tid = "72";
         f[2].lid = "3013";
       },
       {"2|单位|2"},
       {"x'1|2.5|null", "x'2|2.5|null"}},
      {"the field shown of the same table",
       [](auto& f) { f[2].lid = "2"; },
       {},
       {"x'1|2.5|1", "x'2|2.5|1"}},
      {"a field holding nothing removed",
       [](auto& f) { f.pop_back(); },
       {},
       {"x'1|2.5|1", "x'2|2.5|1"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "单据" + S(++n);
    const int32_t id = DesignedBill(name);
    const std::vector<Field> before = Fields(id + 1);
    std::vector<Field> fields = before;
    c.change(fields);
    const std::vector<HeadField> head = Head(id);
    EXPECT_EQ(ModifyBill(id, name, head, fields, 0), c.told) << c.why;
    EXPECT_EQ(Fields(id + 1).size(), before.size()) << c.why << ": nothing changed when asked";
    EXPECT_EQ(ModifyBill(id, name, head, fields, 1), c.told) << c.why;
    EXPECT_EQ(Query("select count(*) from ta_" + S(id + 1)), Lines{"2"}) << c.why;
    const std::vector<Field> now = Fields(id + 1);
    if (c.after.empty()) {
      EXPECT_EQ(now.size(), before.size() - 1) << c.why;
      EXPECT_TRUE(Query("select 1 from information_schema.columns where table_name = $1"
                        " and column_name = $2",
                        {"ta_" + S(id + 1), "l_" + S(before[0].id)})
                      .empty())
          << c.why;
      continue;
    }
    EXPECT_EQ(
        Query("select coalesce(l_" + S(before[0].id) +
              "::text, 'null') || '|' ||"
              " coalesce(l_" +
              S(before[1].id) +
              "::text, 'null') || '|' ||"
              " coalesce(l_" +
              S(before[2].id) + "::text, 'null') from ta_" + S(id + 1) + " order by l_billid"),
        c.after)
        << c.why;
  }
}

// A field given another kind of value keeps every value the new kind can hold: only the others
// are named and lost.
TEST_F(ModifyDefinitionTest, ARetypedFieldLosesOnlyTheValuesItsNewKindCannotHold) {
  struct Case {
    const char* why;
    size_t field;  // 0 备注 (text), 1 数量 (real)
    const char* type;
    std::string first, second;  // what the two stored bills hold in it
    Lines told;
    Lines after;
  } cases[] = {
      {"whole reals made whole numbers", 1, "整数型", "3", "1", {}, {"3", "1"}},
      {"a fraction among them", 1, "整数型", "3", "2.5", {"2|数量|1"}, {"3", "null"}},
      {"a real too large for a whole number",
       1,
       "整数型",
       "3",
       "1e12",
       {"2|数量|1"},
       {"3", "null"}},
      {"texts holding numbers made whole", 0, "整数型", " 12", "x", {"2|备注|1"}, {"12", "null"}},
      {"texts holding numbers made real", 0, "浮点型", "-1.5", "", {}, {"-1.5", "null"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "改类型单" + S(++n);
    const int32_t id = DesignedBill(name);
    std::vector<Field> fields = Fields(id + 1);
    const std::string column = "l_" + S(fields[c.field].id);
    const std::string table = "ta_" + S(id + 1);
    const char* cast = c.field == 0 ? "" : "::double precision";
    accountSet_.Exec("update " + table + " set " + column + " = $1" + cast + " where l_billid = 1",
                     {c.first});
    accountSet_.Exec(
        "update " + table + " set " + column + " = nullif($1, '')" + cast + " where l_billid = 2",
        {c.second});
    fields[c.field].type = c.type;
    EXPECT_EQ(ModifyBill(id, name, Head(id), fields, 0), c.told) << c.why;
    EXPECT_EQ(ModifyBill(id, name, Head(id), fields, 1), c.told) << c.why;
    EXPECT_EQ(
        Query("select coalesce(" + column + "::text, 'null') from " + table + " order by l_billid"),
        c.after)
        << c.why;
  }
}

// What the implementer agreed to lose is what the apply may lose: a value saved meanwhile into a
// field being removed stops the apply, which changes nothing and names the new figures.
TEST_F(ModifyDefinitionTest, TheApplyRefusesWhenMoreWouldBeLostThanWasAgreed) {
  const int32_t id = DesignedBill("确认单");
  const std::vector<Field> before = Fields(id + 1);  // 备注, 数量, 单位, 空 (never filled)
  std::vector<Field> fields = before;
  fields.pop_back();
  const std::string table = "ta_" + S(id + 1);
  const std::string empty = "l_" + S(before[3].id);
  const std::optional<Variant> asked = ModifyBillAnswer(id, "确认单", Head(id), fields, 0);
  ASSERT_TRUE(asked);
  EXPECT_EQ(Told(*asked), Lines{});

  accountSet_.Exec("update " + table + " set " + empty + " = 4 where l_billid = 1");
  const std::optional<Variant> refused =
      ModifyBillAnswer(id, "确认单", Head(id), fields, 1, *asked);
  ASSERT_TRUE(refused);
  EXPECT_EQ(Told(*refused), (Lines{"3|确认之后要删除的数据又增加了,请重新确认!", "2|空|1"}));
  EXPECT_EQ(Fields(id + 1).size(), before.size());
  EXPECT_EQ(
      Query("select coalesce(" + empty + "::text, 'null') from " + table + " order by l_billid"),
      (Lines{"4", "null"}));

  // Agreed to anew, it is made.
  const std::optional<Variant> made = ModifyBillAnswer(id, "确认单", Head(id), fields, 1, *refused);
  ASSERT_TRUE(made);
  EXPECT_EQ(Told(*made), Lines{"2|空|1"});
  EXPECT_EQ(Fields(id + 1).size(), before.size() - 1);

  // What was agreed covers fewer losses too: a field emptied meanwhile goes as agreed.
  fields = Fields(id + 1);
  const std::optional<Variant> askedAgain =
      ModifyBillAnswer(id, "确认单", Head(id), {fields[0], fields[2]}, 0);
  ASSERT_TRUE(askedAgain);
  EXPECT_EQ(Told(*askedAgain), Lines{"2|数量|2"});
  accountSet_.Exec("update " + table + " set l_" + S(fields[1].id) + " = 0 where l_billid = 1");
  const std::optional<Variant> madeAgain =
      ModifyBillAnswer(id, "确认单", Head(id), {fields[0], fields[2]}, 1, *askedAgain);
  ASSERT_TRUE(madeAgain);
  EXPECT_EQ(Told(*madeAgain), Lines{"2|数量|1"});
  EXPECT_EQ(Fields(id + 1).size(), 2u);
}

// A bill's templates hold cells and lookup ids by the grid's columns: a modification moves them
// with their fields, and drops those of a field removed or looking values up elsewhere.
TEST_F(ModifyDefinitionTest, ABillsTemplatesFollowItsFields) {
  const int32_t id = DesignedBill("模板单");
  const std::vector<Field> body = Fields(id + 1);  // 备注, 数量, 单位 (a lookup), 空
  // The grid: a marker, the row number, then the fields; the accumulate column is 数量.
  accountSet_.Exec(
      "insert into Ta_SaveBillMoBan (l_tableID, l_Name, l_col, l_gridText, l_headText)"
      " values ($1, '常用', 3, $2, '7,8,;')",
      {id, WriteTemplateRows({{"", "1", "急", "2.5", "个", ""},
                              {"", "2", "", "4", "箱", ""},
                              {"", "合 计", "", "6.5", "", ""}})});
  const auto stored = [&] {
    const Lines row = Query(
        "select l_col || '|' || l_headText || '|' || l_gridText from Ta_SaveBillMoBan"
        " where l_tableID = $1",
        {id});
    return row.empty() ? std::pair(std::string(), TemplateRows())
                       : std::pair(row[0].substr(0, row[0].rfind('|')),
                                   ReadTemplateRows(row[0].substr(row[0].rfind('|') + 1)));
  };

  // 单位 first, a new lookup column after it, 空 (never filled) removed.
  std::vector<Field> fields = {
      body[2], {.name = "类别", .type = "整数型", .tid = "1", .lid = "1"}, body[0], body[1]};
  ASSERT_EQ(ModifyBill(id, "模板单", Head(id), fields, 1), Lines{});
  EXPECT_EQ(stored(),
            std::pair(std::string("5|7,8,;;"), TemplateRows{{"", "1", "个", "", "急", "2.5"},
                                                            {"", "2", "箱", "", "", "4"},
                                                            {"", "合 计", "", "", "", "6.5"}}));

  // 单位 looking values up in another table, 数量 (the accumulate column) removed.
  fields = Fields(id + 1);
  fields[0].tid = "72";
  fields[0].lid = "3013";
  fields.pop_back();
  ASSERT_EQ(ModifyBill(id, "模板单", Head(id), fields, 1), (Lines{"2|数量|2", "2|单位|2"}));
  EXPECT_EQ(stored(), std::pair(std::string("0|;;"), TemplateRows{{"", "1", "", "", "急"},
                                                                  {"", "2", "", "", ""},
                                                                  {"", "合 计", "", "", ""}}));
}

// Each definition once, in the order of their ids: "'甲'、'乙'".
std::string NamesOnce(const Lines& names) {
  std::set<std::string> seen;
  std::string list;
  for (const std::string& name : names)
    if (seen.insert(name).second) list += (list.empty() ? "'" : "、'") + name + "'";
  return list;
}

TEST_F(ModifyDefinitionTest, WhatStockOrdersLookupsOrQueriesDependOnIsNotRemovedNorRetyped) {
  // Every definition of the delivered set whose fields look the product's name up: the refusal
  // names them all.
  const std::string productName =
      Query("select l_id from ta_tablestruct where L_tablenameID = 9 and L_FliedName = '品名'")
          .at(0);
  const Lines nameUsers = Query(
      "select l_name from ta_tablename where l_id in ("
      " select L_tablenameID from ta_tablestruct where l_tableSouceID = 9 and l_FliedID = $1"
      " union select L_tablenameID from ta_billstruct where l_tableSouceID = 9 and l_FliedID = $1)"
      " and l_id not in (8, 9) order by l_id",
      {std::stoi(productName)});
  ASSERT_EQ(nameUsers.size(), 36u);
  struct Case {
    const char* why;
    int32_t table;  // a bill's head id, or a tree
    std::function<void(std::vector<Field>&)> change;
    std::string refusal;
  } cases[] = {
      {"a stock bill's quantity removed", 14, [](auto& f) { f.erase(f.begin() + 1); },
       "字段'数量'用于库存和成本计算,不能删除!"},
      {"a stock bill's product made text", 14, [](auto& f) { f[0].type = "字符型"; },
       "字段'产品'用于库存和成本计算,不能改变它的类型和数据来源!"},
      {"a product's name removed", 8, [](auto& f) { f.erase(f.begin()); },
       "字段'品名'是" + NamesOnce(nameUsers) + "的数据来源,不能删除!"},
      // The stock-cost query sums what month-end costing wrote into an issue's cost.
      {"an issue's cost removed", 26, [](auto& f) { f.pop_back(); },
       "字段'成本'被'库存成本表'使用,不能删除!"},
  };
  for (const Case& c : cases) {
    const bool bill = c.table != 8;
    std::vector<Field> fields = Fields(c.table + 1);
    c.change(fields);
    const std::string billName =
        bill ? Query("select l_name from ta_tablename where l_id = $1", {c.table}).at(0) : "";
    const std::optional<Lines> told =
        bill ? ModifyBill(c.table, billName, Head(c.table), fields, 0)
             : ModifyTree(c.table, "产品资料", 2, Fields(c.table), fields, 0);
    ASSERT_TRUE(told) << c.why;
    EXPECT_NE(std::find(told->begin(), told->end(), "1|" + c.refusal), told->end())
        << c.why << ": " << ::testing::PrintToString(*told);
    // Applied anyway, the call fails and nothing changes.
    const size_t before = Fields(c.table + 1).size();
    messages_.Clear();
    EXPECT_FALSE(bill ? ModifyBill(c.table, billName, Head(c.table), fields, 1)
                      : ModifyTree(c.table, "产品资料", 2, Fields(c.table), fields, 1))
        << c.why;
    EXPECT_EQ(Fields(c.table + 1).size(), before) << c.why;
  }
}

// A stock bill's second quantity is only shown beside its quantity, in the stock detail: a
// designer may remove it, or make it text, and the stock is counted on, the bill's movements
// listed without one while the other bills keep theirs.
TEST_F(ModifyDefinitionTest, AStockBillsSecondQuantityMayGoAndTheStockFollowsItsDefinition) {
  const std::string set = accountSet_.name();
  // A receipt of 6 (辅数量 3) and a delivery of 1 (辅数量 0.25) of one product in warehouse 1.
  ASSERT_GT(
      SaveBillByFields(set, 14, "2024-03-01", {{2, "1"}}, {{{88, "10001"}, {72, "6"}, {75, "3"}}}),
      0);
  ASSERT_GT(SaveBillByFields(set, 54, "2024-03-02", {},
                             {{{230, "10001"}, {236, "1"}, {239, "0.25"}, {1074, "1"}}}),
            0);
  struct Case {
    const char* why;
    int32_t bill;
    std::function<void(std::vector<HeadField>&, std::vector<Field>&)> change;
    Lines listed;
  } cases[] = {
      {"the receipt's second quantity removed",
       14,
       [](auto&, auto& body) { std::erase_if(body, [](const Field& f) { return f.id == 75; }); },
       {"columns 3", "采购入库单 1|6.00000000|0.00000000", "销售发货单 1|-1.00000000|-0.25000000"}},
      {"the delivery's second quantity made text",
       54,
       [](auto&, auto& body) {
         for (Field& f : body)
           if (f.id == 239) f.type = "字符型";
       },
       {"columns 3", "采购入库单 1|6.00000000|0.00000000", "销售发货单 1|-1.00000000|0.00000000"}},
  };
  db::Connection c;
  accountSet_.Open(c);
  for (const Case& k : cases) {
    ASSERT_TRUE(RedesignBill(c, k.bill, k.change)) << k.why;
    messages_.Clear();
    auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
    ASSERT_TRUE(bills);
    EXPECT_EQ(bills->CheckCK("2024-03-31", "10001,1,5,5;", 0, 54), Variant::Text(""))
        << k.why << ::testing::PrintToString(MessageTexts(messages_));
    EXPECT_EQ(bills->CheckCK("2024-03-31", "10001,1,6,6;", 0, 54),
              Variant::Text("  第1行的产品数量大于现有库存数量,\n"))
        << k.why;
    auto queries = com::CreateInstance<IQueryBill>("Billcore.QueryBill");
    ASSERT_TRUE(queries);
    EXPECT_EQ(GridLines(queries->DWKC_ShowDanJu(0, 10001, "2024-03-01", "2024-03-31", 1)), k.listed)
        << k.why;
  }
}

// Another modification of a stock bill, not yet committed, has made the stock ledger again: this
// one waits for it and then makes the ledger from both, instead of failing on the other's change.
TEST_F(ModifyDefinitionTest, AStockBillModifiedWhileAnotherIsMakesTheLedgerAfterIt) {
  db::Connection other;
  accountSet_.Open(other);
  other.BeginTrans();
  delivered::RemakeStockLedger(other);
  std::future<bool> modified = std::async(std::launch::async, [this] {
    db::Connection c;
    accountSet_.Open(c);
    return RedesignBill(c, 14,
                        [](auto&, auto& body) {
                          std::erase_if(body, [](const Field& f) { return f.id == 75; });
                        })
        .has_value();
  });
  // The modification must be seen waiting on the other's ledger before that one commits.
  const bool waited = SomeSessionWaitsOnALock(accountSet_.name());
  other.CommitTrans();
  EXPECT_TRUE(waited) << "the modification never waited on the other's ledger";
  EXPECT_TRUE(modified.get()) << ::testing::PrintToString(MessageTexts(messages_));
  const Lines columns = ColumnsOf("ta_15");
  EXPECT_EQ(std::find(columns.begin(), columns.end(), "l_75 double precision"), columns.end());
  auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
  ASSERT_TRUE(bills);
  EXPECT_EQ(bills->CheckCK("2024-03-31", "10001,1,1,1;", 0, 54),
            Variant::Text("  第1行的产品数量大于现有库存数量,\n"));
  EXPECT_FALSE(bills.Failed()) << ::testing::PrintToString(MessageTexts(messages_));
}

// The checks of a project read its issues' and receipts' project, and its plans' project,
// products and quantities, by their numbers: none of them is removed, so that the checks go on
// answering.
TEST_F(ModifyDefinitionTest, WhatAProjectsChecksReadIsNotRemoved) {
  const auto without = [](int32_t id) {
    return [id](std::vector<HeadField>& head, std::vector<Field>& body) {
      std::erase_if(head, [&](const HeadField& f) { return f.id == id; });
      std::erase_if(body, [&](const Field& f) { return f.id == id; });
    };
  };
  const std::string stock = "用于库存和成本计算,不能删除!";
  const std::string planCheck = "被'系统的项目计划检查'使用,不能删除!";
  struct Case {
    const char* why;
    int32_t bill;
    std::function<void(std::vector<HeadField>&, std::vector<Field>&)> change;
    std::string refusal;
  } cases[] = {
      {"a project issue's project", 12, without(4), "字段'项目'" + stock},
      {"a receipt's project", 14, without(13), "字段'项目'" + stock},
      {"a plan's project", 50, without(139), "字段'项目'" + planCheck},
      {"a plan's product", 50, without(3076), "字段'产品'" + planCheck},
      {"a plan's quantity", 50, without(3077), "字段'数量'" + planCheck},
  };
  for (const Case& c : cases) {
    std::vector<HeadField> head = Head(c.bill);
    std::vector<Field> body = Fields(c.bill + 1);
    c.change(head, body);
    const std::string name =
        Query("select l_name from ta_tablename where l_id = $1", {c.bill}).at(0);
    const std::string module =
        Query("select l_extern from ta_tablename where l_id = $1", {c.bill}).at(0);
    const std::optional<Lines> told = ModifyBill(c.bill, name, head, body, 0, module);
    ASSERT_TRUE(told) << c.why;
    EXPECT_NE(std::find(told->begin(), told->end(), "1|" + c.refusal), told->end())
        << c.why << ": " << ::testing::PrintToString(*told);
    messages_.Clear();
    EXPECT_FALSE(ModifyBill(c.bill, name, head, body, 1, module)) << c.why;
  }

  messages_.Clear();
  auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
  ASSERT_TRUE(bills);
  EXPECT_EQ(bills->RQ_CheckCK("10001,2;", 0, 1), Variant::Text(""));
  EXPECT_FALSE(bills.Failed()) << ::testing::PrintToString(MessageTexts(messages_));
}

// The pickers, the unit and price lookups, the scale answers and the project record read fields
// of the products, the projects and the scales' trees by their numbers: none of them is removed
// or given another kind of value, so that those go on answering.
TEST_F(ModifyDefinitionTest, WhatThePickersLookupsAndScalesReadIsNotRemovedNorRetyped) {
  const std::string units = "被'系统的单位换算'使用,";
  const std::string scales = "被'系统的电子秤数据'使用,";
  const std::string projects = "被'系统的项目选择和项目资料'使用,";
  struct Case {
    const char* why;
    int32_t tree;
    bool inDetail;  // a field of the tree's detail, else of the tree itself
    int32_t field;
    bool retyped;  // given another type, else removed
    std::string refusal;
  } cases[] = {
      {"a picker's department", 8, true, 729, false, "字段'部门'被'系统的部门选择'使用,不能删除!"},
      {"a first unit's rate", 8, true, 1228, true,
       "字段'主单位换算率'" + units + "不能改变它的类型!"},
      {"a second unit", 8, true, 1304, false, "字段'辅单位'" + units + "不能删除!"},
      {"a price level", 8, true, 1245, false, "字段'价格'被'系统的价格级别'使用,不能删除!"},
      {"a scale code", 8, true, 592, false, "字段'秤编码'" + scales + "不能删除!"},
      {"a scale factor", 8, true, 800, true, "字段'系数'" + scales + "不能改变它的类型!"},
      {"a finished-goods prefix", 10, false, 594, false, "字段'前缀'" + scales + "不能删除!"},
      {"a material prefix", 11, false, 33, false, "字段'前缀'" + scales + "不能删除!"},
      {"a label item", 6, true, 25, false, "字段'厚度'" + scales + "不能删除!"},
      {"a project's name", 34, false, 223, false, "字段'项目名称'" + projects + "不能删除!"},
      {"a works number", 2, false, 9, false, "字段'工程编号'" + projects + "不能删除!"},
      {"a drawing's upload mark", 8, false, 731, false,
       "字段'上传标志'被'系统的产品图纸'使用,不能删除!"},
      {"a counted item's model", 6, true, 29, true,
       "字段'规格'被'系统的盘点机数据'使用,不能改变它的类型!"},
      {"a project's works number", 34, false, 228, true,
       "字段'工程号'" + projects + "不能改变它的类型!"},
  };
  for (const Case& c : cases) {
    db::Connection db;
    accountSet_.Open(db);
    const Designed as = DesignedDefinition(db, c.tree);
    // A tree with a detail is sent with both.
    std::vector<Field> main = Fields(c.tree);
    std::vector<Field> detail = as.kind == 2 ? Fields(c.tree + 1) : std::vector<Field>{};
    std::vector<Field>& changed = c.inDetail ? detail : main;
    const auto field = std::find_if(changed.begin(), changed.end(),
                                    [&](const Field& f) { return f.id == c.field; });
    ASSERT_NE(field, changed.end()) << c.why;
    if (c.retyped)
      field->type = field->type == "字符型" ? "浮点型" : "字符型";
    else
      changed.erase(field);
    const std::optional<Lines> told = ModifyTableAsDesigned(c.tree, as, main, detail, 0);
    ASSERT_TRUE(told) << c.why << ": " << ::testing::PrintToString(MessageTexts(messages_));
    EXPECT_NE(std::find(told->begin(), told->end(), "1|" + c.refusal), told->end())
        << c.why << ": " << ::testing::PrintToString(*told);
    // Applied anyway, the call fails and the field stays as it was.
    const std::vector<Field> before = Fields(c.inDetail ? c.tree + 1 : c.tree);
    messages_.Clear();
    EXPECT_FALSE(ModifyTableAsDesigned(c.tree, as, main, detail, 1)) << c.why;
    const std::vector<Field> after = Fields(c.inDetail ? c.tree + 1 : c.tree);
    EXPECT_EQ(after.size(), before.size()) << c.why;
    for (size_t i = 0; i < std::min(after.size(), before.size()); ++i)
      EXPECT_EQ(after[i].type, before[i].type) << c.why;
  }
}

// What a definition uses is recorded in the transaction that writes it: a lookup added with the
// bill, gone with its field; a save that fails records nothing.
TEST_F(ModifyDefinitionTest, ADefinitionsUsesAreRecordedWithItsSave) {
  const auto uses = [&](int32_t bill) {
    return Query(
        "select l_UserID - $1 || '|' || l_UsedID || '|' || l_UsedField || '|' || l_Kind"
        " from ta_DefinitionUse where l_UserID in ($1, $1 + 1) order by 1",
        {bill});
  };
  const int32_t id = DesignedBill("定级单");
  // 单位 looks up field 1 of 计量单位 (table 1).
  EXPECT_EQ(uses(id), Lines{"1|1|1|1"});
  std::vector<Field> fields = Fields(id + 1);
  fields.erase(fields.begin() + 2);
  ASSERT_TRUE(ModifyBill(id, "定级单", Head(id), fields, 1));
  ASSERT_EQ(Fields(id + 1).size(), fields.size());
  EXPECT_EQ(uses(id), Lines{});
  fields.push_back({.name = "仓库", .type = "整数型", .tid = "72", .lid = "3013"});
  ASSERT_TRUE(ModifyBill(id, "定级单", Head(id), fields, 1));
  EXPECT_EQ(uses(id), Lines{"1|72|3013|1"});

  // The rows table cannot be made: the bill's rows, written first, go with it, uses included.
  const int32_t failed = NextId("ta_tablename");
  accountSet_.Exec("create table ta_" + S(failed + 1) + " (l_id int)");
  auto creator = Creator();
  creator->CreateNewBill("失败单", "1\t1\t单号\t编辑框\t\t\t允许为空\t\t;", 4, 1,
                         Field{.name = "单位", .type = "整数型", .tid = "1", .lid = "1"}.BodyRow(),
                         "采购管理", "", "");
  EXPECT_TRUE(creator.Failed());
  EXPECT_EQ(Query("select count(*) from ta_tablename where l_id = $1", {failed}), Lines{"0"});
  EXPECT_EQ(uses(failed), Lines{});
}

TEST_F(ModifyDefinitionTest, TheOrdersMadeOnABillFollowItsFields) {
  accountSet_.Exec("insert into ta_52 (l_billid, l_date, l_Aid) values (1, now(), 0)");
  accountSet_.Exec(
      "insert into ta_53 (l_id, l_billid, l_230, l_236, l_239) values (1, 1, 10001, 4, 2)");
  std::vector<Field> fields = Fields(55);
  ASSERT_EQ(fields[2].name, "辅数量");
  fields.erase(fields.begin() + 2);
  fields.push_back({.name = "批号"});
  const std::vector<HeadField> head = Head(54);
  EXPECT_EQ(ModifyBill(54, "销售发货单", head, fields, 0, "销售管理"),
            Lines{"2|销售订单的辅数量|1"});
  EXPECT_EQ(ModifyBill(54, "销售发货单", head, fields, 1, "销售管理"),
            Lines{"2|销售订单的辅数量|1"});
  const int32_t added = Fields(55).back().id;
  for (const char* table : {"ta_55", "ta_53"}) {
    const Lines columns = ColumnsOf(table);
    EXPECT_NE(
        std::find(columns.begin(), columns.end(), "l_" + S(added) + " character varying(200)"),
        columns.end())
        << table;
    EXPECT_EQ(std::find(columns.begin(), columns.end(), "l_239 double precision"), columns.end())
        << table;
  }
  EXPECT_EQ(Query("select l_230 || '|' || l_236 from ta_53"), Lines{"10001|4"});
  EXPECT_EQ(Query("select l_id1 || '|' || l_id2 from ta_tablename where l_id = 52"),
            Lines{"230|236"});
}

TEST_F(ModifyDefinitionTest, TreesKeepTheirNodesAndLoseTheirDetailOnlyWhenAsked) {
  const int32_t tree = NextId("ta_tablename");
  ASSERT_EQ(
      Creator()->CreateNewTable("物料", Field{.name = "类别"}.BasicRow(), 2, 1,
                                Field{.name = "物料名称", .treeShow = "1"}.TreeRow(), "产品资料"),
      Variant());
  const int32_t simple = NextId("ta_tablename");
  ASSERT_EQ(
      Creator()->CreateNewTable("片区", Field{.name = "名称"}.BasicRow(), 7, 1, "", "基础资料"),
      Variant());
  const int32_t list = NextId("ta_tablename");
  ASSERT_EQ(
      Creator()->CreateNewTable("等级", Field{.name = "名称"}.BasicRow(), 1, 1, "", "基础资料"),
      Variant());
  accountSet_.Exec("insert into ta_" + S(tree) + " (l_id, l_code) values (10000, '001')");
  accountSet_.Exec("insert into ta_" + S(tree + 1) + " (l_id, l_firstid) values (10001, 10000)");
  accountSet_.Exec("insert into ta_" + S(list) + " (l_id) values (1)");

  // A tree with detail rows made a simple tree: its detail goes only when applied.
  std::vector<Field> main = Fields(tree);
  main[0].width = "40";
  EXPECT_EQ(ModifyTree(tree, "物料", 7, main, {}, 0), Lines{"2|明细|1"});
  EXPECT_EQ(Query("select count(*) from ta_" + S(tree + 1)), Lines{"1"});
  EXPECT_EQ(ModifyTree(tree, "物料", 7, main, {}, 1), Lines{"2|明细|1"});
  EXPECT_EQ(Query("select l_type || '|' || coalesce(l_tableDetail, 0) from ta_tablename"
                  " where l_id = $1",
                  {tree}),
            Lines{"7|0"});
  EXPECT_TRUE(ColumnsOf("ta_" + S(tree + 1)).empty());
  EXPECT_EQ(Query("select count(*) from ta_" + S(tree)), Lines{"1"});
  EXPECT_EQ(Fields(tree)[0].width, "40");

  // A simple tree whose next id is taken cannot have detail.
  EXPECT_EQ(ModifyTree(simple, "片区", 2, Fields(simple), {Field{.name = "名称"}}, 0),
            Lines{"1|'片区'之后的编号已被'等级'占用,不能为它增加明细,请确认新建一棵带明细的树!"});

  // A basic table renamed keeps its rows; its view follows the name.
  std::vector<Field> grades = Fields(list);
  grades.push_back({.name = "折扣", .type = "浮点型"});
  ASSERT_EQ(ModifyTree(list, "客户等级", 1, grades, {}, 1), Lines{});
  EXPECT_EQ(Query("select count(*) from ta_" + S(list)), Lines{"1"});
  EXPECT_EQ(Relations("v", "ta_" + S(list)), Lines{"ta_" + S(list) + "客户等级"});
  EXPECT_EQ(Query("select l_name from ta_tablename where l_id = $1", {list}), Lines{"客户等级"});
}

// What the client's windows are built from, as a stamp: it changes with the definition's fields,
// those of its body and those of its source, and is empty once the definition is gone.
TEST_F(ModifyDefinitionTest, TheStampFollowsWhatAWindowIsBuiltFrom) {
  const auto stamp = [&](int32_t id) {
    auto shower = com::CreateInstance<IShowTable>("Billcore.ShowTable");
    const Variant answer = shower->DefinitionStamp(id);
    EXPECT_FALSE(shower.Failed());
    return answer.isString() ? answer.str() : std::string("not a text");
  };
  // The delivery (54), the sales order made on it (52), its query (88) and the receipt (14).
  const std::map<int32_t, std::string> before = {
      {54, stamp(54)}, {52, stamp(52)}, {88, stamp(88)}, {14, stamp(14)}};
  for (const auto& [id, text] : before) EXPECT_FALSE(text.empty()) << id;
  std::vector<Field> fields = Fields(55);
  fields[1].width = "99";
  ASSERT_EQ(ModifyBill(54, "销售发货单", Head(54), fields, 1, "销售管理"), Lines{});
  for (int32_t id : {54, 52, 88}) EXPECT_NE(stamp(id), before.at(id)) << id;
  EXPECT_EQ(stamp(14), before.at(14));
  EXPECT_EQ(stamp(99999), "");
}

// Whatever column a designer changes moves the stamp: an order type's quantity check, turned on
// and off again with its bill type and fields kept, makes its window again.
TEST_F(ModifyDefinitionTest, TheStampMovesWithEveryColumnADesignerWrites) {
  auto shower = com::CreateInstance<IShowTable>("Billcore.ShowTable");
  auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
  const auto stamp = [&] {
    const Variant answer = shower->DefinitionStamp(52);
    EXPECT_FALSE(shower.Failed());
    return answer.isString() ? answer.str() : std::string("not a text");
  };
  for (int32_t check : {1, 0}) {
    const std::string before = stamp();
    ASSERT_EQ(Told(orders->ModifyDD(52, "销售订单", "销售管理", 54, 230, 236, check, 1, Variant())),
              Lines{});
    ASSERT_EQ(Query("select l_IsCheckDDTag from ta_tablename where l_id = 52"), Lines{S(check)});
    EXPECT_NE(stamp(), before) << check;
  }
}

// A designer's change moves the versions of exactly the definitions whose rows it changed: one it
// writes again as they were moves nothing.
TEST_F(ModifyDefinitionTest, EachDesignerChangeMovesTheVersionsOfItsDefinitionsOnly) {
  const auto versions = [&] {
    return Query("select l_tableid || ':' || l_version from ta_DefinitionVersion order by 1");
  };
  const auto moved = [](const Lines& before, const Lines& after) {
    std::set<int32_t> ids;
    for (const Lines* side : {&before, &after})
      for (const std::string& line : *side)
        if (std::count(before.begin(), before.end(), line) +
                std::count(after.begin(), after.end(), line) ==
            1)
          ids.insert(std::stoi(line.substr(0, line.find(':'))));
    return ids;
  };
  auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
  const int32_t made = NextId("ta_tablename");
  struct Case {
    const char* why;
    std::function<void()> change;
    std::set<int32_t> moved;
  } cases[] = {
      {"a bill type made", [&] { DesignedBill("新单据"); }, {made, made + 1}},
      {"a bill type's column widened",
       [&] {
         std::vector<Field> fields = Fields(55);
         fields[1].width = "98";
         ASSERT_EQ(ModifyBill(54, "销售发货单", Head(54), fields, 1, "销售管理"), Lines{});
       },
       {55}},
      {"an order type's quantity check turned on",
       [&] {
         ASSERT_EQ(
             Told(orders->ModifyDD(52, "销售订单", "销售管理", 54, 230, 236, 1, 1, Variant())),
             Lines{});
       },
       {52, 53}},
      {"a tree's detail column widened",
       [&] {
         std::vector<Field> detail = Fields(9);
         detail[0].width = "77";
         ASSERT_EQ(ModifyTree(8, "产品资料", 2, Fields(8), detail, 1), Lines{});
       },
       {9}},
  };
  for (const Case& c : cases) {
    const Lines before = versions();
    c.change();
    EXPECT_EQ(moved(before, versions()), c.moved) << c.why;
  }
}

TEST_F(ModifyDefinitionTest, AnOrderGivenAnotherBillLosesItsOrdersOnlyWhenApplied) {
  accountSet_.Exec("insert into ta_52 (l_billid, l_date, l_Aid) values (1, now(), 0)");
  auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
  EXPECT_EQ(Told(orders->ModifyDD(52, "销售订单", "销售管理", 54, 230, 236, 1, 0, Variant())),
            Lines{});
  const Variant asked = orders->ModifyDD(52, "销售订单", "销售管理", 26, 163, 174, 0, 0, Variant());
  EXPECT_EQ(Told(asked), Lines{"2|订单|1"});
  EXPECT_EQ(Query("select count(*) from ta_52"), Lines{"1"});
  // Applied agreeing to nothing lost, it changes nothing.
  EXPECT_EQ(Told(orders->ModifyDD(52, "客户订单", "销售管理", 26, 163, 174, 0, 1, Variant())),
            (Lines{"3|确认之后要删除的数据又增加了,请重新确认!", "2|订单|1"}));
  EXPECT_EQ(Query("select count(*) || '|' || min(l_name) from ta_52, ta_tablename"
                  " where ta_tablename.l_id = 52"),
            Lines{"1|销售订单"});
  EXPECT_EQ(Told(orders->ModifyDD(52, "客户订单", "销售管理", 26, 163, 174, 0, 1, asked)),
            Lines{"2|订单|1"});
  EXPECT_FALSE(orders.Failed());
  EXPECT_EQ(Query("select count(*) from ta_52"), Lines{"0"});
  EXPECT_EQ(Query("select l_name || '|' || l_sourcetableid || '|' || l_id1 || '|' || l_id2"
                  " from ta_tablename where l_id in (52, 53) order by l_id"),
            (Lines{"客户订单|26|163|174", "客户订单|26|163|174"}));
  const Lines columns = ColumnsOf("ta_53");
  EXPECT_NE(std::find(columns.begin(), columns.end(), "l_163 integer"), columns.end());
  EXPECT_NE(std::find(columns.begin(), columns.end(), "l_215 integer"), columns.end());
}

// An order given another bill type holds that one's fields: a definition looking up a field of
// the order's rows the other bill lacks would fail, so the change is refused naming it, and
// applied anyway fails and changes nothing.
TEST_F(ModifyDefinitionTest, AnOrderKeepsItsBillWhileAFieldTheOtherLacksIsUsed) {
  const int32_t id = DesignedBill("查单");
  std::vector<Field> fields = Fields(id + 1);
  // The sales orders' rows hold the deliveries' fields: 236 is their 数量.
  fields.push_back({.name = "订货数量", .type = "整数型", .tid = "53", .lid = "236"});
  ASSERT_TRUE(ModifyBill(id, "查单", Head(id), fields, 1));
  const auto stored = [&] {
    return Query(
        "select l_sourcetableid || '|' || l_id1 || '|' || l_id2 from ta_tablename"
        " where l_id in (52, 53) order by l_id");
  };
  const Lines before = stored();
  auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
  EXPECT_EQ(Told(orders->ModifyDD(52, "销售订单", "销售管理", 26, 163, 174, 0, 0, Variant())),
            Lines{"1|字段'数量'被'查单'使用,不能改变订单对应的单据!"});
  orders->ModifyDD(52, "销售订单", "销售管理", 26, 163, 174, 0, 1, Variant());
  EXPECT_TRUE(orders.Failed());
  EXPECT_EQ(stored(), before);
  // Its other fields may change while the bill stays.
  EXPECT_EQ(Told(orders->ModifyDD(52, "销售订单", "销售管理", 54, 230, 236, 0, 0, Variant())),
            Lines{});
}

}  // namespace
}  // namespace koval::test
