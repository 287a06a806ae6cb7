/*
 * Writes tables to a file through AccessFile, reads them back, and checks what the class refuses.
 * The fixture creates a fresh file from kTables for each test; a writer collects rows with Insert
 * and puts them into the file at Commit, and a later reader sees them. The file is locked while an
 * AccessFile is open on it, so the tests end a writer's scope before they open a reader. The last
 * test checks the monthly tables of a new ledger.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include "platform/text/Gbk.h"
#include "standins/oldfin/AccessFile.h"
#include "standins/oldfin/OldFinLedger.h"
#include "tests/support/TempFolder.h"

namespace koval::test {
namespace {

using oldfin::AccessError;
using oldfin::AccessFile;
using oldfin::ColumnType;
using oldfin::Row;

// The width of ztName counts characters, not GBK bytes: "总账\t一" is four characters but seven bytes
// and is accepted, while the five of "五个字符啊" are refused.
const std::vector<oldfin::TableDef> kTables = {
    {"zt",
     {{"ztName", ColumnType::Text, 4},
      {"ztNumber", ColumnType::Integer},
      {"rate", ColumnType::Number}}},
    {"other", {{"note", ColumnType::Text, 255}, {"n", ColumnType::Integer}}},
};

class AccessFileTest : public ::testing::Test {
 protected:
  AccessFileTest() { AccessFile::Create(file_, kTables); }

  TempFolder folder_;
  // Built from folder_, so it must be declared after it.
  const std::filesystem::path file_ = folder_ / "zt.mdb";
};

TEST_F(AccessFileTest, CommittedRowsComeBackAsWrittenWhateverTheirTexts) {
  {
    AccessFile writer = AccessFile::Open(file_, /*forWriting=*/true);
    // Table and column names match in any case. The tab, backslash and line end also serve as
    // marks in the file's own format, so they must be escaped to come back unchanged.
    writer.Insert("ZT", {{"ztName", "总账\t一"}, {"ZTNUMBER", "12"}, {"rate", "-0.50"}});
    writer.Insert("zt", {{"ztName", "a\\b\n"}, {"ztNumber", "-3"}});
    // Columns left out come back as nullopt, which stays distinct from the empty text given here.
    writer.Insert("zt", {{"ztName", ""}});
    writer.Commit();
  }
  const AccessFile reader = AccessFile::Open(file_, /*forWriting=*/false);
  EXPECT_EQ(reader.Rows("zt"), (std::vector<Row>{{"总账\t一", "12", "-0.50"},
                                                 {"a\\b\n", "-3", std::nullopt},
                                                 {"", std::nullopt, std::nullopt}}));
  EXPECT_EQ(reader.MaxInteger("zt", "ztNumber"), 12);
  // A table without rows has no maximum, rather than 0.
  EXPECT_EQ(reader.MaxInteger("other", "n").has_value(), false);
  EXPECT_TRUE(reader.Rows("other").empty());
  // The file holds the texts in GBK.
  EXPECT_NE(FileBytes(file_).find(text::Utf8ToGbk("总账")), std::string::npos);
}

TEST_F(AccessFileTest, ARowThatDoesNotSuitItsTableIsRefusedAndNothingIsWritten) {
  const std::string before = FileBytes(file_);
  // Each case breaks one rule: 2147483648 is one past the largest 32-bit integer, an empty text is
  // no integer, and a number takes neither thousands commas nor an exponent.
  struct Case {
    const char* table;
    oldfin::NamedValues values;
  } cases[] = {
      {"zt", {{"ztName", "五个字符啊"}}},   {"zt", {{"ztNumber", "1.5"}}},
      {"zt", {{"ztNumber", "2147483648"}}}, {"zt", {{"ztNumber", ""}}},
      {"zt", {{"rate", "1,000.00"}}},       {"zt", {{"rate", "1e3"}}},
      {"zt", {{"unknown", "1"}}},           {"l_pz1", {{"note", "1"}}},
  };
  AccessFile writer = AccessFile::Open(file_, /*forWriting=*/true);
  // A valid row is left pending, so the byte comparisons below also show that Insert alone does
  // not touch the file.
  writer.Insert("other", {{"note", "kept back"}});
  for (const Case& c : cases)
    EXPECT_THROW(writer.Insert(c.table, c.values), AccessError) << c.values[0].second.value();
  EXPECT_EQ(FileBytes(file_), before);
  // Rows not committed go with the file.
  { AccessFile dropped = std::move(writer); }
  EXPECT_EQ(FileBytes(file_), before);
  EXPECT_THROW(AccessFile::Open(file_, false).MaxInteger("zt", "ztName"), AccessError);
}

TEST_F(AccessFileTest, OnlyFilesOfTablesOpen) {
  // In order: no header, another format number, a row before its table, two values for one column,
  // a text in an integer column, an unknown column type and an unknown escape.
  const std::string cases[] = {
      "",
      "KOVAL-ACCESS 2\n",
      "KOVAL-ACCESS 1\nR\tzt\t1\n",
      "KOVAL-ACCESS 1\nT\tzt\tn:integer\nR\tzt\t1\t2\n",
      "KOVAL-ACCESS 1\nT\tzt\tn:integer\nR\tzt\tx\n",
      "KOVAL-ACCESS 1\nT\tzt\tn:date\n",
      "KOVAL-ACCESS 1\nT\tzt\tn:text(4)\nR\tzt\ta\\q\n",
  };
  for (const std::string& content : cases) {
    std::ofstream(folder_ / "bad.mdb", std::ios::binary | std::ios::trunc) << content;
    EXPECT_THROW(AccessFile::Open(folder_ / "bad.mdb", false), AccessError) << content;
  }
  EXPECT_THROW(AccessFile::Open(folder_ / "missing.mdb", true), AccessError);
  EXPECT_THROW(AccessFile::Open(folder_.path(), false), AccessError);
  // Create does not overwrite: the fixture has already made this file.
  EXPECT_THROW(AccessFile::Create(file_, kTables), AccessError);
}

TEST_F(AccessFileTest, AWriterHoldsTheFileToItselfUntilItIsDone) {
  auto tryLock = [&](int operation) {
    // A descriptor of its own makes flock conflict with the AccessFile's lock even within one
    // process; LOCK_NB answers at once instead of waiting, and closing the descriptor drops a lock
    // just gained.
    const int fd = ::open(file_.c_str(), O_RDONLY);
    const bool locked = ::flock(fd, operation | LOCK_NB) == 0;
    ::close(fd);
    return locked;
  };
  {
    AccessFile writer = AccessFile::Open(file_, /*forWriting=*/true);
    EXPECT_FALSE(tryLock(LOCK_SH));
  }
  {
    // Readers share the file with each other but keep a writer out.
    const AccessFile reader = AccessFile::Open(file_, /*forWriting=*/false);
    EXPECT_TRUE(tryLock(LOCK_SH));
    EXPECT_FALSE(tryLock(LOCK_EX));
  }
  EXPECT_TRUE(tryLock(LOCK_EX));
}

TEST(OldFinLedgerTest, ANewLedgerHasTheTwelveMonthTablesEmpty) {
  TempFolder folder;
  oldfin::CreateLedger(folder / "ly.mdb");
  const AccessFile ledger = AccessFile::Open(folder / "ly.mdb", false);
  for (int month = 1; month <= 12; ++month) {
    EXPECT_TRUE(ledger.Rows("l_pz" + std::to_string(month)).empty());
    EXPECT_EQ(ledger.Table(oldfin::MonthTable(month)).columns.size(), 15u);
  }
  EXPECT_THROW(ledger.Table("l_pz13"), AccessError);
}

}  // namespace
}  // namespace koval::test
