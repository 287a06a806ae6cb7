// What the bill storage refuses because its tables cannot hold it, or no shop can have it: a
// figure that is no finite number, a number beyond its column's range, a text over its field's
// length, a date that is no date, a bill type that does not exist. Each is refused in words that
// name the row and the field, and nothing is stored.
#include <functional>
#include <future>
#include <map>
#include <utility>

#include "common/serverframe/MethodFrame.h"
#include "common/serverframe/WorkKind.h"
#include "server/billcore/IAlterData.h"

#include "server/billcore/IDeleteTable.h"
#include "tests/server/bills/BillTableFixture.h"
#include "tests/support/OperatorLogin.h"

namespace koval::test {
namespace {

// The test bill's head (仓库, 备注, 产品, 经办人) and one row (产品, 数量, 日期, 付款方式 with its
// text, 发货产品, 备注), as the bill window writes them; each case changes one value.
struct Values {
  std::string warehouse = "1", headNote = "'急件'", headProduct = "50004", handler = "7";
  std::string product = "50004", quantity = "'2.5'", date = "'2024-03-01'", note = "'第一行'";
  std::string Head() const {
    return warehouse + "," + headNote + "," + headProduct + "," + handler + ",";
  }
  std::string Grid() const {
    return product + "," + quantity + "," + date + ",3,'电汇',50004," + note + ",\t;";
  }
};

class BillTableRefusals : public BillTableFixture {
 protected:
  void SetUp() override { bill_ = DefineTestBill(); }

  // The call refused in these words, as a failed call, the database unchanged.
  void ExpectRefused(const std::string& why, const std::function<Variant()>& call,
                     const Variant& answer, const std::string& told) {
    const Lines before = Snapshot();
    messages_.Clear();
    EXPECT_EQ(call(), answer) << why;
    EXPECT_EQ(ChangesSince(before), Lines{}) << why;
    ASSERT_EQ(messages_.Count(), 1u) << why;
    EXPECT_EQ(messages_.Messages()[0].text, told) << why;
    EXPECT_EQ(messages_.Messages()[0].caption, "提示") << why;
  }

  TestBill bill_;
};

TEST_F(BillTableRefusals, SaveBillDataRefusesWhatItsColumnsCannotHold) {
  const std::string longNote(5000, 'x');
  struct Case {
    const char* why;
    std::function<void(Values&, BillSaveRecord&)> change;
    std::string told;
  } cases[] = {
      {"a quantity of NaN", [](Values& v, auto&) { v.quantity = "'NaN'"; },
       "第1行的数量不是有效的数字: \"NaN\""},
      {"a quantity of Infinity", [](Values& v, auto&) { v.quantity = "'Infinity'"; },
       "第1行的数量不是有效的数字: \"Infinity\""},
      {"a quantity of -infinity", [](Values& v, auto&) { v.quantity = "'-infinity'"; },
       "第1行的数量不是有效的数字: \"-infinity\""},
      {"a quantity of nan", [](Values& v, auto&) { v.quantity = "'nan'"; },
       "第1行的数量不是有效的数字: \"nan\""},
      {"a quantity beyond a double", [](Values& v, auto&) { v.quantity = "'1e999'"; },
       "第1行的数量不是有效的数字: \"1e999\""},
      {"a quantity no sum of a period could carry",
       [](Values& v, auto&) { v.quantity = "'1e308'"; }, "第1行的数量不是有效的数字: \"1e308\""},
      {"a quantity beyond the figures' bound",
       [](Values& v, auto&) { v.quantity = "'1,000,000,000,000'"; },
       "第1行的数量超出范围(整数部分最多12位): \"1,000,000,000,000\""},
      {"a quantity with a unit", [](Values& v, auto&) { v.quantity = "'2.5kg'"; },
       "第1行的数量不是有效的数字: \"2.5kg\""},
      {"a row's product id beyond an integer", [](Values& v, auto&) { v.product = "99999999999"; },
       "第1行的产品超出范围(-2147483648至2147483647): \"99999999999\""},
      {"a head id beyond an integer", [](Values& v, auto&) { v.headProduct = "2147483648"; },
       "表头的产品超出范围(-2147483648至2147483647): \"2147483648\""},
      {"a text for an id", [](Values& v, auto&) { v.warehouse = "'成品库'"; },
       "表头的仓库必须是整数: \"成品库\""},
      {"a row's note of 5,000 characters over 200",
       [&](Values& v, auto&) { v.note = "'" + longNote + "'"; },
       "第1行的备注最长200个字符,现有5000个字符"},
      {"a head note of 201 Chinese characters",
       [](Values& v, auto&) {
         std::string note;
         for (int i = 0; i < 201; ++i) note += "字";
         v.headNote = "'" + note + "'";
       },
       "表头的备注最长200个字符,现有201个字符"},
      {"a row's date that is no day", [](Values& v, auto&) { v.date = "'2024-13-45'"; },
       "第1行的日期不是有效的日期: \"2024-13-45\""},
      {"a row's date of infinity", [](Values& v, auto&) { v.date = "'infinity'"; },
       "第1行的日期不是有效的日期: \"infinity\""},
      {"a bill date of February 30th", [](auto&, BillSaveRecord& r) { r.Date = "2024-02-30"; },
       "单据日期不是有效的日期: \"2024-02-30\""},
      {"a recorder's name of 21 characters, no operator's",
       [](auto&, BillSaveRecord& r) { r.RecordMen = std::string(21, 'a'); },
       "录入人" + std::string(21, 'a') + "不是当前登录的操作员!"},
  };
  for (const Case& c : cases) {
    Values values;
    BillSaveRecord record = Record(0, true);
    c.change(values, record);
    ExpectRefused(
        c.why, [&] { return Save(bill_.id, record, values.Grid(), values.Head()); },
        Variant::Int(0), c.told);
  }
  // What fits is stored: the longest note, the largest id, a date with its time of day, a figure
  // with thousands marks.
  Values fits;
  fits.note = "'" + std::string(200, 'x') + "'";
  fits.product = "2147483647";
  fits.date = "'2024-03-01 08:30:00'";
  fits.quantity = "'  -1,500.0 '";
  messages_.Clear();
  EXPECT_EQ(Save(bill_.id, Record(0, true), fits.Grid(), fits.Head()), Variant::Int(1));
  EXPECT_EQ(
      Query("select l_" + S(bill_.body[0]) + ", l_" + S(bill_.body[1]) + ", l_" + S(bill_.body[2]) +
            ", length(l_" + S(bill_.body[5]) + ") from ta_" + S(bill_.id + 1)),
      Lines{Row("2147483647", "-1500", "2024-03-01 08:30:00", "200")});
  EXPECT_EQ(messages_.Count(), 0u);
}

// Values for the fields of a delivered bill type as the bill window sends them (texts empty,
// dates the bill's, numbers and ids 0), those of `values` in place of them by field id; `fields`
// holds "id|type|isVar" per field in field order.
std::string FieldValues(const Lines& fields, const std::map<int32_t, std::string>& values) {
  std::string text;
  for (const std::string& line : fields) {
    const size_t first = line.find('|'), second = line.rfind('|');
    const int32_t id = std::stoi(line.substr(0, first));
    const std::string type = line.substr(first + 1, second - first - 1);
    std::string value = type.find("日期") != std::string::npos   ? "'2024-03-05'"
                        : type.find("字符") != std::string::npos ? "''"
                                                                 : "0";
    if (const auto given = values.find(id); given != values.end()) value = given->second;
    text += value + ",";
    if (line.substr(second + 1) != "0") text += "'',";
  }
  return text;
}

// A stock bill whose rows move stock is stored only with the warehouse its stock role reads, in
// its head or in each row, and refused naming that field as the bill shows it; the other head
// fields may stay empty, and a bill without rows moves no stock.
TEST_F(BillTableRefusals, AStockBillNamesTheWarehouseItsRowsMoveStockIn) {
  struct Case {
    const char* why;
    int32_t bill;
    std::map<int32_t, std::string> head;
    std::map<int32_t, std::string> row;  // empty: no row
    std::string told;                    // empty: stored
  } cases[] = {
      {"a purchase receipt with neither supplier nor warehouse",
       14,
       {},
       {{88, "50004"}},
       "仓库不允许为空,不能保存!"},
      {"a purchase receipt with its warehouse, no supplier", 14, {{2, "1"}}, {{88, "50004"}}, ""},
      {"a purchase receipt without rows", 14, {}, {}, ""},
      {"a transfer without the warehouse its rows leave",
       48,
       {{129, "1"}},
       {{202, "50004"}},
       "调出仓库不允许为空,不能保存!"},
      {"a transfer without the warehouse its rows reach",
       48,
       {{130, "1"}},
       {{202, "50004"}},
       "调入仓库不允许为空,不能保存!"},
      {"a bill with the warehouse in its rows, left empty",
       54,
       {},
       {{230, "50004"}},
       "第1行的仓库不允许为空,不能保存!"},
      {"a bill with the warehouse in its rows, chosen", 54, {}, {{230, "50004"}, {1074, "1"}}, ""},
  };
  for (const Case& c : cases) {
    const std::string head =
        FieldValues(Query("select l_id, coalesce(L_FliedDataType, ''), 0 from ta_billstruct"
                          " where L_tablenameID = $1 order by l_number",
                          {c.bill}),
                    c.head);
    const Lines rowFields = Query(
        "select l_id, coalesce(L_FliedDataType, ''), coalesce(l_isVar, 0) from"
        " ta_tablestruct where L_tablenameID = $1 order by l_number",
        {c.bill + 1});
    const std::string grid = c.row.empty() ? "" : FieldValues(rowFields, c.row) + "\t;";
    auto save = [&] { return Save(c.bill, Record(0, true), grid, head); };
    if (c.told.empty()) {
      messages_.Clear();
      EXPECT_GT(save().asInt(), 0) << c.why;
      EXPECT_EQ(messages_.Count(), 0u) << c.why;
    } else {
      ExpectRefused(c.why, save, Variant::Int(0), c.told);
    }
  }
}

TEST_F(BillTableRefusals, ABillTypeThatDoesNotExistIsNamed) {
  const Values values;
  ExpectRefused(
      "a save into no bill type",
      [&] { return Save(9999, Record(0, true), values.Grid(), values.Head()); }, Variant::Int(0),
      "单据类型不存在: 9999");
}

// A bill type the designer deleted after this process saved one of its bills is named as one
// that does not exist, as before its first save.
TEST_F(BillTableRefusals, ABillTypeDeletedSinceASaveIsNamed) {
  const Values values;
  ASSERT_EQ(Save(bill_.id, Record(0, true), values.Grid(), values.Head()), Variant::Int(1));
  const Lines type = Query("select l_type from ta_tablename where l_id = " + S(bill_.id));
  ASSERT_EQ(type.size(), 1u);
  auto deletion = com::CreateInstance<IDeleteTable>("Billcore.DeleteTable");
  ASSERT_TRUE(deletion);
  ASSERT_EQ(deletion->DelTable(bill_.id, std::stoi(type[0]), "领料单"), Variant());
  ExpectRefused(
      "a save into a deleted bill type",
      [&] { return Save(bill_.id, Record(0, true), values.Grid(), values.Head()); },
      Variant::Int(0), "单据类型不存在: " + S(bill_.id));
}

// An auditor's name goes into the bills' 审核人, as an operator's name: one no operator can have
// (the login's host record holds 20 bytes of the workstations' code page) is refused.
TEST_F(BillTableRefusals, AnAuditorNoOperatorCanBeAuditsNothing) {
  const Values values;
  ASSERT_EQ(Save(bill_.id, Record(0, true), values.Grid(), values.Head()), Variant::Int(1));
  const std::string tooLong = "一二三四五六七八九十甲";
  const std::string told = "审核人最长20个字节(10个汉字): " + tooLong;
  ExpectRefused(
      "SetAid", [&] { return Bills()->SetAid(bill_.id, 1, tooLong); }, Variant(), told);
  ExpectRefused(
      "AllAudit",
      [&] { return Bills()->AllAudit(bill_.id, "", "", 0, 0, "", tooLong, "2024-12-31"); },
      Variant::Int(0), told);
}

// The stock and plan checks compare the rows' figures with the stock: a figure they cannot
// compare refuses the save they guard, as a check that could not be made does.
TEST_F(BillTableRefusals, TheQuantityChecksRefuseFiguresTheyCannotCompare) {
  // 10 of a material in warehouse 1, received on 03-01 by the delivered other receipt (44).
  accountSet_.Exec(
      "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20) values"
      " (20001, 20000, 8, 1, '钢板');"
      "insert into ta_44 (l_billid, l_date, ll_114) values (1, '2024-03-01', 1);"
      "insert into ta_45 (l_id, l_billid, l_date, l_179, l_182) values"
      " (1, 1, '2024-03-01', 20001, 10)");
  const Variant refused = Variant::Text("数量检查未能完成,不能保存单据!\n");
  ASSERT_EQ(Bills()->CheckCK("2024-03-05", "20001,1,0,10;20001,1,0,11;", 0, 42),
            Variant::Text("  第2行的产品数量大于现有库存数量,\n"));
  struct Case {
    const char* why;
    std::function<Variant(com::Ref<IBillTable>&)> call;
    std::string told;
  } cases[] = {
      {"CheckCK with a quantity of nan",
       [](auto& b) { return b->CheckCK("2024-03-05", "20001,1,0,10;20001,1,0,nan;", 0, 42); },
       "第2行的数量不是有效的数字: \"nan\""},
      {"CheckCK with a quantity of 1e999",
       [](auto& b) { return b->CheckCK("2024-03-05", "20001,1,0,1e999;", 0, 42); },
       "第1行的数量不是有效的数字: \"1e999\""},
      {"CheckCK with a quantity of abc",
       [](auto& b) { return b->CheckCK("2024-03-05", "20001,1,0,abc;", 0, 42); },
       "第1行的数量不是有效的数字: \"abc\""},
      {"CheckCK with a count that only begins with a number",
       [](auto& b) { return b->CheckCK("2024-03-05", "20001,1,8件,0;", 0, 42); },
       "第1行的件数不是有效的数字: \"8件\""},
      {"CheckCK with a quantity beyond the figures' bound",
       [](auto& b) { return b->CheckCK("2024-03-05", "20001,1,0,1000000000000;", 0, 42); },
       "第1行的数量超出范围(整数部分最多12位): \"1000000000000\""},
      {"RQ_CheckCK with a quantity of abc",
       [](auto& b) { return b->RQ_CheckCK("20001,abc;", 0, 1); },
       "第1行的数量不是有效的数字: \"abc\""},
      {"CheckCK with a count of Infinity",
       [](auto& b) { return b->CheckCK("2024-03-05", "20001,1,Infinity,1;", 0, 42); },
       "第1行的件数不是有效的数字: \"Infinity\""},
      {"CheckCK with a warehouse beyond an integer",
       [](auto& b) { return b->CheckCK("2024-03-05", "20001,4294967297,0,1;", 0, 42); },
       "第1行的仓库超出范围(-2147483648至2147483647): \"4294967297\""},
      {"CheckCK_RKD with a quantity of inf",
       [](auto& b) { return b->CheckCK_RKD("2024-03-05", "20001,1,0,inf;", 0, 1, 42, 0); },
       "第1行的数量不是有效的数字: \"inf\""},
      {"RQ_CheckCK with a quantity of NaN",
       [](auto& b) { return b->RQ_CheckCK("20001,NaN;", 0, 1); },
       "第1行的数量不是有效的数字: \"NaN\""},
      {"CheckCK with a date that is no day",
       [](auto& b) { return b->CheckCK("2024-13-45", "20001,1,0,1;", 0, 42); },
       "单据日期不是有效的日期: \"2024-13-45\""},
  };
  for (const Case& c : cases) {
    com::Ref<IBillTable> bills = Bills();
    ExpectRefused(
        c.why, [&] { return c.call(bills); }, refused, c.told);
    EXPECT_TRUE(bills.Failed()) << c.why;
  }
}

// The price levels the DW bill set stores per product: a level that is no figure, or one that
// lacks its closing comma, stores none of the list's prices.
TEST_F(BillTableRefusals, PriceLevelsThatAreNoFiguresStoreNothing) {
  accountSet_.Exec(
      "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number) values"
      " (20001, 20000, 8, 1)");
  struct Case {
    const char* why;
    std::string levels;
    std::string told;
  } cases[] = {
      {"a first price of NaN", "20001,1,2,3,4,;20001,NaN,2,3,4,;",
       "第2行的价格1不是有效的数字: \"NaN\""},
      {"a last price beyond a double", "20001,1,2,3,1e400,;",
       "第1行的价格4不是有效的数字: \"1e400\""},
      {"a price without its closing comma", "20001,1,2,3,4,;20001,5;",
       "第2行的价格1缺少结尾的\",\": \"5\""},
      {"a product without its closing comma", "20001;", "第1行的产品缺少结尾的\",\": \"20001\""},
      {"prices that are no figures", "20001,abc,x,y,z,;", "第1行的价格1不是有效的数字: \"abc\""},
      {"a price beyond the figures' bound", "20001,1,2,3,1000000000000,;",
       "第1行的价格4超出范围(整数部分最多12位): \"1000000000000\""},
      {"a product beyond an integer", "99999999999,1,2,3,4,;",
       "第1行的产品超出范围(-2147483648至2147483647): \"99999999999\""},
      // Nothing would be done, and the call would answer as if it had been.
      {"a group without its closing semicolon", "20001,1,2,3,4,",
       "第1组价格缺少结尾的\";\": \"20001,1,2,3,4,\""},
      {"a second group without its closing semicolon", "20001,1,2,3,4,;20001,5,",
       "第2组价格缺少结尾的\";\": \"20001,5,\""},
      {"a product that is not there", "20001,1,2,3,4,;99999,5,;", "第2行的产品不存在: 99999"},
  };
  for (const Case& c : cases)
    ExpectRefused(
        c.why, [&] { return Bills()->DW_TJD(0, c.levels); }, Variant(), c.told);
}

// Whoever calls, a bill saved names as its maker the operator logged in on the calling
// workstation, compared as an audit compares names (case and trailing blanks aside): another
// operator's name, even one logged in elsewhere, or none is refused naming it, and nothing is
// stored, through each save call, for a new bill and over a stored one.
TEST_F(BillTableRefusals, TheMakerIsTheOperatorLoggedInHere) {
  LogInAgain({.ztId = accountSet_.ztId(), .userName = "Admin"}, workstation_.computerName());
  const LoginElsewhere other(Workstation::Login{.ztId = accountSet_.ztId(), .userName = "李四"});
  const Values values;
  using SaveCall = std::function<Variant(const BillSaveRecord&)>;
  const auto plain = [&](const BillSaveRecord& r) {
    return Save(bill_.id, r, values.Grid(), values.Head());
  };
  const auto stamped = [&](const BillSaveRecord& r) {
    auto bills = Bills();
    const int32_t read = r.IsNew ? -1 : bills->BillStamp(bill_.id, r.BillID).asInt();
    const Variant answer = bills->SaveBillDataStamped(bill_.id, r.ToVariant(), values.Grid(),
                                                      values.Head(), "", "", read);
    return bills.Failed() ? Variant::Int(0) : Variant::Int(answer.intList().at(0));
  };
  const auto dw = [&](const BillSaveRecord& r) {
    return Bills()->SaveBillDataDW(bill_.id, r.ToVariant(), values.Grid(), values.Head(), "", "",
                                   "", "", "");
  };
  const std::pair<const char*, SaveCall> calls[] = {
      {"SaveBillData", plain}, {"SaveBillDataStamped", stamped}, {"SaveBillDataDW", dw}};
  struct Case {
    const char* why;
    std::string maker;
    bool isNew;
    std::string told;  // empty: saved under the name sent
  } cases[] = {
      {"another operator's name", "李四", true, "录入人李四不是当前登录的操作员!"},
      {"another operator's name over a stored bill", "李四", false,
       "录入人李四不是当前登录的操作员!"},
      {"a name no operator has", "nobody  ", true, "录入人nobody不是当前登录的操作员!"},
      {"a part of the own name", "Admi", false, "录入人Admi不是当前登录的操作员!"},
      {"no name", "", true, "录入人不能为空!"},
      {"blanks only", "   ", false, "录入人不能为空!"},
      {"the own name padded with blanks", "Admin  ", true, ""},
      {"the own name in another case over a stored bill", "ADMIN", false, ""},
  };
  // Each case's stored bill is written as an earlier version stored it, with no change version,
  // so that a call without one may save over it; numbers count down, below the new bills'.
  int32_t stored = 1000;
  for (const auto& [call, saving] : calls) {
    const SaveCall& save = saving;
    for (const Case& c : cases) {
      const std::string why = std::string(call) + ": " + c.why;
      StoreHead(bill_.id, --stored, "2024-03-05", "Admin");
      accountSet_.Exec("insert into ta_" + S(bill_.id + 1) + " (l_id, l_billid) values (1, $1)",
                       {stored});
      const BillSaveRecord record = Record(c.isNew ? 0 : stored, c.isNew, "2024-03-06", c.maker);
      if (!c.told.empty()) {
        const size_t logged = workstation_.install().ServerLog().size();
        ExpectRefused(
            why, [&] { return save(record); }, Variant::Int(0), c.told);
        const std::string log = workstation_.install().ServerLog().substr(logged);
        const size_t line = log.find(c.told);
        EXPECT_NE(line, std::string::npos) << why;
        EXPECT_EQ(log.find(c.told, line + 1), std::string::npos) << why << ": logged twice";
        continue;
      }
      messages_.Clear();
      const Variant number = save(record);
      EXPECT_EQ(messages_.Count(), 0u) << why;
      ASSERT_TRUE(number.isInt()) << why;
      if (!c.isNew) EXPECT_EQ(number, Variant::Int(stored)) << why;
      EXPECT_EQ(
          Query("select l_recordmen, l_date::date from ta_" + S(bill_.id) + " where l_billid = $1",
                {number.asInt()}),
          Lines{Row(c.maker, "2024-03-06")})
          << why;
    }
  }
}

// Another workstation in the middle of its own work holds the rows a call must change (the saved
// bill's head row, a warehouse row): the call waits a moment for them, stores nothing, and the
// operator reads that the bill or table is in use elsewhere and to try again. The calls run side
// by side, each waiting on its own.
TEST_F(BillTableRefusals, RowsAnotherWorkstationHoldsAreWaitedForAMomentOnly) {
  const Values values;
  // Made by another operator, so that the one here may audit it.
  OtherMaker(accountSet_.ztId(), "张三").Make([&] {
    EXPECT_EQ(Save(bill_.id, Record(0, true), values.Grid(), values.Head()), Variant::Int(1));
  });
  db::Connection other;
  accountSet_.Open(other);
  other.BeginTrans();
  other.Execute("select 1 from ta_" + S(bill_.id) + " where l_billid = 1 for update");
  other.Execute("select 1 from ta_72 where l_id = 1 for update");
  const Lines before = Snapshot();
  struct Case {
    const char* call;
    std::function<Variant()> made;
    Variant answer;
  } cases[] = {
      {"SaveBillData of the saved bill",
       [&] { return Save(bill_.id, Record(1, false), values.Grid(), values.Head()); },
       Variant::Int(0)},
      {"SaveBillDataDW of the saved bill",
       [&] {
         return Bills()->SaveBillDataDW(bill_.id, Record(1, false).ToVariant(), values.Grid(),
                                        values.Head(), "", "", "", "", "");
       },
       Variant::Int(0)},
      {"SetAid", [&] { return Bills()->SetAid(bill_.id, 1, LoggedInOperator()); }, Variant()},
      {"CanelAid", [&] { return Bills()->CanelAid(bill_.id, 1); }, Variant()},
      {"BillDel", [&] { return Bills()->BillDel(bill_.id, 1); }, Variant()},
      {"AllAudit",
       [&] {
         return Bills()->AllAudit(bill_.id, "", "", 0, 0, "", LoggedInOperator(), "2024-12-31");
       },
       Variant::Int(0)},
      {"Alter of a warehouse's name",
       [&] {
         return com::CreateInstance<IAlterData>("Billcore.AlterData")
             ->Alter(72, "ta_72", 3013, 1, "一号库", 1);
       },
       Variant::Int(0)},
  };
  messages_.Clear();
  std::vector<std::future<Variant>> calls;
  for (const Case& c : cases) calls.push_back(std::async(std::launch::async, c.made));
  for (size_t i = 0; i < calls.size(); ++i)
    EXPECT_EQ(calls[i].get(), cases[i].answer) << cases[i].call;
  other.RollbackTrans();
  EXPECT_EQ(ChangesSince(before), Lines{});
  // A call may have given up behind a fellow call that held the bill type between two of its
  // statements; the operator then reads that fellow's work, which is as true. Either way each is
  // told the rows are in use, once.
  const std::string behindAFellow = server::InUseElsewhereText("单据或资料修改");
  ASSERT_EQ(messages_.Messages().size(), std::size(cases));
  for (const ui::Message& message : messages_.Messages())
    EXPECT_TRUE(message.text == server::kInUseElsewhere || message.text == behindAFellow)
        << message.text;
  EXPECT_NE(workstation_.install().ServerLog().find("lock timeout"), std::string::npos);
}

}  // namespace
}  // namespace koval::test
