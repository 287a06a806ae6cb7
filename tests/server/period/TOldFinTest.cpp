/*
 * Checks SavePz, which takes the path of a ledger file, a text of records and a month, and adds
 * one voucher of two lines to that month's table. Each test works on a ledger newly created in a
 * temporary folder and reads it back from the file through Stored(). An empty Variant means the
 * voucher was written and Int(0) that it was not; neither shows a message. The voucher's number
 * follows from what the month already holds, so tests that expect 1001 need an empty month.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/com/CreateObject.h"
#include "platform/text/Gbk.h"
#include "platform/ui/MessageHook.h"
#include "server/period/ITOldFin.h"
#include "standins/oldfin/OldFinLedger.h"
#include "tests/support/Command.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempInstall.h"

namespace koval::test {
namespace {

using Lines = std::vector<std::string>;

// One record of the voucher text: seven fields separated by TAB, closed by TAB ";".
std::string Record(const std::string& date, const std::string& summary, const std::string& code,
                   const std::string& amount, const std::string& direction,
                   const std::string& maker, const std::string& supervisor) {
  // The last field has its TAB too: the closing TAB and ";" together are the record end, so a ";"
  // inside a field does not end the record.
  return date + "\t" + summary + "\t" + code + "\t" + amount + "\t" + direction + "\t" + maker +
         "\t" + supervisor + "\t;";
}

// Stored as direction 0 with the amount at two decimals, 1234.50; the matching kCredit gets
// direction -1.
const std::string kDebit =
    Record("2024-03-31", "结转库存成本", "5401", "1234.5", "借", "张三", "李四");
const std::string kCredit =
    Record("2024-03-31", "结转库存成本", "1405", "1234.5", "贷", "张三", "李四");

class TOldFinTest : public ::testing::Test {
 protected:
  // The path is ready here because members are initialised before the body runs.
  TOldFinTest() { oldfin::CreateLedger(ledger_); }

  com::Ref<ITOldFin> Export() {
    auto exporter = com::CreateInstance<ITOldFin>("Billcore.TOldFin");
    EXPECT_TRUE(exporter);
    return exporter;
  }
  // The lines of a month as stored, columns joined by "|", NULL as "null".
  Lines Stored(int month) {
    // Opens the file anew on each call, so the tests see what was really written and not what an
    // exporter still holds in memory.
    const oldfin::AccessFile ledger = oldfin::AccessFile::Open(ledger_, false);
    Lines lines;
    for (const oldfin::Row& row : ledger.Rows(oldfin::MonthTable(month))) {
      std::string line;
      for (size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + row[i].value_or("null");
      lines.push_back(line);
    }
    return lines;
  }
  // Sets only the number and the type, which is enough to make the next voucher count on from this
  // line.
  void StoreLine(int month, int32_t number) {
    oldfin::AccessFile ledger = oldfin::AccessFile::Open(ledger_, true);
    ledger.Insert(oldfin::MonthTable(month),
                  {{"warrantNumber", std::to_string(number)}, {"warrantType", "收"}});
    ledger.Commit();
  }

  TempInstall install_;
  TempFolder folder_;
  // Built from folder_, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  const std::filesystem::path ledger_ = folder_ / "ly.mdb";
  ui::MessageRecorder messages_;
};

// The date of a record fills two columns. Line numbers combine voucher and line: voucher 1 has
// 1001 and 1002, and the second call gives 2001 and 2002.
TEST_F(TOldFinTest, SavePzWritesTheTwoLinesOfANewVoucherIntoTheMonthTable) {
  EXPECT_EQ(Export()->SavePz(ledger_.string(), kDebit + kCredit, 3), Variant());
  EXPECT_EQ(
      Stored(3),
      (Lines{"2024-03-31|2024-03-31|0|记|1001|结转库存成本|5401|0|1234.50|0|0|张三|0|2|李四",
             "2024-03-31|2024-03-31|0|记|1002|结转库存成本|1405|-1|1234.50|0|0|张三|0|2|李四"}));
  EXPECT_EQ(Stored(2), Lines{});
  // Looks at the raw bytes, because Stored() gives UTF-8 and would not show that the file itself
  // holds GBK.
  EXPECT_NE(FileBytes(ledger_).find(text::Utf8ToGbk("结转库存成本")), std::string::npos);

  // Writing it again writes the next voucher.
  EXPECT_EQ(Export()->SavePz(ledger_.string(), kDebit + kCredit, 3), Variant());
  ASSERT_EQ(Stored(3).size(), 4u);
  EXPECT_NE(Stored(3)[2].find("|记|2001|"), std::string::npos);
  EXPECT_NE(Stored(3)[3].find("|记|2002|"), std::string::npos);
  EXPECT_EQ(messages_.Count(), 0u);
}

// The first line is (highest / 1000 + 1) * 1000 + 1 in whole numbers: 12002 gives 12, then 13001;
// 999 gives 0, then 1001; 1000 already belongs to voucher 1 and gives 2001. The case 12002, 3001
// shows that the highest counts and not the last stored, and 999999 that the number may grow to
// seven figures.
TEST_F(TOldFinTest, TheVoucherIsNumberedAfterTheHighestOfItsMonth) {
  struct Case {
    std::vector<int32_t> stored;  // line numbers already in month 5
    int32_t first;                // the new voucher's first line
  } cases[] = {
      {{}, 1001}, {{12002, 3001}, 13001}, {{999}, 1001}, {{1000}, 2001}, {{5, 999999}, 1000001},
  };
  for (const Case& c : cases) {
    // A new ledger for each case, as the lines of the case before would raise the number.
    std::filesystem::remove(ledger_);
    oldfin::CreateLedger(ledger_);
    // Were this month counted, each case would start at 51001.
    StoreLine(6, 50001);  // other months do not count
    for (int32_t number : c.stored) StoreLine(5, number);
    ASSERT_EQ(Export()->SavePz(ledger_.string(), kDebit + kCredit, 5), Variant());
    const Lines lines = Stored(5);
    ASSERT_EQ(lines.size(), c.stored.size() + 2);
    const std::string first = std::to_string(c.first), second = std::to_string(c.first + 1);
    EXPECT_NE(lines[lines.size() - 2].find("|记|" + first + "|"), std::string::npos) << first;
    EXPECT_NE(lines.back().find("|记|" + second + "|"), std::string::npos) << second;
  }
}

TEST_F(TOldFinTest, EachRecordIsReadFieldByField) {
  // Only the exact text "借" gives direction 0; "借方", an empty text and "贷" all give -1. An empty
  // amount is 0.00 and thousands commas are dropped. In the last case the record end is cut off
  // first, leaving "d", TAB, "s": "d" has its TAB and is the date, "s" has none, so the summary
  // stays empty and "s" ends up as the supervisor.
  struct Case {
    std::string record;  // the first record; the second is kCredit
    std::string line;    // the first line as stored
  } cases[] = {
      {Record("d", "s", "c", "", "借", "m", "v"), "d|d|0|记|1001|s|c|0|0.00|0|0|m|0|2|v"},
      {Record("d", "s", "c", "7", "贷", "m", "v"), "d|d|0|记|1001|s|c|-1|7.00|0|0|m|0|2|v"},
      {Record("d", "s", "c", "-2.5", "", "m", "v"), "d|d|0|记|1001|s|c|-1|-2.50|0|0|m|0|2|v"},
      {Record("d", "s", "c", "1,234.5", "借方", "m", "v"),
       "d|d|0|记|1001|s|c|-1|1234.50|0|0|m|0|2|v"},
      {Record("d", "s", "c", "1", "借", "m", "王\t五\t六"),
       "d|d|0|记|1001|s|c|0|1.00|0|0|m|0|2|王\t五\t六"},
      // As every reader of these texts: a field not followed by a TAB is empty, and what is left
      // goes to the supervisor.
      {"d\ts\t;", "d|d|0|记|1001|||-1|0.00|0|0||0|2|s"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(ledger_);
    oldfin::CreateLedger(ledger_);
    ASSERT_EQ(Export()->SavePz(ledger_.string(), c.record + kCredit, 1), Variant()) << c.record;
    EXPECT_EQ(Stored(1).at(0), c.line) << c.record;
  }
}

// A voucher always gets two lines, blank where the text has no record for them. The first call's
// blank voucher takes 1001 and 1002 all the same, so the second starts at 2001.
TEST_F(TOldFinTest, MissingRecordsStillGiveTwoLines) {
  // Without a record end nothing is a record; one record leaves the second line empty.
  EXPECT_EQ(Export()->SavePz(ledger_.string(), "2024-03-31\t摘要", 4), Variant());
  EXPECT_EQ(Export()->SavePz(ledger_.string(), kDebit, 4), Variant());
  EXPECT_EQ(Stored(4), (Lines{"||0|记|1001|||-1|0.00|0|0||0|2|", "||0|记|1002|||-1|0.00|0|0||0|2|",
                              "2024-03-31|2024-03-31|0|记|2001|结转库存成本|5401|0|1234.50|0|0|"
                              "张三|0|2|李四",
                              "||0|记|2002|||-1|0.00|0|0||0|2|"}));
}

TEST_F(TOldFinTest, AVoucherThatCannotBeWrittenWholeIsNotWrittenAtAll) {
  std::ofstream(folder_ / "notes.mdb") << "not a ledger\n";
  // The fault sits in the second record, so the first line is good and still must not remain in
  // the ledger.
  const std::string tooLong = Record("d", "s", "c", "1", "贷", "m", std::string(256, 'x'));
  // Covers three kinds of refusal: a file that cannot be used, a month outside 1 to 12, and a
  // record that cannot be stored. "inf" and "12abc" are there because common number parsers accept
  // them wholly or in part.
  struct Case {
    const char* name;
    std::string path;
    std::string content;
    int32_t month;
  } cases[] = {
      {"missing file", (folder_ / "none.mdb").string(), kDebit + kCredit, 3},
      {"a folder", folder_.path().string(), kDebit + kCredit, 3},
      {"not a ledger", (folder_ / "notes.mdb").string(), kDebit + kCredit, 3},
      {"month 13", ledger_.string(), kDebit + kCredit, 13},
      {"month 0", ledger_.string(), kDebit + kCredit, 0},
      {"second line too long", ledger_.string(), kDebit + tooLong, 3},
      {"amount of no number", ledger_.string(), kDebit + Record("d", "s", "c", "inf", "", "", ""),
       3},
      {"amount that only begins with a number", ledger_.string(),
       kDebit + Record("d", "s", "c", "12abc", "", "", ""), 3},
      {"amount beyond the figures' bound", ledger_.string(),
       kDebit + Record("d", "s", "c", "1000000000000", "", "", ""), 3},
  };
  // Comparing whole files is stricter than comparing rows: a failed call may not change a single
  // byte of the ledger.
  const std::string before = FileBytes(ledger_);
  for (const Case& c : cases) {
    EXPECT_EQ(Export()->SavePz(c.path, c.content, c.month), Variant::Int(0)) << c.name;
    EXPECT_EQ(FileBytes(ledger_), before) << c.name;
  }
  // A failed save must not create the file it was told to write to.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "none.mdb"));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TOldFinTest, CalledThroughMtcall) {
  int status = -1;
  // The quotes keep the TABs and ";" of the records within one argument. "empty" is how the
  // command prints the empty Variant of a successful save.
  EXPECT_EQ(RunCommand(std::string(KOVAL_MTCALL) + " Billcore.TOldFin SavePz " + ledger_.string() +
                           " \"" + kDebit + kCredit + "\" 12",
                       status),
            "empty\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Stored(12).size(), 2u);
}

}  // namespace
}  // namespace koval::test
