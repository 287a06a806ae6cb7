// The lines of a bill-of-material table: saved, read, removed and pasted per item.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>

#include "tests/server/bills/StorageFixture.h"
#include "tests/support/Workstation.h"

namespace koval::test {
namespace {

// A part picked from the products, its quantity, a payment kind marked 不改变 (its text kept
// beside the id), a note and a date.
constexpr const char* kFields =
    "子件\t整数型\t80\t居左\t0\t0\t9\t20\t\t0\t1\t允许\t改变\t否\t\t\t;"
    "用量\t浮点型\t60\t居右\t1\t1\t0\t0\t\t0\t0\t允许\t改变\t否\t\t\t;"
    "付款方式\t整数型\t60\t居中\t0\t0\t5\t12\t\t0\t0\t允许\t不改变\t否\t\t\t;"
    "备注\t字符型\t100\t居左\t0\t0\t0\t0\t\t0\t0\t允许\t改变\t否\t\t\t;"
    "日期\t日期型\t80\t居中\t0\t0\t0\t0\t\t0\t0\t允许\t改变\t否\t\t\t;";

// Per line: line number, part, then l_chileid, part, quantity, payment id and text, note, date.
const std::string kTwoLines =
    "1,9001,9001,9001,'2.5',1,'现金','O''Neil, 加急','2024-05-01',\t;"
    "2,9002,9002,9002,'',1,'现金','','',\t;";

class CreateBOMRowsTest : public StorageFixture {
 protected:
  void SetUp() override {
    table_ = NextId("ta_tablename");
    field_ = NextId("ta_tablestruct");
    ASSERT_EQ(Boms()->CreateBOM("组成", 8, kFields, 13, 5, "生产管理", "", ""), Variant());
    accountSet_.Exec("insert into ta_9 (l_id, l_20) values (9001, '螺丝'), (9002, '螺母')");
    accountSet_.Exec("insert into ta_5 (l_id, l_12) values (1, '现金')");
  }
  Lines Grid(int32_t item) { return GridLines(Boms()->FillBillGrid(table_, item)); }
  int32_t ReadStamp(int32_t item) { return Boms()->BomStamp(table_, item).asInt(); }
  // The changes of an item's lines as a window makes them, on the version it read of them: 1 when
  // made, 0 when not.
  static Variant Done(const Variant& answer) { return Variant::Int(answer.isIntList() ? 1 : 0); }
  Variant Save(int32_t item, const std::string& data) {
    return Done(Boms()->SaveDataStamped(table_, 8, item, data, ReadStamp(item)));
  }
  Variant Paste(int32_t from, int32_t to) {
    return Done(Boms()->PasteDatStamped(table_, from, to, ReadStamp(to)));
  }
  Variant Remove(int32_t item) { return Done(Boms()->DelStamped(table_, item, ReadStamp(item))); }
  Lines Stored() {
    return Query("select l_Fatherid, l_number, l_id, l_TreeID, l_chileid, l_" + S(field_ + 1) +
                 ", al_" + S(field_ + 2) + " from ta_" + S(table_) +
                 " order by l_Fatherid, l_number");
  }

  int32_t table_ = 0, field_ = 0;
};

TEST_F(CreateBOMRowsTest, ASavedCompositionReadsBack) {
  EXPECT_EQ(Boms()->SaveData(table_, 8, 500, kTwoLines), Variant::Int(1));
  // Number, parent, each field as shown (the part's name, the payment's kept text), then the
  // stored ids of the lookup fields. An empty amount is 0, an empty date is no date.
  EXPECT_EQ(Grid(500),
            (Lines{"columns 9",
                   Row(1, 500, "螺丝", "2.50000000", "现金", "O'Neil, 加急", "2024-05-01", 9001, 1),
                   Row(2, 500, "螺母", "0.00000000", "现金", "", "", 9002, 1)}));
  EXPECT_EQ(Query("select l_" + S(field_ + 4) + " from ta_" + S(table_) + " order by l_number"),
            (Lines{"2024-05-01 00:00:00", "1900-01-01 00:00:00"}));
  EXPECT_EQ(Grid(501), Lines{"columns 9"});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CreateBOMRowsTest, ASaveReplacesTheLinesOfItsItem) {
  ASSERT_EQ(Boms()->SaveData(table_, 8, 500, kTwoLines), Variant::Int(1));
  ASSERT_EQ(Boms()->SaveData(table_, 8, 501, kTwoLines), Variant::Int(1));
  EXPECT_EQ(Save(500, "7,9002,9002,9002,'4',1,'现金','','',\t;"), Variant::Int(1));
  EXPECT_EQ(Stored(),
            (Lines{Row(500, 7, 9002, 8, 9002, 4, "现金"), Row(501, 1, 9001, 8, 9001, "2.5", "现金"),
                   Row(501, 2, 9002, 8, 9002, 0, "现金")}));
  EXPECT_EQ(Save(501, ""), Variant::Int(1));
  EXPECT_EQ(Stored(), (Lines{Row(500, 7, 9002, 8, 9002, 4, "现金")}));
}

TEST_F(CreateBOMRowsTest, AFailedSaveKeepsTheEarlierLines) {
  ASSERT_EQ(Boms()->SaveData(table_, 8, 500, kTwoLines), Variant::Int(1));
  const Lines before = Stored();
  const char* cases[] = {
      "1,9001,9001,9001,'2.5,1,'现金','','',\t;",                      // a text never closed
      "1,9001,9001,9001,'2.5',1,'现金','',\t;",                        // a value short
      "1,9001,9001,9001,'2.5',1,'现金','','','x',\t;",                 // a value over
      "1,9001,9001,9001,2.5);delete from ta_9;--,1,'现金','','',\t;",  // not a literal
      "'1',9001,9001,9001,'2.5',1,'现金','','',\t;",                   // a quoted line number
      "1,9001,9001,9001,'2.5',1,'现金','','五月一日',\t;",             // not a date
      "1,9001,9001,9001,'2.5',1,'现金','','' \t;",                     // no closing comma
  };
  for (const char* data : cases) {
    messages_.Clear();
    EXPECT_EQ(Save(500, data), Variant::Int(0)) << data;
    EXPECT_EQ(Stored(), before) << data;
    EXPECT_EQ(messages_.Count(), 1u) << data;
  }
  EXPECT_EQ(Query("select count(*) from ta_9 where l_id in (9001, 9002)"), Lines{"2"});
}

// A value its column cannot hold is refused in words naming the line and the field, and the
// item keeps its lines: a quantity that is no finite number is never stored.
TEST_F(CreateBOMRowsTest, AValueItsColumnCannotHoldIsRefusedNamingTheLineAndField) {
  ASSERT_EQ(Boms()->SaveData(table_, 8, 500, kTwoLines), Variant::Int(1));
  const Lines before = Stored();
  const std::string line1 = "1,9001,9001,9001,'2.5',1,'现金','','',\t;";
  struct Case {
    std::string second;  // the second line sent
    std::string told;
  } cases[] = {
      {"2,9002,9002,9002,'NaN',1,'现金','','',\t;", "第2行的用量不是有效的数字: \"NaN\""},
      {"2,9002,9002,9002,'-Infinity',1,'现金','','',\t;",
       "第2行的用量不是有效的数字: \"-Infinity\""},
      {"2,9002,9002,9002,'1e999',1,'现金','','',\t;", "第2行的用量不是有效的数字: \"1e999\""},
      {"2,9002,9002,9002,'1000000000000',1,'现金','','',\t;",
       "第2行的用量超出范围(整数部分最多12位): \"1000000000000\""},
      {"2,9002,9002,9002,'1',1,'现金','','2024-02-30',\t;",
       "第2行的日期不是有效的日期: \"2024-02-30\""},
      {"2,9002,9002,9002,'1',1,'现金','" + std::string(201, 'x') + "','',\t;",
       "第2行的备注最长200个字符,现有201个字符"},
      {"2,9002,9999999999,9002,'1',1,'现金','','',\t;",
       "第2行的子件超出范围(-2147483648至2147483647): \"9999999999\""},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    EXPECT_EQ(Save(500, line1 + c.second), Variant::Int(0)) << c.told;
    EXPECT_EQ(Stored(), before) << c.told;
    ASSERT_EQ(messages_.Count(), 1u) << c.told;
    EXPECT_EQ(messages_.Messages()[0].text, c.told);
  }
}

TEST_F(CreateBOMRowsTest, RemovingAndPasting) {
  ASSERT_EQ(Boms()->SaveData(table_, 8, 500, kTwoLines), Variant::Int(1));
  EXPECT_EQ(Paste(500, 501), Variant::Int(1));
  EXPECT_EQ(Grid(501),
            (Lines{"columns 9",
                   Row(1, 501, "螺丝", "2.50000000", "现金", "O'Neil, 加急", "2024-05-01", 9001, 1),
                   Row(2, 501, "螺母", "0.00000000", "现金", "", "", 9002, 1)}));
  // Pasted onto itself an item keeps its lines; pasted from an item without lines it loses them.
  EXPECT_EQ(Paste(500, 500), Variant::Int(1));
  EXPECT_EQ(Grid(500).size(), 3u);
  EXPECT_EQ(Paste(502, 501), Variant::Int(1));
  EXPECT_EQ(Grid(501), Lines{"columns 9"});
  EXPECT_EQ(Remove(500), Variant::Int(1));
  EXPECT_EQ(Query("select count(*) from ta_" + S(table_)), Lines{"0"});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CreateBOMRowsTest, ThePickerReadsTheComponentRoles) {
  ASSERT_EQ(Boms()->SaveData(table_, 8, 500, kTwoLines), Variant::Int(1));
  // No field of roles 1, 2 and 3: nothing to show.
  EXPECT_EQ(Boms()->FillBillBom(table_, 500), Variant());
  // Component roles no designer gives: only the delivered bills of materials carry them.
  for (auto [field, role] : {std::pair{field_ + 3, 3}, {field_, 1}, {field_ + 1, 2}})
    accountSet_.Exec("update ta_tablestruct set l_FliedProperty = $2 where l_id = $1",
                     {field, role});
  accountSet_.Exec("update ta_tablestruct set l_FliedProperty = 4 where l_id = $1", {field_ + 2});
  EXPECT_EQ(GridLines(Boms()->FillBillBom(table_, 500)),
            (Lines{"columns 4", Row("螺丝", 9001, "2.50000000", "O'Neil, 加急"),
                   Row("螺母", 9002, "0.00000000", "")}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CreateBOMRowsTest, ALookupShowsTheSourceOfItsSource) {
  // Field 215 of the sales orders is itself a lookup of the products' names; field 99999 has no
  // definition, so its stored id is shown.
  const int32_t id = NextId("ta_tablename");
  ASSERT_EQ(
      Boms()->CreateBOM("组成二", 8,
                        "产品\t整数型\t80\t居左\t0\t0\t53\t215\t\t0\t0\t允许\t改变\t否\t\t\t;"
                        "旧\t整数型\t80\t居左\t0\t0\t9\t99999\t\t0\t0\t允许\t不改变\t否\t\t\t;",
                        13, 2, "生产管理", "", ""),
      Variant());
  ASSERT_EQ(Boms()->SaveData(id, 8, 500, "1,9001,9001,9001,9002,'未用',\t;"), Variant::Int(1));
  EXPECT_EQ(GridLines(Boms()->FillBillGrid(id, 500)),
            (Lines{"columns 6", Row(1, 500, "螺丝", 9002, 9001, 9002)}));
}

TEST_F(CreateBOMRowsTest, ATableWithoutFieldsHoldsNoLines) {
  const int32_t id = NextId("ta_tablename");
  ASSERT_EQ(Boms()->CreateBOM("空", 8, "无行", 13, 0, "生产管理", "", ""), Variant());
  EXPECT_EQ(Boms()->SaveData(id, 8, 500, ""), Variant::Int(1));
  EXPECT_EQ(Boms()->SaveData(id, 8, 500, "1,9001,9001,\t;"), Variant::Int(0));
  EXPECT_EQ(Boms()->PasteDat(id, 500, 501), Variant::Int(0));
  EXPECT_EQ(Boms()->FillBillGrid(id, 500), Variant());
  EXPECT_EQ(messages_.Count(), 3u);
}

// Two workstations on one item's composition: this test's own, and another where 李四 is logged in.
// A call goes as the workstation that As() named last.
class CreateBOMStale : public CreateBOMRowsTest {
 protected:
  void SetUp() override {
    CreateBOMRowsTest::SetUp();
    other_ = std::make_unique<Workstation>(
        Workstation::Login{.ztId = accountSet_.ztId(), .userName = "李四"});
    As(workstation_);
  }
  void TearDown() override {
    As(*other_);
    other_.reset();
  }

  static void As(const Workstation& ws) { setenv("COMPUTERNAME", ws.computerName().c_str(), 1); }

  // A call's answer, and whether it failed.
  static std::pair<Variant, bool> Answer(const std::function<Variant(ICreateBOM&)>& call) {
    auto boms = com::CreateInstance<ICreateBOM>("Billcore.CreateBOM");
    Variant answer;
    {
      // Made through the reference, which notes whether the call completed.
      auto through = boms.operator->();
      answer = call(*through.operator->());
    }
    return {answer, boms.Failed()};
  }
  std::regex ChangedThere() const {
    return std::regex("此物料组成已被" + other_->computerName() +
                      "/李四于[-0-9]+ [:0-9]+修改,请重新打开后再改!");
  }

  std::unique_ptr<Workstation> other_;
};

const std::string kLineThere = "1,9002,9002,9002,'4',1,'现金','那边','',\t;";
const std::string kLineHere = "1,9001,9001,9001,'7',1,'现金','这边','',\t;";

// Whatever changes an item's lines on a version read before another workstation changed them is
// refused in words naming who, and leaves the other's lines; read again, the change is made.
TEST_F(CreateBOMStale, AChangeOfLinesChangedElsewhereSinceTheyWereReadIsRefused) {
  struct Case {
    const char* why;
    std::function<Variant(ICreateBOM&, int32_t read)> change;
    Lines after;  // item 500's lines once the change is made
  } cases[] = {
      {"a save",
       [&](ICreateBOM& b, int32_t read) {
         return b.SaveDataStamped(table_, 8, 500, kLineHere, read);
       },
       {Row(500, 1, 9001, 8, 9001, 7, "现金")}},
      {"a removal",
       [&](ICreateBOM& b, int32_t read) { return b.DelStamped(table_, 500, read); },
       {}},
      {"a paste into the item",
       [&](ICreateBOM& b, int32_t read) { return b.PasteDatStamped(table_, 501, 500, read); },
       {Row(500, 1, 9001, 8, 9001, "2.5", "现金"), Row(500, 2, 9002, 8, 9002, 0, "现金")}},
  };
  ASSERT_EQ(Boms()->SaveData(table_, 8, 501, kTwoLines), Variant::Int(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    accountSet_.Exec("delete from ta_ChangeStamp");
    accountSet_.Exec("delete from ta_" + S(table_) + " where l_Fatherid = 500");
    const int32_t readHere = ReadStamp(500);
    As(*other_);
    const int32_t readThere = ReadStamp(500);
    EXPECT_EQ(Answer([&](ICreateBOM& b) {
                return b.SaveDataStamped(table_, 8, 500, kLineThere, readThere);
              }),
              std::make_pair(Variant::IntList({1, readThere + 1}), false));
    const Lines there = Stored();

    As(workstation_);
    messages_.Clear();
    EXPECT_EQ(Answer([&](ICreateBOM& b) { return c.change(b, readHere); }),
              std::make_pair(Variant(), true));
    EXPECT_EQ(Stored(), there);
    ASSERT_EQ(messages_.Count(), 1u);
    EXPECT_TRUE(std::regex_match(messages_.Messages()[0].text, ChangedThere()))
        << messages_.Messages()[0].text;
    // The look a window takes before its question is refused alike, and changes nothing.
    EXPECT_EQ(Answer([&](ICreateBOM& b) { return b.CheckBomStamp(table_, 500, readHere); }),
              std::make_pair(Variant::Int(0), true));
    EXPECT_EQ(ReadStamp(500), readThere + 1);

    const int32_t again = ReadStamp(500);
    EXPECT_EQ(Answer([&](ICreateBOM& b) { return b.CheckBomStamp(table_, 500, again); }),
              std::make_pair(Variant::Int(1), false));
    EXPECT_EQ(Answer([&](ICreateBOM& b) { return c.change(b, again); }),
              std::make_pair(Variant::IntList({1, again + 1}), false));
    Lines after = c.after;
    for (const std::string& line : Stored())
      if (line.starts_with("501|")) after.push_back(line);
    EXPECT_EQ(Stored(), after);
  }
}

// A change that leaves the lines as they were moves no version; each item's lines carry their
// own, so a change of one item's never refuses a change of another's.
TEST_F(CreateBOMStale, OnlyAChangeOfTheLinesMovesTheirVersion) {
  struct Case {
    const char* why;
    std::function<Variant(ICreateBOM&, int32_t read)> change;
    bool changes;
  } cases[] = {
      {"the first save",
       [&](ICreateBOM& b, int32_t read) {
         return b.SaveDataStamped(table_, 8, 500, kTwoLines, read);
       },
       true},
      {"the same lines saved again",
       [&](ICreateBOM& b, int32_t read) {
         return b.SaveDataStamped(table_, 8, 500, kTwoLines, read);
       },
       false},
      {"a paste of the same lines",
       [&](ICreateBOM& b, int32_t read) { return b.PasteDatStamped(table_, 501, 500, read); },
       false},
      {"a paste onto itself",
       [&](ICreateBOM& b, int32_t read) { return b.PasteDatStamped(table_, 500, 500, read); },
       false},
      {"one value changed",
       [&](ICreateBOM& b, int32_t read) {
         return b.SaveDataStamped(table_, 8, 500, kLineHere, read);
       },
       true},
      {"a removal", [&](ICreateBOM& b, int32_t read) { return b.DelStamped(table_, 500, read); },
       true},
      {"a removal of no lines",
       [&](ICreateBOM& b, int32_t read) { return b.DelStamped(table_, 500, read); }, false},
      {"no lines saved over none",
       [&](ICreateBOM& b, int32_t read) { return b.SaveDataStamped(table_, 8, 500, "", read); },
       false},
  };
  ASSERT_EQ(Boms()->SaveData(table_, 8, 501, kTwoLines), Variant::Int(1));
  const int32_t other = ReadStamp(501);
  for (const Case& c : cases) {
    const int32_t before = ReadStamp(500);
    const int32_t expected = before + (c.changes ? 1 : 0);
    EXPECT_EQ(Answer([&](ICreateBOM& b) { return c.change(b, before); }),
              std::make_pair(Variant::IntList({1, expected}), false))
        << c.why;
    EXPECT_EQ(ReadStamp(500), expected) << c.why;
  }
  EXPECT_EQ(ReadStamp(501), other);
  EXPECT_EQ(
      Query("select count(*) from ta_ChangeStamp where l_tableid = $1 and l_version = 0", {table_}),
      Lines{"0"});
  EXPECT_EQ(messages_.Count(), 0u);
}

// The calls that carry no version change an item's lines only while those carry none or the
// caller's own last change: once another workstation's change marked them, they are refused
// naming it.
TEST_F(CreateBOMStale, TheCallsWithoutAVersionChangeOnlyLinesThatCarryNoneOrTheirOwnChange) {
  ASSERT_EQ(Boms()->SaveData(table_, 8, 500, kTwoLines), Variant::Int(1));
  ASSERT_EQ(ReadStamp(500), 1);
  EXPECT_EQ(Boms()->SaveData(table_, 8, 500, kLineHere), Variant::Int(1));
  EXPECT_EQ(Boms()->SaveData(table_, 8, 500, kTwoLines), Variant::Int(1));
  EXPECT_EQ(messages_.Count(), 0u);
  ASSERT_EQ(ReadStamp(500), 3);
  const Lines saved = Stored();
  As(*other_);
  const std::function<Variant()> calls[] = {
      [&] { return Boms()->SaveData(table_, 8, 500, kLineHere); },
      [&] { return Boms()->Del(table_, 500); },
      [&] { return Boms()->PasteDat(table_, 501, 500); },
  };
  for (const auto& call : calls) {
    messages_.Clear();
    EXPECT_EQ(call(), Variant::Int(0));
    EXPECT_EQ(Stored(), saved);
    ASSERT_EQ(messages_.Count(), 1u);
    EXPECT_TRUE(std::regex_match(messages_.Messages()[0].text,
                                 std::regex("此物料组成已被" + workstation_.computerName() +
                                            "/超级用户于.+修改,请重新打开后再改!")))
        << messages_.Messages()[0].text;
  }
  EXPECT_EQ(ReadStamp(500), 3);
}

}  // namespace
}  // namespace koval::test
