#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <utility>

#include "common/BinaryRecord.h"
#include "tests/server/bills/BillTableFixture.h"
#include "tests/support/AdvisoryLockWait.h"
#include "tests/support/Command.h"
#include "tests/support/DesignerChanges.h"
#include "tests/support/OperatorLogin.h"

namespace koval::test {
namespace {

// A head and two rows of the test bill, as the bill window writes them.
const std::string kHead = "1,'急件',50004,7,";
const std::string kRow1 = "50004,'2.5','2024-03-01',3,'电汇',50004,'第一行',\t;";
const std::string kRow2 = "0,'4','',0,'',0,'',\t;";

class BillTableSave : public BillTableFixture {
 protected:
  void SetUp() override { bill_ = DefineTestBill(); }

  Lines Heads() {
    return Query(
        "select l_billid, l_tableDetail, l_date::date, l_recordmen, l_Aid, l_aidmen,"
        " l_DDbillid, l_DDTag, l_DDMoreBill, l_DDdate::date, l_savedate is not null,"
        " l_UNAid, ll_" +
        S(bill_.head[0]) + ", ll_" + S(bill_.head[1]) + ", ll_" + S(bill_.head[2]) + ", ll_" +
        S(bill_.head[3]) + " from ta_" + S(bill_.id) + " order by l_id");
  }
  Lines Rows() {
    return Query(
        "select l_billid, l_id, l_fathertableid, l_date::date, l_DDbillid,"
        " l_DDNumberID, l_DDTag, l_" +
        S(bill_.body[0]) + ", l_" + S(bill_.body[1]) + ", l_" + S(bill_.body[2]) + "::date, l_" +
        S(bill_.body[3]) + ", al_" + S(bill_.body[3]) + ", l_" + S(bill_.body[4]) + ", l_" +
        S(bill_.body[5]) + " from ta_" + S(bill_.id + 1) + " order by l_billid, l_id");
  }
  // The bill type `bill` changed by its designer as `change` says; the writer agrees.
  void Redesign(int32_t bill,
                const std::function<void(std::vector<HeadField>&, std::vector<Field>&)>& change) {
    db::Connection c;
    accountSet_.Open(c);
    const auto told = RedesignBill(c, bill, change);
    ASSERT_TRUE(told);
  }
  Lines Links() {
    return Query("select l_DDbillid, l_DDNumberID from ta_" + S(bill_.id + 1) +
                 " order by l_billid, l_id");
  }

  TestBill bill_;
};

TEST_F(BillTableSave, ANewBillIsNumberedAndStoredWhole) {
  BillSaveRecord record = Record(99, true);
  record.DDBillID = 5;
  record.DDTag = 1;
  record.DDMoreBill = "5,6,";
  record.DDDate = "2024-02-01";
  EXPECT_EQ(Save(bill_.id, record, kRow1 + kRow2, kHead, "5,6,", "11,12,"), Variant::Int(1));
  EXPECT_EQ(Heads(), Lines{Row(1, bill_.id + 1, "2024-03-05", LoggedInOperator(), 0, "null", 5, 1,
                               "5,6,", "2024-02-01", "t", "null", 1, "急件", kProduct, 7)});
  EXPECT_EQ(
      Rows(),
      (Lines{Row(1, 1, bill_.id, "2024-03-05", 5, 11, 1, kProduct, "2.5", "2024-03-01", 3, "电汇",
                 kProduct, "第一行"),
             Row(1, 2, bill_.id, "2024-03-05", 6, 12, 1, 0, "4", "1900-01-01", 0, "", 0, "")}));
  EXPECT_EQ(Save(bill_.id, Record(1, true), kRow1, kHead), Variant::Int(2));
  EXPECT_EQ(Query("select l_billid from ta_" + S(bill_.id) + " order by l_id"), (Lines{"1", "2"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableSave, ASavedBillIsWrittenAgainUnderItsNumber) {
  ASSERT_EQ(Save(bill_.id, Record(0, true), kRow1 + kRow2, kHead), Variant::Int(1));
  ASSERT_EQ(Save(bill_.id, Record(0, true), kRow1, kHead), Variant::Int(2))
      << (messages_.Count() ? messages_.Messages()[0].text : "");
  // An audited bill is not saved again: its audit is taken back first. Its maker is here: another
  // operator audits it.
  OtherMaker(accountSet_.ztId(), "李四").Make([&] { Bills()->SetAid(bill_.id, 1, "李四"); });
  EXPECT_EQ(SaveAsRead(bill_.id, Record(1, false, "2024-03-06"), kRow2, "2,'改',0,0,"),
            Variant::Int(0));
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "此单据已经由李四审核,不能再次保存!");
  Bills()->CanelAid(bill_.id, 1);
  Bills()->SetCheckUNAID(bill_.id, 1, 0);
  const std::string before = Query("select l_id from ta_" + S(bill_.id) + " where l_billid = 1")[0];

  EXPECT_EQ(SaveAsRead(bill_.id, Record(1, false, "2024-03-06"), kRow2, "2,'改',0,0,"),
            Variant::Int(1));
  EXPECT_EQ(Heads(), (Lines{Row(2, bill_.id + 1, "2024-03-05", LoggedInOperator(), 0, "null", 0, 0,
                                "", "1900-01-01", "t", "null", 1, "急件", kProduct, 7),
                            Row(1, bill_.id + 1, "2024-03-06", LoggedInOperator(), 0, "null", 0, 0,
                                "", "1900-01-01", "t", "null", 2, "改", 0, 0)}));
  EXPECT_GT(std::stoi(Query("select l_id from ta_" + S(bill_.id) + " where l_billid = 1")[0]),
            std::stoi(before));
  EXPECT_EQ(Query("select l_billid, l_id, l_date::date from ta_" + S(bill_.id + 1) +
                  " order by l_billid, l_id"),
            (Lines{Row(1, 1, "2024-03-06"), Row(2, 1, "2024-03-05")}));
}

// A number not used yet is simply stored; the window asks first before it overwrites another.
TEST_F(BillTableSave, ABillThatIsNotNewKeepsTheNumberItCarries) {
  EXPECT_EQ(Save(bill_.id, Record(40, false), kRow1, kHead), Variant::Int(40));
  EXPECT_EQ(Query("select l_billid from ta_" + S(bill_.id + 1)), Lines{"40"});
  EXPECT_EQ(Bills()->billid(bill_.id), Variant::Int(41));
}

TEST_F(BillTableSave, RefusedSavesChangeNothing) {
  ASSERT_EQ(Save(bill_.id, Record(0, true), kRow1 + kRow2, kHead), Variant::Int(1));
  const Lines before = Snapshot();
  struct Case {
    const char* why;
    Variant para;
    std::string grid = kRow1;
    std::string head = kHead;
    std::string strNumberId = "";
    size_t messages = 1;
  } cases[] = {
      {"a saved bill numbered 0", Record(0, false).ToVariant(), kRow1, kHead, "", 0},
      {"a saved bill numbered below 0", Record(-2, false).ToVariant(), kRow1, kHead, "", 0},
      {"a head without its closing comma", Record(1, false).ToVariant(), kRow1, "1,'急件',50004,7"},
      {"a head text without quotes", Record(1, false).ToVariant(), kRow1, "1,急件,50004,7,"},
      {"a quote that is not doubled", Record(1, false).ToVariant(), kRow1, "1,'O'Neil',50004,7,"},
      {"an expression for a value", Record(1, false).ToVariant(), kRow1, "1+1,'急件',50004,7,"},
      {"a quote left open", Record(1, false).ToVariant(), "50004,'2.5,\t;"},
      {"a row not closed", Record(1, false).ToVariant(),
       "50004,'2.5','2024-03-01',3,'电汇',50004,'第一行',"},
      {"text after the last row", Record(1, false).ToVariant(), kRow1 + "0);"},
      {"a row a value short", Record(1, false).ToVariant(), kRow1 + "0,'4','',0,'',0,\t;"},
      {"a head a value short", Record(1, false).ToVariant(), kRow1, "1,'急件',50004,"},
      {"a value the column cannot hold", Record(1, false).ToVariant(),
       "'abc','2.5','2024-03-01',3,'电汇',50004,'第一行',\t;"},
      {"a source-row list that is not numbers", Record(1, false).ToVariant(), kRow1, kHead,
       "1;drop,"},
      {"a record short of its 340 bytes",
       Variant::Bytes(Record(1, false).ToBytes().substr(0, 339))},
      {"no record at all", Variant::Int(1)},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    EXPECT_EQ(Bills()->SaveBillData(bill_.id, c.para, c.grid, c.head, "", c.strNumberId),
              Variant::Int(0))
        << c.why;
    EXPECT_EQ(ChangesSince(before), Lines{}) << c.why;
    ASSERT_EQ(messages_.Count(), c.messages) << c.why;
    if (c.messages) {
      EXPECT_EQ(messages_.Messages()[0].caption, "提示") << c.why;
    }
  }
}

TEST_F(BillTableSave, ValuesAreDataWhateverTheyHold) {
  const std::string note = "x'); drop table ta_1; --";
  const std::string grid =
      "0,'1','',0,'',0,'x''); drop table ta_1; --',\t;"
      "0,'1','',0,'a\t;b,''c''',0,'',\t;";
  ASSERT_EQ(Save(bill_.id, Record(0, true), grid, "1,'O''Neil'', 1);--',0,0,"), Variant::Int(1));
  EXPECT_EQ(Query("select ll_" + S(bill_.head[1]) + " from ta_" + S(bill_.id)),
            Lines{"O'Neil', 1);--"});
  EXPECT_EQ(Query("select l_" + S(bill_.body[5]) + ", al_" + S(bill_.body[3]) + " from ta_" +
                  S(bill_.id + 1) + " order by l_id"),
            (Lines{Row(note, ""), "|a\t;b,'c'"}));
  EXPECT_EQ(Query("select l_1 from ta_1"), Lines{});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableSave, RowsTakeTheirOrderLinks) {
  struct Case {
    const char* why;
    std::string strBillId;
    std::string strNumberId;
    Lines links;
  } cases[] = {
      {"no lists: the record's order", "", "", {"5|0", "5|0", "5|0"}},
      {"a link per row", "7,8,9,", "21,22,23,", {"7|21", "8|22", "9|23"}},
      {"fewer source rows than rows", "7,8,", "21,", {"7|21", "7|0", "7|0"}},
      {"rows entered by hand", "7,,", "21,,0,", {"7|21", "0|0", "0|0"}},
      {"fewer orders than source rows", "7,", "21,22,", {"7|21", "0|22", "0|0"}},
  };
  for (const Case& c : cases) {
    BillSaveRecord record = Record(1, false);
    record.DDBillID = 5;
    ASSERT_EQ(
        SaveAsRead(bill_.id, record, kRow1 + kRow2 + kRow2, kHead, c.strBillId, c.strNumberId),
        Variant::Int(1))
        << c.why;
    EXPECT_EQ(Links(), c.links) << c.why;
  }
}

TEST_F(BillTableSave, AnEmptyGridSavesTheHeadAlone) {
  EXPECT_EQ(Save(bill_.id, Record(0, true, ""), "", "0,'',0,'',"), Variant::Int(1));
  EXPECT_EQ(Heads(), Lines{Row(1, bill_.id + 1, "1900-01-01", LoggedInOperator(), 0, "null", 0, 0,
                               "", "1900-01-01", "t", "null", 0, "", 0, 0)});
  EXPECT_EQ(Rows(), Lines{});
}

// A bill of more values than one statement may bind is written by several, every row under the
// bill's number.
TEST_F(BillTableSave, ABillOfMoreValuesThanOneStatementBindsIsStoredWhole) {
  constexpr int kRows = 8000;
  std::string grid;
  for (int r = 1; r <= kRows; ++r)
    grid += "50004,'" + S(r) + ".5','2024-03-01',3,'付" + S(r) + "',50004,'行" + S(r) + "',\t;";
  ASSERT_EQ(Save(bill_.id, Record(0, true), grid, kHead), Variant::Int(1));
  EXPECT_EQ(Query("select count(*), count(distinct l_id), min(l_id), max(l_id), min(l_billid),"
                  " max(l_billid), sum(l_" +
                  S(bill_.body[1]) + "::numeric)::bigint, count(distinct l_" + S(bill_.body[5]) +
                  ") from ta_" + S(bill_.id + 1)),
            Lines{Row(kRows, kRows, 1, kRows, 1, 1, kRows * (kRows + 1) / 2 + kRows / 2, kRows)});
  EXPECT_EQ(Query("select l_" + S(bill_.body[1]) + ", al_" + S(bill_.body[3]) + ", l_" +
                      S(bill_.body[5]) + " from ta_" + S(bill_.id + 1) + " where l_id = $1",
                  {kRows}),
            Lines{Row(S(kRows) + ".5", "付" + S(kRows), "行" + S(kRows))});
}

// An order is stored in its own tables with the fields of the bill type it was defined on.
TEST_F(BillTableSave, AnOrderTakesTheFieldsOfItsBillType) {
  EXPECT_EQ(Save(52, Record(0, true), "50004,'3','0','10','30',1,0,\t;", "0,12,"), Variant::Int(1));
  EXPECT_EQ(Query("select l_billid, ll_145, ll_151 from ta_52"), Lines{Row(1, 0, 12)});
  EXPECT_EQ(Query("select l_billid, l_fathertableid, l_230, l_236, l_247, l_1074 from ta_53"),
            Lines{Row(1, 52, kProduct, "3", "30", 1)});
}

// Whether or not this process has saved a bill of the type before (and then draws the number
// with the lock), the number is drawn once the lock is granted.
TEST_F(BillTableSave, TwoWorkstationsNeverDrawOneNumber) {
  int32_t stored = 0;  // the highest number stored so far
  for (const bool savedBefore : {false, true}) {
    if (savedBefore)
      ASSERT_EQ(Save(bill_.id, Record(0, true), kRow1, kHead), Variant::Int(++stored));
    const int32_t drawnElsewhere = ++stored;
    db::Connection other;
    accountSet_.Open(other);
    other.BeginTrans();
    // Another save of the bill type holds the table's id lock and has drawn its number.
    other.Execute("select pg_advisory_xact_lock(hashtextextended($1, 0))",
                  {"koval.ids.ta_" + S(bill_.id)});
    other.Execute("insert into ta_" + S(bill_.id) + " (l_billid) values ($1)", {drawnElsewhere});

    std::future<Variant> save = std::async(
        std::launch::async, [&] { return Save(bill_.id, Record(0, true), kRow1, kHead); });
    ASSERT_TRUE(test::AwaitAdvisoryLockWaiter(accountSet_)) << savedBefore;
    other.CommitTrans();
    EXPECT_EQ(save.get(), Variant::Int(++stored)) << savedBefore;
  }
}

// A save keeps its bill type's fields between calls; another workstation's change of them (here
// the head's first and third control trading places in a modification in place) serves the very
// next save.
TEST_F(BillTableSave, FieldsChangedElsewhereServeTheNextSave) {
  const auto firstAndThird = [&](int32_t bill) {
    return Query("select ll_" + S(bill_.head[0]) + ", ll_" + S(bill_.head[2]) + " from ta_" +
                 S(bill_.id) + " where l_billid = " + S(bill));
  };
  ASSERT_EQ(Save(bill_.id, Record(0, true), kRow1, kHead), Variant::Int(1));
  EXPECT_EQ(firstAndThird(1), Lines{Row(1, kProduct)});
  Redesign(bill_.id,
           [](std::vector<HeadField>& head, std::vector<Field>&) { std::swap(head[0], head[2]); });
  ASSERT_EQ(Save(bill_.id, Record(0, true), kRow1, kHead), Variant::Int(2));
  EXPECT_EQ(firstAndThird(2), Lines{Row(kProduct, 1)});
  EXPECT_EQ(messages_.Count(), 0u);
}

// A save is read and checked before its bill type's lock by the fields this process kept last; a
// change of them elsewhere since (here the body's last field taken away) is answered by the fields
// in force: a row of the old width is refused as the window's outdated, one of the new width is
// stored.
TEST_F(BillTableSave, ASaveReadByFieldsChangedSinceAnswersByTheFieldsInForce) {
  struct Case {
    const char* name;
    std::string row;
    Variant answer;
    Lines stored;
    std::string told;
  } cases[] = {
      {"甲单", kRow1, Variant::Int(0), {Row(1, kProduct)}, "第1行数据个数与明细字段数不符"},
      {"乙单",
       "50004,'2.5','2024-03-01',3,'电汇',50004,\t;",
       Variant::Int(2),
       {Row(1, kProduct), Row(2, kProduct)},
       ""},
  };
  for (const Case& c : cases) {
    const TestBill bill = DefineTestBill(c.name);
    ASSERT_EQ(Save(bill.id, Record(0, true), kRow1, kHead), Variant::Int(1)) << c.name;
    Redesign(bill.id, [](std::vector<HeadField>&, std::vector<Field>& body) { body.pop_back(); });
    messages_.Clear();
    EXPECT_EQ(Save(bill.id, Record(0, true), c.row, kHead), c.answer) << c.name;
    EXPECT_EQ(Query("select l_billid, l_" + S(bill.body[4]) + " from ta_" + S(bill.id + 1) +
                    " order by l_billid"),
              c.stored)
        << c.name;
    EXPECT_EQ(messages_.Count(), c.told.empty() ? 0u : 1u) << c.name;
    if (!c.told.empty() && messages_.Count() > 0)
      EXPECT_EQ(messages_.Messages()[0].text, c.told) << c.name;
  }
}

// The session keeps a bill's write planned for the next bill of its shape; a field whose type
// changed elsewhere since (the same statement text) is written by the type in force.
TEST_F(BillTableSave, ABillOfTheSameShapeAfterAFieldsTypeChangedIsStoredByTheNewType) {
  ASSERT_EQ(Save(bill_.id, Record(0, true), kRow1, kHead), Variant::Int(1));
  ASSERT_EQ(Save(bill_.id, Record(0, true), kRow1, kHead), Variant::Int(2));
  const std::string remark = "l_" + S(bill_.body[5]);
  // The note made a number: the notes stored do not carry over.
  Redesign(bill_.id,
           [](std::vector<HeadField>&, std::vector<Field>& body) { body[5].type = "整数型"; });
  const std::string row = "50004,'2.5','2024-03-01',3,'电汇',50004,'12',\t;";
  EXPECT_EQ(Save(bill_.id, Record(0, true), row, kHead), Variant::Int(3));
  EXPECT_EQ(messages_.Count(), 0u) << messages_.Messages()[0].text;
  EXPECT_EQ(
      Query("select l_billid, " + remark + " from ta_" + S(bill_.id + 1) + " order by l_billid"),
      (Lines{Row(1, "null"), Row(2, "null"), Row(3, 12)}));
}

// Whether the bill type's order table checks what a bill takes is kept between saves too: turned
// on elsewhere, it refuses the next save that takes more than the order holds.
TEST_F(BillTableSave, AnOrderCheckTurnedOnElsewhereRefusesTheNextSave) {
  const int32_t order = DefineOrderOf(bill_);
  ASSERT_GT(order, 0);
  accountSet_.Exec("insert into ta_" + S(order) + " (l_billid, l_date) values (1, '2024-03-01')");
  accountSet_.Exec("insert into ta_" + S(order + 1) + " (l_billid, l_id, l_" + S(bill_.body[0]) +
                       ", l_" + S(bill_.body[1]) + ") values (1, 1, $1, 2)",
                   {kProduct});
  // 2.5 taken of the order's 2.
  BillSaveRecord record = Record(0, true);
  record.DDBillID = 1;
  ASSERT_EQ(Save(bill_.id, record, kRow1, kHead, "1,", "1,"), Variant::Int(1));
  accountSet_.Exec("delete from ta_" + S(bill_.id) + "; delete from ta_" + S(bill_.id + 1));
  // The check turned on as the order's designer turns it on.
  auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
  ASSERT_TRUE(orders);
  ASSERT_EQ(Told(orders->ModifyDD(order, "领料订单", "库存管理", bill_.id, bill_.body[0],
                                  bill_.body[1], 1, 1, Variant())),
            Lines{});
  ASSERT_FALSE(orders.Failed());
  EXPECT_EQ(Save(bill_.id, record, kRow1, kHead, "1,", "1,"), Variant::Int(-1));
  EXPECT_EQ(Query("select count(*) from ta_" + S(bill_.id + 1)), Lines{"0"});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableSave, CalledThroughMtcall) {
  int status = -1;
  const std::string output = RunCommand(
      std::string(KOVAL_MTCALL) + " Billcore.BillTable SaveBillData " + S(bill_.id) + " " +
          HexWord(Record(0, true).ToBytes()) + " \"0,'1','',0,'',0,'',\t;\" \"0,'',0,0,\" '' ''",
      status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "int\n1\n");
  EXPECT_EQ(Query("select count(*) from ta_" + S(bill_.id + 1)), Lines{"1"});
}

}  // namespace
}  // namespace koval::test
