// Fulfilment of orders defined on a bill type: what is left of an order, its state as bills are
// saved and deleted, stopping and re-opening, and the orders a picker offers.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

#include "tests/server/bills/StorageFixture.h"
#include "tests/support/DesignerRows.h"
#include "tests/support/TableHold.h"

namespace koval::test {
namespace {

// Head: a warehouse and a customer picked from their tables, a note, and a control not in use.
constexpr const char* kHead =
    "1\t1\t仓库\t组合框\t72\t3013\t允许\t\t;"
    "1\t2\t备注\t编辑框\t\t\t允许\t\t;"
    "0\t3\t隐藏\t编辑框\t\t\t允许\t\t;"
    "1\t4\t客户\t组合框\t70\t3011\t允许\t\t;";
// Body: a product and its quantity.
constexpr const char* kBody =
    "产品\t整数型\t80\t居右\t0\t0\t9\t20\t\t0\t0\t允许\t改变\t否\t\t\t;"
    "数量\t浮点型\t60\t居右\t1\t1\t0\t0\t\t0\t0\t允许\t改变\t否\t\t\t;";

class CreateDDFulfilmentTest : public StorageFixture {
 protected:
  void SetUp() override {
    bill_ = NextId("ta_tablename");
    const int32_t f = NextId("ta_tablestruct");
    head_ = NextId("ta_billstruct");
    fields_ = {f, f + 1};
    ASSERT_EQ(Creator()->CreateNewBill("销售单", kHead, 4, 2, kBody, "销售管理", "", ""),
              Variant());
    order_ = bill_ + 2;
    ASSERT_EQ(Orders()->CreateDD("销售订单", "销售管理", 11, bill_, f, f + 1, 1), Variant());
  }

  // Order `number` of the order table, with its rows.
  void Order(int32_t number, const std::vector<Line>& lines, const db::Param& state = 0,
             const std::string& date = Today(), int32_t aid = 0) {
    Head(order_, number, state, date, aid);
    Rows(order_ + 1, number, fields_, lines, state);
  }
  // Bill `number` of the bill type, its rows taken from orders.
  void Bill(int32_t number, const std::vector<Line>& lines) {
    Head(bill_, number, db::Param::Null());
    Rows(bill_ + 1, number, fields_, lines);
  }
  Lines States() { return StorageFixture::States(order_); }

  int32_t bill_ = 0, order_ = 0, head_ = 0;
  RowFields fields_;
};

TEST_F(CreateDDFulfilmentTest, DDCountAnswersWhatIsLeftOfEachItem) {
  Order(5, {{0, 101, 10}, {0, 101, 5}, {0, 102, 4}, {0, 103, 2}});
  Bill(1, {{5, 101, 6}});
  Bill(2, {{5, 102, 6}, {5, 101, 1}});
  Bill(3, {{6, 101, 100}});  // another order's
  const std::string s = S(fields_.item), ss = S(fields_.quantity);
  struct Case {
    int32_t curBill, tag;
    Lines grid;
  } cases[] = {
      {0,
       1,
       {"columns 4", Row(s, ss, 101, "8.00000000"), Row(s, ss, 102, "-2.00000000"),
        Row(s, ss, 103, "2.00000000")}},
      {0, 0, {"columns 4", Row(s, ss, 101, "8.00000000"), Row(s, ss, 103, "2.00000000")}},
      // The bill being edited does not count against itself.
      {2,
       0,
       {"columns 4", Row(s, ss, 101, "9.00000000"), Row(s, ss, 102, "4.00000000"),
        Row(s, ss, 103, "2.00000000")}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridLines(Orders()->DDCount(order_, 5, c.curBill, c.tag)), c.grid)
        << c.curBill << " " << c.tag;
  // An over-delivered item is kept at exactly nothing left.
  Bill(4, {{5, 102, -2}});
  EXPECT_EQ(GridLines(Orders()->DDCount(order_, 5, 0, 0)),
            (Lines{"columns 4", Row(s, ss, 101, "8.00000000"), Row(s, ss, 102, "0.00000000"),
                   Row(s, ss, 103, "2.00000000")}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CreateDDFulfilmentTest, AnIncompleteDefinitionComputesNothing) {
  Order(5, {{0, 101, 10}});
  // Its quantity column taken away by its designer.
  ASSERT_EQ(Told(Orders()->ModifyDD(order_, "销售订单", "销售管理", bill_, fields_.item, 0, 1, 1,
                                    Variant())),
            Lines{});
  EXPECT_EQ(GridLines(Orders()->DDCount(order_, 5, 0, 1)), Lines{"not a grid"});
  EXPECT_EQ(messages_.Count(), 1u);
  // A recount then changes nothing.
  EXPECT_EQ(Orders()->AlterDDTag(order_, 5, "", "", ""), Variant());
  EXPECT_EQ(Orders()->AlterDDTag(order_, 0, "5,", "", "1,"), Variant());
  EXPECT_EQ(States(), Lines{Row(5, 0, "0")});
}

TEST_F(CreateDDFulfilmentTest, SavingABillRecountsTheOrdersItUses) {
  Order(5, {{0, 101, 10}});
  Order(6, {{0, 101, 6}, {0, 102, 4}});
  Order(7, {{0, 101, 10}});
  Order(8, {});
  Bill(1, {{5, 101, 10}, {6, 101, 6}});
  struct Case {
    const char* why;
    int32_t billid;
    const char* orders;
    const char* rows;
    Lines states;  // every order starts stopped: a recount does not look at the state
  } cases[] = {
      {"carried in full",
       5,
       "",
       "",
       {Row(5, 2, "2"), Row(6, 3, "3,3"), Row(7, 3, "3"), Row(8, 3, "")}},
      {"carried in part",
       6,
       "",
       "",
       {Row(5, 3, "3"), Row(6, 1, "1,1"), Row(7, 3, "3"), Row(8, 3, "")}},
      {"not yet carried",
       7,
       "",
       "",
       {Row(5, 3, "3"), Row(6, 3, "3,3"), Row(7, 0, "0"), Row(8, 3, "")}},
      {"no rows, nothing open",
       8,
       "",
       "",
       {Row(5, 3, "3"), Row(6, 3, "3,3"), Row(7, 3, "3"), Row(8, 2, "")}},
      {"listed without rows: carried in full unrecounted",
       0,
       "6,7,",
       "",
       {Row(5, 3, "3"), Row(6, 2, "2,2"), Row(7, 2, "2"), Row(8, 3, "")}},
      {"listed with rows: each recounted once",
       0,
       "5,6,6,7,5,",
       "1,2,",
       {Row(5, 2, "2"), Row(6, 1, "1,1"), Row(7, 0, "0"), Row(8, 3, "")}},
  };
  for (const Case& c : cases) {
    for (int32_t order : {5, 6, 7, 8}) SetState(order_, order, 3);
    EXPECT_EQ(Orders()->AlterDDTag(order_, c.billid, c.orders, "", c.rows), Variant()) << c.why;
    EXPECT_EQ(States(), c.states) << c.why;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CreateDDFulfilmentTest, AnItemIsOpenWhileMoreThanTheThresholdIsLeft) {
  Order(9, {{0, 201, 0.00000001}});
  Order(10, {{0, 201, 0.00000002}});
  Order(11, {{0, 201, 0.00000002}});
  Bill(1, {{11, 999, 5}});  // names order 11, carries none of its items
  for (int32_t order : {9, 10, 11})
    EXPECT_EQ(Orders()->AlterDDTag(order_, order, "", "", ""), Variant());
  EXPECT_EQ(States(), (Lines{Row(9, 2, "2"), Row(10, 0, "0"), Row(11, 1, "1")}));
}

TEST_F(CreateDDFulfilmentTest, DeletingABillPutsStatesBack) {
  Order(5, {{0, 101, 10}});
  Order(6, {{0, 101, 10}});
  Order(7, {{0, 101, 10}});
  Order(8, {{0, 101, 10}});
  Bill(1, {{5, 101, 4}, {7, 101, 4}});
  struct Case {
    const char* why;
    int32_t billid;
    const char* orders;
    const char* rows;
    Lines states;  // from 5: 2, 6: 2, 7: 3, 8: 3
  } cases[] = {
      {"still named", 5, "", "", {Row(5, 1, "1"), Row(6, 2, "2"), Row(7, 3, "3"), Row(8, 3, "3")}},
      {"no longer named",
       6,
       "",
       "",
       {Row(5, 2, "2"), Row(6, 0, "0"), Row(7, 3, "3"), Row(8, 3, "3")}},
      {"stopped, still named",
       7,
       "",
       "",
       {Row(5, 2, "2"), Row(6, 2, "2"), Row(7, 1, "1"), Row(8, 3, "3")}},
      {"stopped, no longer named",
       8,
       "",
       "",
       {Row(5, 2, "2"), Row(6, 2, "2"), Row(7, 3, "3"), Row(8, 0, "0")}},
      {"listed without rows: not started even when named",
       6,
       "5,7,",
       "",
       {Row(5, 0, "0"), Row(6, 1, "1"), Row(7, 0, "0"), Row(8, 3, "3")}},
      {"listed without rows, billid stopped",
       8,
       "5,",
       "",
       {Row(5, 0, "0"), Row(6, 2, "2"), Row(7, 3, "3"), Row(8, 3, "3")}},
      {"listed with rows: each by the rows still naming it",
       6,
       "5,6,5,8,",
       "3,",
       {Row(5, 1, "1"), Row(6, 0, "0"), Row(7, 3, "3"), Row(8, 0, "0")}},
  };
  for (const Case& c : cases) {
    for (auto [order, state] : {std::pair{5, 2}, {6, 2}, {7, 3}, {8, 3}})
      SetState(order_, order, state);
    EXPECT_EQ(Orders()->DeleteBillAlterDD(order_, c.billid, 0, c.orders, "", c.rows), Variant())
        << c.why;
    EXPECT_EQ(States(), c.states) << c.why;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

// A state written by a recount, a putting back or a stop is a change of its order: the mark of
// each order whose state it changes moves on once, as this workstation's change, so a window that
// read the order before is told; a call that leaves the states as they are moves nothing.
TEST_F(CreateDDFulfilmentTest, AStateWrittenIsAChangeOfItsOrderWhenItIsAnother) {
  Order(5, {{0, 101, 10}});
  Order(6, {{0, 101, 10}});
  Order(7, {{0, 101, 10}});
  Bill(1, {{5, 101, 10}, {6, 101, 4}});
  const int32_t t = order_;
  struct Case {
    const char* why;
    std::function<Variant(ICreateDD&)> call;
    Lines versions;  // order and version of every mark moved so far
  } cases[] = {
      {"5 recounted: carried in full",
       [t](ICreateDD& o) { return o.AlterDDTag(t, 5, "", "", ""); },
       {Row(5, 1)}},
      {"5 recounted again",
       [t](ICreateDD& o) { return o.AlterDDTag(t, 5, "", "", ""); },
       {Row(5, 1)}},
      {"a list recounted: 6 carried in part, 5 as it was",
       [t](ICreateDD& o) { return o.AlterDDTag(t, 0, "5,6,5,", "", "1,"); },
       {Row(5, 1), Row(6, 1)}},
      {"a list stopped",
       [t](ICreateDD& o) { return o.AlterDD(t, 0, 3, "7,6,"); },
       {Row(5, 1), Row(6, 2), Row(7, 1)}},
      {"stopped again",
       [t](ICreateDD& o) { return o.AlterDD(t, 0, 3, "6,"); },
       {Row(5, 1), Row(6, 2), Row(7, 1)}},
      {"7 put back: named by no bill",
       [t](ICreateDD& o) { return o.DeleteBillAlterDD(t, 7, 0, "", "", ""); },
       {Row(5, 1), Row(6, 2), Row(7, 2)}},
      {"an order not there",
       [t](ICreateDD& o) { return o.AlterDD(t, 9, 1, ""); },
       {Row(5, 1), Row(6, 2), Row(7, 2)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(*Orders()), Variant()) << c.why;
    EXPECT_EQ(Query("select l_rowid, l_version from ta_ChangeStamp where l_tableid = $1 and"
                    " l_version > 0 order by l_rowid",
                    {order_}),
              c.versions)
        << c.why;
  }
  EXPECT_EQ(States(), (Lines{Row(5, 2, "2"), Row(6, 3, "3"), Row(7, 0, "0")}));
  EXPECT_EQ(Query("select distinct l_computer from ta_ChangeStamp where l_version > 0"),
            Lines{workstation_.computerName()});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CreateDDFulfilmentTest, StoppingAndReopening) {
  Order(5, {{0, 101, 10}, {0, 102, 1}}, 1);
  Order(6, {{0, 101, 10}}, 1);
  Order(7, {{0, 101, 10}}, 0);
  EXPECT_EQ(Orders()->AlterDD(order_, 5, 3, ""), Variant());
  EXPECT_EQ(States(), (Lines{Row(5, 3, "3,3"), Row(6, 1, "1"), Row(7, 0, "0")}));
  // With a list the billid is not read.
  EXPECT_EQ(Orders()->AlterDD(order_, 7, 1, "5,6,"), Variant());
  EXPECT_EQ(States(), (Lines{Row(5, 1, "1,1"), Row(6, 1, "1"), Row(7, 0, "0")}));
  EXPECT_EQ(Orders()->CheckDDDelete(order_, 5), Variant::Int(1));
}

TEST_F(CreateDDFulfilmentTest, AFailedCallChangesNoOrder) {
  Order(5, {{0, 101, 10}}, 1);
  Order(6, {{0, 101, 10}}, 1);
  const int32_t t = order_;
  struct Case {
    const char* why;
    std::function<Variant(ICreateDD&)> call;
  } cases[] = {
      {"a list without its closing comma", [t](ICreateDD& o) { return o.AlterDD(t, 0, 3, "5,6"); }},
      {"a word in the list", [t](ICreateDD& o) { return o.AlterDD(t, 0, 3, "5,x,"); }},
      {"not a number", [t](ICreateDD& o) { return o.AlterDDTag(t, 5, "5,6);--,", "", ""); }},
      {"a list without its closing comma, as a deletion puts it back",
       [t](ICreateDD& o) { return o.DeleteBillAlterDD(t, 5, 0, "5,6", "", ""); }},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    EXPECT_EQ(c.call(*Orders()), Variant::Int(1)) << c.why;
    EXPECT_EQ(States(), (Lines{Row(5, 1, "1"), Row(6, 1, "1")})) << c.why;
    EXPECT_EQ(messages_.Count(), 1u) << c.why;
  }
  // Head and rows change together or not at all: another workstation holds the rows.
  messages_.Clear();
  {
    const TableHold hold(accountSet_.name(), {"ta_" + S(order_ + 1)});
    EXPECT_EQ(Orders()->AlterDD(order_, 5, 3, ""), Variant::Int(1));
  }
  EXPECT_EQ(Query("select l_ddtag from ta_" + S(order_) + " order by l_billid"), (Lines{"1", "1"}));
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].caption, "提示");
}

// One order list, read as each form reads it: written at once, it is an IN list less its
// closing comma, and a list the statement would refuse fails the call and changes nothing;
// recounted order by order, it is walked and each entry read as atoi reads it. An empty list
// always means order `billid` (2 here).
TEST_F(CreateDDFulfilmentTest, EachFormReadsTheOrderListByItsOwnRule) {
  Order(1, {{0, 101, 10}}, 1);
  Order(2, {{0, 101, 10}}, 1);
  const int32_t t = order_;
  using After = std::optional<std::pair<int, int>>;  // orders 1 and 2 after the call; nullopt:
                                                     // refused
  const std::function<Variant(ICreateDD&, const std::string&)> forms[] = {
      [t](ICreateDD& o, const std::string& l) { return o.AlterDD(t, 2, 3, l); },
      [t](ICreateDD& o, const std::string& l) { return o.AlterDDTag(t, 2, l, "", ""); },
      [t](ICreateDD& o, const std::string& l) { return o.AlterDDTag(t, 2, l, "", "7,"); },
      [t](ICreateDD& o, const std::string& l) { return o.DeleteBillAlterDD(t, 2, 0, l, "", ""); },
      [t](ICreateDD& o, const std::string& l) { return o.DeleteBillAlterDD(t, 2, 0, l, "", "7,"); },
  };
  const char* formNames[] = {"AlterDD", "AlterDDTag whole", "AlterDDTag walked",
                             "DeleteBillAlterDD whole", "DeleteBillAlterDD walked"};
  std::string longList;
  for (int i = 0; i < 5000; ++i) longList += "2,";
  longList += "1,";
  const After refused;
  struct Case {
    std::string list;
    After after[5];  // per form, in the order above
  } cases[] = {
      {"1,,2,", {refused, refused, {{0, 0}}, refused, {{0, 0}}}},
      {"", {{{1, 3}}, {{1, 0}}, {{1, 0}}, {{1, 0}}, {{1, 0}}}},
      {",", {refused, refused, {{1, 1}}, refused, {{1, 1}}}},  // walked: order 0, no such order
      {"a,1", {refused, refused, {{1, 1}}, refused, {{1, 1}}}},
      // Blanks stand in an IN list; the walk reads " 1" and drops " 2 " after the last comma.
      {" 1, 2 ", {{{3, 3}}, {{2, 2}}, {{0, 1}}, {{0, 0}}, {{0, 1}}}},
      {longList, {{{3, 3}}, {{2, 2}}, {{0, 0}}, {{0, 0}}, {{0, 0}}}},
  };
  for (const Case& c : cases) {
    for (size_t f = 0; f < std::size(forms); ++f) {
      const std::string why = std::string(formNames[f]) + " \"" + c.list.substr(0, 12) + "\"";
      for (int32_t order : {1, 2}) SetState(order_, order, 1);
      messages_.Clear();
      const Variant answer = forms[f](*Orders(), c.list);
      const auto [first, second] = c.after[f].value_or(std::pair{1, 1});
      EXPECT_EQ(States(), (Lines{Row(1, first, S(first)), Row(2, second, S(second))})) << why;
      EXPECT_EQ(answer, c.after[f] ? Variant() : Variant::Int(1)) << why;
      EXPECT_EQ(messages_.Count(), c.after[f] ? 0u : 1u) << why;
    }
  }
}

TEST_F(CreateDDFulfilmentTest, DDRecordOffersTheOrdersOfAPicker) {
  accountSet_.Exec("insert into ta_72 (l_id, l_3013) values (1, '成品库')");
  accountSet_.Exec("insert into ta_70 (l_id, l_3011) values (10001, '客户甲')");
  Order(1, {{0, 101, 1}}, 0);
  Order(2, {{0, 101, 1}}, 1, Today(-1), 1);
  Order(3, {{0, 101, 1}}, 2);
  Order(4, {{0, 101, 1}}, 3);
  Order(5, {{0, 101, 1}}, db::Param::Null());
  Order(6, {{0, 101, 1}}, 0, Today(1));  // after the login date
  accountSet_.Exec("update ta_" + S(order_) + " set ll_" + S(head_) + " = 1, ll_" + S(head_ + 1) +
                   " = '加急', ll_" + S(head_ + 3) + " = 10001");
  const std::string firstId = Query("select l_id from ta_" + S(order_) + " where l_billid = 1")[0];
  EXPECT_EQ(
      GridLines(Orders()->DDRecord(order_, 0, 0, 0, "")),
      (Lines{"columns 12",
             Row(firstId, 0, 0, Today(), 1, "制单人", "", "成品库", "加急", "客户甲", 1, 10001),
             Row(std::stoi(firstId) + 1, 1, 1, Today(-1), 2, "制单人", "", "成品库", "加急",
                 "客户甲", 1, 10001)}));

  struct Case {
    int32_t tag, named, aid;
    const char* list;
    std::vector<int32_t> orders;
  } cases[] = {
      {1, 3, 0, "", {1, 2, 3}},    {1, 0, 0, "4,5,", {1, 2, 4, 5}},
      {0, 0, 1, "", {2}},          {2, 0, 0, "", {3}},
      {3, 0, 0, "", {4}},          {3, 0, 1, "", {}},
      {4, 0, 0, "", {1, 3, 4, 5}}, {5, 0, 0, "", {}},
  };
  for (const Case& c : cases) {
    auto grid = PackedGrid::FromVariant(Orders()->DDRecord(order_, c.tag, c.named, c.aid, c.list));
    ASSERT_TRUE(grid) << c.tag;
    EXPECT_EQ(grid->Columns(), 12) << c.tag;
    std::vector<int32_t> listed;
    for (int r = 0; r < grid->Rows(); ++r) listed.push_back(std::stoi(grid->CellString(r, 4)));
    EXPECT_EQ(listed, c.orders) << c.tag << " " << c.named << " " << c.aid << " " << c.list;
  }
  // Its rows table is an order table too; a bill type is not.
  EXPECT_EQ(Orders()->DDRecord(bill_, 0, 0, 0, ""), Variant());
  EXPECT_EQ(messages_.Count(), 0u);
}

}  // namespace
}  // namespace koval::test
