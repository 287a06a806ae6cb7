/*
 * Writes dBASE tables field by field, reopens them and compares the texts that come back, then
 * checks which values and files are refused. The tests share one field list and a temporary
 * folder, and Records turns a whole file into lines to compare. A table being written is closed,
 * by its scope or by Close, before Records opens the same file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/text/Gbk.h"
#include "standins/dbase/DbaseTable.h"
#include "tests/support/TempFolder.h"

namespace koval::test {
namespace {

namespace fs = std::filesystem;
using dbase::Field;
using dbase::FieldType;

class DbaseTableTest : public ::testing::Test {
 protected:
  // Joins the fields of each record with "|", so a blank field shows as nothing between two bars,
  // as in "三个汉||-7".
  std::vector<std::string> Records(const fs::path& file) {
    const dbase::Table table = dbase::Table::Open(file);
    std::vector<std::string> records;
    for (int r = 0; r < table.RecordCount(); ++r) {
      std::string record;
      for (int f = 0; f < static_cast<int>(table.Fields().size()); ++f)
        record += (f ? "|" : "") + table.Text(r, f);
      records.push_back(record);
    }
    return records;
  }

  // Widths count bytes: "品名ab" takes 2 + 2 + 1 + 1 = 6 in GBK and just fills Name.
  const std::vector<Field> kFields = {
      {.name = "Name", .type = FieldType::Character, .width = 6},
      {.name = "price", .type = FieldType::Numeric, .width = 8, .decimals = 2},
      {.name = "count", .type = FieldType::Numeric, .width = 5}};
  TempFolder folder_;
};

TEST_F(DbaseTableTest, RecordsComeBackAsWrittenWithTextsInGbkCutToTheirWidth) {
  const fs::path file = folder_ / "goods.dbf";
  {
    dbase::Table table = dbase::Table::Create(file, kFields);
    table.Append({"品名ab", "12.5", "3"});
    // Eight bytes in GBK: the field keeps the three characters that fit, never half of one.
    table.Append({"三个汉字", "", "-7"});
    // Values missing at the end leave their fields blank.
    table.Append({"a"});
  }
  EXPECT_EQ(Records(file), (std::vector<std::string>{"品名ab|12.50|3", "三个汉||-7", "a||"}));
  EXPECT_NE(FileBytes(file).find(text::Utf8ToGbk("品名ab")), std::string::npos);

  const dbase::Table table = dbase::Table::Open(file);
  // Field names are found in any case, and an unknown name gives -1.
  EXPECT_EQ(table.FieldIndex("NAME"), 0);
  EXPECT_EQ(table.FieldIndex("Count"), 2);
  EXPECT_EQ(table.FieldIndex("bar"), -1);
  EXPECT_EQ(table.Fields()[1].type, FieldType::Numeric);
  EXPECT_EQ(table.Fields()[1].decimals, 2);
}

TEST_F(DbaseTableTest, AValueItsFieldCannotHoldIsRefusedBeforeTheRecordIsBegun) {
  const fs::path file = folder_ / "goods.dbf";
  dbase::Table table = dbase::Table::Create(file, kFields);
  table.Append({"a", "1", "1"});
  // In turn: no number, six digits for a field five wide, a decimal comma, and a number beyond the
  // range of a double.
  const std::vector<std::string> refused[] = {
      {"b", "abc", "1"}, {"b", "1", "123456"}, {"b", "1", "1,5"}, {"b", "1e400", "1"}};
  for (const std::vector<std::string>& values : refused) {
    EXPECT_THROW(table.Append(values), dbase::Error) << values[1] << " " << values[2];
    // The count must stay at 1 after each refusal, so a bad value leaves no half-written record
    // behind.
    EXPECT_EQ(table.RecordCount(), 1);
  }
  // The table is still in scope here, so it is closed by hand before the file is read again.
  table.Close();
  EXPECT_EQ(Records(file), std::vector<std::string>{"a|1.00|1"});
}

TEST_F(DbaseTableTest, OnlyDbaseTablesOpen) {
  std::ofstream(folder_ / "note.dbf") << "not a table";
  EXPECT_THROW(dbase::Table::Open(folder_ / "missing.dbf"), dbase::Error);
  EXPECT_THROW(dbase::Table::Open(folder_ / "note.dbf"), dbase::Error);
  EXPECT_THROW(dbase::Table::Open(folder_.path()), dbase::Error);
}

}  // namespace
}  // namespace koval::test
