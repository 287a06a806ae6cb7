/*
 * Exercises the stocktaking exchange in both directions: AddData turns the items below a category
 * code into the list data.dbf, and ReadData fetches the codes recorded on the terminal and answers
 * them as grid rows for a bill type. A folder plays the terminal, found through an environment
 * variable, and the fixture sets it up with the template table and item rows before a test runs.
 * Tests put codes on the terminal, call through a new object, then compare the grid, the exchange
 * file or the message shown. Success and failure can both answer an empty Variant, so the message
 * and Failed() tell them apart.
 */
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

#include "common/serverframe/MethodFrame.h"
#include "platform/com/CreateObject.h"
#include "server/period/IOperatPanDianJi.h"
#include "standins/ht32dll/Ht32Terminal.h"
#include "tests/support/Command.h"
#include "tests/support/DefinitionsFixture.h"
#include "tests/support/GridLines.h"
#include "tests/support/TableHold.h"
#include "tests/support/TempFolder.h"

namespace koval::test {
namespace {

namespace fs = std::filesystem;

// Expected both when the library is absent and when a library of the right name lacks what the
// read needs; ATransferThatFailsShowsWhyAndAnswersNothing covers both.
constexpr const char* kLoadFailed =
    "装载硬件盘点机关键性 dll(ht32dll.dll)失败，请与系统供应商联系!";

// Items of the delivered item tree (ta_6, ta_7), whose category 001 gets two leaves below it,
// 001001 and 001002, while 002 stays a leaf: steel is the second item of 001001, copper the
// item of 001002.
constexpr int32_t kSteel = 50000101;
// The terminal's codes start with such an id in eight figures and go on with a weight of four
// figures in tenths: "500002010020" is this item with 2.0.
constexpr int32_t kCopper = 50000201;

class OperatPanDianJiTest : public DefinitionsFixture {
 protected:
  // The base class is built first, so workstation_ can already give its folder here. The two
  // tables share a name: the template lies in the data subfolder, the exported list one level
  // above it.
  OperatPanDianJiTest() : exchange_(workstation_.install().folder() / "Pelmarix") {
    fs::create_directories(exchange_ / "data");
    ht32::WriteProductListTemplate(exchange_ / "data" / "data.dbf");
    // Names the folder that plays the terminal for this process and the commands it starts; the 1
    // replaces a value already set.
    setenv(ht32::kTerminalVariable, terminal_.path().c_str(), 1);
    // The rows hold the edge cases: trailing blanks, a quote, nulls and empty texts. Steel has the
    // lower id but the higher l_number, so an order by id (the export) differs from one by place
    // in the category (the read). The last item hangs on category 001 itself, which is no leaf any
    // more, and must not be exported.
    accountSet_.Exec(
        "update ta_6 set l_IsDetail = 0 where l_Code = '001';"
        "insert into ta_6 (l_id, l_Code, l_Grade, l_IsDetail) values"
        " (50000100, '001001', 2, 1), (50000200, '001002', 2, 1);"
        "insert into ta_1 (l_id, l_1) values (1, '张'), (2, '米');"
        "insert into ta_7 (l_id, l_firstid, l_fathertableid, l_number, l_23, l_24, l_25, l_26,"
        " l_27, l_29, l_31) values"
        " (50000101, 50000100, 6, 2, '钢板  ', '1.2', '3', '6', '红', 'Q235', 1),"
        " (50000102, 50000100, 6, 1, 'O''Neil 铝板', null, '2', '', null, null, null),"
        " (50000201, 50000200, 6, 1, '铜管', 'a', 'b', 'c', 'd', 'φ20', 2),"
        " (50010001, 50010000, 6, 1, '螺丝', '', '', '', '', 'M6', 1),"
        " (50000001, 50000000, 6, 1, '不导出', '', '', '', '', '', 1)");
  }
  // The environment outlives the fixture, so both variables are removed here, KOVAL_SYSTEM_DIR
  // too, though just one test sets it. A later test would otherwise look for the library or the
  // terminal in a folder that is gone.
  ~OperatPanDianJiTest() override {
    unsetenv(ht32::kTerminalVariable);
    unsetenv("KOVAL_SYSTEM_DIR");
  }

  // Gives a new object on each call. A test that asks Failed() afterwards must keep the reference
  // it called through, since another Exchange() knows nothing of that call.
  com::Ref<IOperatPanDianJi> Exchange() {
    auto exchange = com::CreateInstance<IOperatPanDianJi>("Billcore.OperatPanDianJi");
    EXPECT_TRUE(exchange);
    return exchange;
  }
  // The records of the exchange file, fields joined by "|".
  Lines Exported() {
    const dbase::Table list = dbase::Table::Open(exchange_ / "data.dbf");
    Lines records;
    for (int r = 0; r < list.RecordCount(); ++r) {
      std::string record;
      // The bar goes before each field but the first, so empty fields stay countable:
      // "50000102|O'Neil 铝板||2||" is six fields with the third, fifth and sixth empty.
      for (int f = 0; f < static_cast<int>(list.Fields().size()); ++f)
        record += (f ? "|" : "") + list.Text(r, f);
      records.push_back(record);
    }
    return records;
  }
  // The message shown, caption "提示" with the error icon; "none" when none was.
  std::string Shown() {
    // The recorder gathers messages until it is cleared, and a second one fails the check below. A
    // test that provokes several must therefore call messages_.Clear() before each.
    const std::vector<ui::Message> shown = messages_.Messages();
    if (shown.empty()) return "none";
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "提示");
    EXPECT_EQ(shown[0].icon, ui::MessageIcon::Error);
    return shown[0].text;
  }

  fs::path exchange_;
  // Holds what the terminal would: the recorded counts and, for the failure cases, a file with the
  // status it is to report.
  TempFolder terminal_;
};

// The code works as a prefix of category codes: "001" reaches both leaves below it, "001002" is a
// leaf itself, and "00", no category of its own, brings in the item of category 50010000 as well,
// four in all.
TEST_F(OperatPanDianJiTest, AddDataExportsTheItemsOfTheLeafCategoriesUnderTheCode) {
  auto exchange = Exchange();
  EXPECT_EQ(exchange->AddData(7, 0, "001"), Variant());
  EXPECT_FALSE(exchange.Failed());
  EXPECT_EQ(Exported(), (Lines{"50000101|钢板|1.2|3|6|红", "50000102|O'Neil 铝板||2||",
                               "50000201|铜管|a|b|c|d"}));
  // Exporting one item after three shows that the list is replaced and not added to.
  EXPECT_EQ(Exchange()->AddData(7, 0, "001002"), Variant());
  EXPECT_EQ(Exported(), Lines{"50000201|铜管|a|b|c|d"});
  EXPECT_EQ(Exchange()->AddData(7, 0, "00"), Variant());
  EXPECT_EQ(Exported().size(), 4u);
  // The template is left as it was, for the next export.
  EXPECT_EQ(dbase::Table::Open(exchange_ / "data" / "data.dbf").RecordCount(), 0);
  EXPECT_EQ(Shown(), "none");
}

// An empty code is not taken as the prefix of every category; like the unknown "009" it matches
// nothing. The first export leaves three records, so an old list still in place would show.
TEST_F(OperatPanDianJiTest, AnEmptyCodeExportsAnEmptyListInPlaceOfTheLast) {
  Exchange()->AddData(7, 0, "001");
  EXPECT_EQ(Exchange()->AddData(7, 0, ""), Variant());
  EXPECT_EQ(Exported(), Lines{});
  EXPECT_EQ(Exchange()->AddData(7, 0, "009"), Variant());
  EXPECT_EQ(Exported(), Lines{});
}

// A failed export fails the call, says why on the workstation (never on the standard output)
// and leaves no list to be sent, neither this one cut short nor the one before.
TEST_F(OperatPanDianJiTest, AFailedExportSaysWhyAndLeavesNoListToSend) {
  const fs::path exported = exchange_ / "data.dbf";
  const fs::path templateFile = exchange_ / "data" / "data.dbf";
  // Lives outside the cases because their lambdas take and release the lock through it; an empty
  // optional holds none.
  std::optional<TableHold> hold;
  // Each case breaks one thing an export needs and mends it again, as the next round starts with
  // an export that must succeed.
  struct Case {
    const char* why;
    std::function<void()> breakIt;
    std::string shown;
    std::function<void()> mend;
    const char* logged = nullptr;  // a part of the database's own words, in the server log
  } cases[] = {
      {"no template", [&] { fs::remove(templateFile); }, "写文件错误,操作被终止!",
       [&] { ht32::WriteProductListTemplate(templateFile); }},
      {"a template that is no dBase file",
       [&] { std::ofstream(templateFile, std::ios::trunc) << "no table"; },
       "写文件错误,操作被终止!", [&] { ht32::WriteProductListTemplate(templateFile); }},
      // Another workstation holds the item categories.
      {"products that cannot be read", [&] { hold.emplace(accountSet_.name(), Lines{"ta_6"}); },
       server::kInUseElsewhere, [&] { hold.reset(); }, "lock timeout"},
  };
  for (const Case& c : cases) {
    // A good export comes first so that there is an old list of three records. Without it the
    // check that no list is left would say nothing about the list before.
    auto good = Exchange();
    EXPECT_EQ(good->AddData(7, 0, "001"), Variant()) << c.why;
    ASSERT_FALSE(good.Failed()) << c.why;
    ASSERT_EQ(Exported().size(), 3u) << c.why;
    messages_.Clear();
    c.breakIt();
    auto exchange = Exchange();
    // The capture covers just the failing call and has to be ended by GetCapturedStdout before the
    // next round, since googletest allows one capture of stdout at a time.
    testing::internal::CaptureStdout();
    EXPECT_EQ(exchange->AddData(7, 0, "001"), Variant()) << c.why;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.why;
    EXPECT_TRUE(exchange.Failed()) << c.why;
    EXPECT_EQ(Shown(), c.shown) << c.why;
    // Set for the lock alone: the user reads a general text while the database's own words go to
    // the server log.
    if (c.logged)
      EXPECT_NE(workstation_.install().ServerLog().find(c.logged), std::string::npos) << c.why;
    EXPECT_FALSE(fs::exists(exported)) << c.why;
    // Comes after the checks, since mending the template first could hide what the failed call
    // left behind.
    c.mend();
  }
}

// Counts are grouped by item and weight together, and the summed weight is the count times the
// weight. "500001010125" occurs twice: item 50000101 at 12.5, giving count 2 and 25.0.
// "500001010050" is the same item at 5.0 and gets a row of its own.
TEST_F(OperatPanDianJiTest, ReadDataCountsTheCodesPerItemAndWeightInTheBillsLayout) {
  // Characters after the twelfth are ignored ("extra"), and a code of eight figures alone counts
  // with weight 0.
  ht32::RecordCount(terminal_.path(), {"500001010125", "500002010020extra", "500001010050",
                                       "500001010125", "50000102", "500100010010"});
  const std::string id = std::to_string(kSteel);
  // Rows by category code, then by the item's place in its category.
  EXPECT_EQ(GridLines(Exchange()->ReadData(36)),
            (Lines{"columns 23",
                   "0|0|O'Neil 铝板||2|||1.00000000||0.00000000|0|0||||50000102|50000102|"
                   "50000102|50000102|50000102|0|50000102|",
                   "0|0|钢板|1.2|3|6|红|1.00000000||5.00000000|0|0|Q235|张||" + id + "|" + id +
                       "|" + id + "|" + id + "|" + id + "|0|" + id + "|1",
                   "0|0|钢板|1.2|3|6|红|2.00000000||25.00000000|0|0|Q235|张||" + id + "|" + id +
                       "|" + id + "|" + id + "|" + id + "|0|" + id + "|1",
                   "0|0|铜管|a|b|c|d|1.00000000||2.00000000|0|0|φ20|米||50000201|50000201|"
                   "50000201|50000201|50000201|0|50000201|2",
                   "0|0|螺丝|||||1.00000000||1.00000000|0|0|M6|张||50010001|50010001|50010001|"
                   "50010001|50010001|0|50010001|1"}));
  // The terminal's file stays in the exchange folder.
  EXPECT_TRUE(fs::exists(exchange_ / "data1.dbf"));
  EXPECT_EQ(Shown(), "none");
}

// A code that is no item would become a row without a name, and one whose product or weight is
// no figure a row of what it only begins with: the count is refused, naming every such code once,
// and nothing is counted.
TEST_F(OperatPanDianJiTest, CodesThatAreNoItemAreNamedAndNothingIsCounted) {
  // Each list also holds good codes, so the refusal is shown to cover the whole count. Repeated
  // codes are named once, in the order of their first occurrence, and an empty one as "(空)".
  // "50000102-1.5" begins with an existing item, yet is refused for its form.
  struct Case {
    std::vector<std::string> codes;
    std::string shown;
  } cases[] = {
      {{"500002010020", "999999990010", "", "00000000", "999999990010", "500001010050"},
       "以下条码不是产品,盘点数据没有导入:\n999999990010\n(空)\n00000000"},
      {{"500002010020", "ABC", "500001010x25", "ABC", "50000102-1.5"},
       "以下条码格式不正确,盘点数据没有导入:\nABC\n500001010x25\n50000102-1.5"},
  };
  for (const Case& c : cases) {
    ht32::RecordCount(terminal_.path(), c.codes);
    messages_.Clear();
    auto exchange = Exchange();
    EXPECT_EQ(exchange->ReadData(32), Variant());
    EXPECT_TRUE(exchange.Failed());
    EXPECT_EQ(Shown(), c.shown);
  }

  // Eleven of them: ten are named, and all counted.
  std::vector<std::string> many;
  // Gives 90000000 to 90000009 and then 900000010, so the tenth code is the last one named and the
  // eleventh shows up in the total alone.
  for (int i = 0; i < 11; ++i) many.push_back("9000000" + std::to_string(i));
  ht32::RecordCount(terminal_.path(), many);
  messages_.Clear();
  EXPECT_EQ(Exchange()->ReadData(32), Variant());
  const std::string shown = Shown();
  EXPECT_NE(shown.find("\n90000009\n等共 11 个条码"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("900000010"), std::string::npos) << shown;
}

TEST_F(OperatPanDianJiTest, EachStocktakingBillHasItsLayout) {
  ht32::RecordCount(terminal_.path(), {"500002010020"});
  const std::string c = std::to_string(kCopper);
  // The first twelve columns are common to the four layouts. Type 46 puts one more 0 after them
  // (24 columns), while 32 and 34 leave out the unit's name and its id at the end (21 instead of
  // 23).
  const std::string counted = "0|0|铜管|a|b|c|d|1.00000000||2.00000000|0|0|";
  struct Case {
    int32_t table;
    Lines grid;
  } cases[] = {
      {40,
       {"columns 23",
        counted + "φ20|米||" + c + "|" + c + "|" + c + "|" + c + "|" + c + "|0|" + c + "|2"}},
      {46,
       {"columns 24",
        counted + "0|φ20|米||" + c + "|" + c + "|" + c + "|" + c + "|" + c + "|0|" + c + "|2"}},
      {32,
       {"columns 21", counted + "φ20||" + c + "|" + c + "|" + c + "|" + c + "|" + c + "|0|" + c}},
      {34,
       {"columns 21", counted + "φ20||" + c + "|" + c + "|" + c + "|" + c + "|" + c + "|0|" + c}},
  };
  for (const Case& each : cases) EXPECT_EQ(GridLines(Exchange()->ReadData(each.table)), each.grid);

  // An empty count is no failure: the grid keeps the columns of its bill type and has no rows.
  ht32::RecordCount(terminal_.path(), {});
  EXPECT_EQ(GridLines(Exchange()->ReadData(46)), Lines{"columns 24"});
  EXPECT_EQ(Shown(), "none");
}

// A purchase receipt, and the transfer, which moves products the terminal does not count.
TEST_F(OperatPanDianJiTest, ABillWithoutALayoutTakesNoCounts) {
  // The code on the terminal is a good one, so the refusal can come from the bill type alone.
  ht32::RecordCount(terminal_.path(), {"500002010020"});
  for (int32_t table : {14, 48}) {
    messages_.Clear();
    EXPECT_EQ(Exchange()->ReadData(table), Variant()) << table;
    EXPECT_EQ(Shown(), "此单据不能导入盘点机数据!") << table;
  }
}

TEST_F(OperatPanDianJiTest, CountsThatAreNoTableFailTheReadOnTheWorkstation) {
  // The file is there and can be fetched, so this fails later than the cases of the transfer test
  // and with another text: reading, not fetching.
  std::ofstream(terminal_ / ht32::kCountFile, std::ios::binary) << "no table";
  auto exchange = Exchange();
  testing::internal::CaptureStdout();
  EXPECT_EQ(exchange->ReadData(36), Variant());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(exchange.Failed());
  EXPECT_EQ(Shown(), "读文件错误,操作被终止!");
}

TEST_F(OperatPanDianJiTest, ATransferThatFailsShowsWhyAndAnswersNothing) {
  TempFolder emptySystem;
  TempFolder otherSystem;
  // A library found under the expected name is not enough: this one is another module, and the
  // case must end with the same text as a missing library.
  fs::copy_file(TempInstall::LibraryPath("Gatehouse"), otherSystem / "libht32dll.so");
  // The fault is the status the terminal reports, empty for none. Status 3 has no text of its own,
  // so its message starts with the comma.
  struct Case {
    const char* name;
    std::string systemFolder;  // empty: the deliverables' folder
    std::string terminal;
    const char* fault;
    std::string shown;
  } cases[] = {
      {"no library", emptySystem.path().string(), terminal_.path().string(), "", kLoadFailed},
      {"no export", otherSystem.path().string(), terminal_.path().string(), "", kLoadFailed},
      {"no terminal", "", (terminal_ / "unplugged").string(), "", "打开通讯口错误,操作被终止!"},
      {"no counts on it", "", terminal_.path().string(), "", "外部文件名不匹配,操作被终止!"},
      {"a time-out", "", terminal_.path().string(), "-1", "通讯超时,操作被终止!"},
      {"a status of no text", "", terminal_.path().string(), "3", ",操作被终止!"},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    // The variable has to be removed for the later cases, or they would still look in the folder
    // the "no export" case had set.
    if (c.systemFolder.empty())
      unsetenv("KOVAL_SYSTEM_DIR");
    else
      setenv("KOVAL_SYSTEM_DIR", c.systemFolder.c_str(), 1);
    setenv(ht32::kTerminalVariable, c.terminal.c_str(), 1);
    // Truncating on each round also wipes the status of the case before.
    std::ofstream(terminal_ / ht32::kFaultFile, std::ios::trunc) << c.fault;
    auto exchange = Exchange();
    EXPECT_EQ(exchange->ReadData(36), Variant()) << c.name;
    EXPECT_TRUE(exchange.Failed()) << c.name;
    EXPECT_EQ(Shown(), c.shown) << c.name;
    // The file ReadData leaves after a good transfer must not appear after a failed one, where it
    // could pass for a fresh count.
    EXPECT_FALSE(fs::exists(exchange_ / "data1.dbf")) << c.name;
  }
}

TEST_F(OperatPanDianJiTest, TheWorkTablesAreTheCallsOwn) {
  // The bill service's own scratch table of the same name is not touched.
  accountSet_.Exec("create table ta_a (l_shuliang float); insert into ta_a values (4)");
  ht32::RecordCount(terminal_.path(), {"500002010020"});
  // One line of columns and one row, both times: the second read neither trips over work tables of
  // the first nor adds its counts.
  EXPECT_EQ(GridLines(Exchange()->ReadData(36)).size(), 2u);
  EXPECT_EQ(GridLines(Exchange()->ReadData(36)).size(), 2u);
  EXPECT_EQ(Query("select l_shuliang from ta_a"), Lines{"4"});
  // In PostgreSQL relpersistence 't' marks temporary tables, so this finds work tables left behind
  // but not the permanent ta_a made above.
  EXPECT_EQ(Query("select count(*) from pg_class where relname in ('ta_a', 'ta_b')"
                  " and relpersistence = 't'"),
            Lines{"0"});
}

TEST_F(OperatPanDianJiTest, CalledThroughMtcall) {
  // Item 50010001 with weight 0010, that is 1.0. The command runs as a process of its own and
  // prints the 21 columns of type 32 separated by TABs.
  ht32::RecordCount(terminal_.path(), {"500100010010"});
  int status = -1;
  EXPECT_EQ(RunCommand(std::string(KOVAL_MTCALL) + " Billcore.OperatPanDianJi ReadData 32", status),
            "grid 1 x 21\n0\t0\t螺丝\t\t\t\t\t1.00000000\t\t1.00000000\t0\t0\tM6\t\t50010001\t"
            "50010001\t50010001\t50010001\t50010001\t0\t50010001\n");
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace koval::test
