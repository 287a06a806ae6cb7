// The electronic-scale answers on the delivered bill set, and the PLU and label files written
// from them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/ScaleFiles.h"
#include "platform/text/Gbk.h"
#include "tests/server/trees/TreeFixture.h"

namespace koval::test {
namespace {

// Binary mode keeps the CR LF pairs and the GBK bytes as they are in the file. A file that cannot
// be opened reads as empty text.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

class TreeScalesTest : public TreeFixture {
 protected:
  // Category 001 of the products gets a child leaf 001001 with four products, two of them
  // without a scale code; a product under the node 001 itself is not under a leaf. Prefix leaves
  // 1 and 2 of finished goods (and one without a prefix, and a node with children), A and B of
  // raw materials.
  void AddScaleData() {
    // The update turns 001 from a leaf into a node with children, which keeps 10001 out of
    // AclasData's answers. 60003 has a null code and 60004 a single space, and both count as
    // having none. 60002 is inserted before 60001, so the expected order is not that of insertion.
    accountSet_.Exec(
        "update ta_8 set l_IsDetail = 0 where l_id = 10000;"
        "insert into ta_8 (l_id, l_Grade, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth,"
        " l_Code, l_IsDetail, l_Struct, l_type) values"
        " (60000, 2, 1, 1, 0, 0, 0, 0, '001001', 1, '333333', 0);"
        "insert into ta_9 (l_id, l_firstid, l_number, l_20, l_591, l_592, l_593) values"
        " (60002, 60000, 2, '梨', null, '002', 0),"
        " (60001, 60000, 1, '苹果', 5.5, '001', null),"
        " (60003, 60000, 3, '桃', 1, null, 1),"
        " (60004, 60000, 4, '杏', 1, ' ', 1),"
        " (10001, 10000, 1, '枣', 1, '009', 1);"
        "insert into ta_10 (l_id, l_Code, l_IsDetail, l_594, l_26) values"
        " (20000, '002', 1, '2', null), (10000, '001', 1, '1', 'K1'),"
        " (30000, '003', 1, null, null), (40000, '004', 0, '4', null);"
        "insert into ta_11 (l_id, l_Code, l_IsDetail, l_33) values"
        " (10000, '001', 1, 'A'), (20000, '002', 1, 'B')");
  }
  // AclasData fills null codes when it serves a call, so these counts show whether it wrote.
  Lines NullCounts() {
    return Query(
        "select (select count(*) from ta_9 where l_592 is null),"
        " (select count(*) from ta_10 where l_594 is null),"
        " (select count(*) from ta_11 where l_33 is null)");
  }
};

// Each product comes with its bare code and then once per prefix leaf: 001, 1001, 2001. The leaf
// without a prefix and the node with prefix 4 add nothing. The seventh column is the prefix leaf's
// id, 0 for the bare code. The last is l_593, where null reads as 1 and 梨 keeps its 0; the null
// price of 梨 reads as 0.
const Lines kFinishedGoods{"columns 8",
                           "苹果|5.50000000|1|001|0|60001|0|1",
                           "苹果|5.50000000|1|1001|0|60001|10000|1",
                           "苹果|5.50000000|1|2001|0|60001|20000|1",
                           "梨|0.00000000|1|002|0|60002|0|0",
                           "梨|0.00000000|1|1002|0|60002|10000|0",
                           "梨|0.00000000|1|2002|0|60002|20000|0"};

TEST_F(TreeScalesTest, AclasDataAnswersThePluEntriesOfEachSelection) {
  AddScaleData();
  EXPECT_EQ(GridLines(Trees()->AclasData(8, 0, "001")), kFinishedGoods);
  // 60003 and 30000 came in with null codes and none is left: the call writes to the tables it
  // reads.
  EXPECT_EQ(NullCounts(), Lines{"0|0|0"});
  // Selection 1 takes the prefixes from ta_11 and leaves out the bare codes.
  EXPECT_EQ(GridLines(Trees()->AclasData(8, 1, "001")),
            (Lines{"columns 8", "苹果|5.50000000|1|A001|0|60001|10000|1",
                   "苹果|5.50000000|1|B001|0|60001|20000|1", "梨|0.00000000|1|A002|0|60002|10000|0",
                   "梨|0.00000000|1|B002|0|60002|20000|0"}));
  // Selection 3 answers the bare codes alone, and 00 is enough to reach the leaf 001001.
  EXPECT_EQ(
      GridLines(Trees()->AclasData(8, 3, "00")),
      (Lines{"columns 8", "苹果|5.50000000|1|001|0|60001|0|1", "梨|0.00000000|1|002|0|60002|0|0"}));
  // The code is a prefix of codes, its own wildcards standing for themselves.
  EXPECT_EQ(GridLines(Trees()->AclasData(8, 3, "_01")), Lines{"columns 8"});
  EXPECT_EQ(GridLines(Trees()->AclasData(8, 3, "%")), Lines{"columns 8"});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TreeScalesTest, AclasDataServesOnlyTheProductTableWithACodeAndChangesNothingElse) {
  AddScaleData();
  // Without this ta_11 would hold no null, and a write to it could not be seen.
  accountSet_.Exec("update ta_11 set l_33 = null where l_id = 20000");
  struct Case {
    int32_t table, selection;
    std::string code;
  } cases[] = {{8, 2, "001"}, {8, -1, "001"}, {9, 0, "001"}, {8, 0, ""}};
  for (const Case& c : cases) {
    messages_.Clear();
    EXPECT_EQ(Trees()->AclasData(c.table, c.selection, c.code), Variant()) << c.selection;
    ASSERT_EQ(messages_.Count(), 1u);
    EXPECT_EQ(messages_.Messages()[0].caption, "提示");
    // The null codes stand as they were, so a refused call stops before it fills them.
    EXPECT_EQ(NullCounts(), Lines{"2|1|1"});
  }
}

TEST_F(TreeScalesTest, ThePluFileCarriesOneLinePerEntry) {
  AddScaleData();
  const auto answer = PackedGrid::FromVariant(Trees()->AclasData(8, 0, "001"));
  ASSERT_TRUE(answer);
  const std::filesystem::path path =
      scalefiles::PluFilePath(workstation_.install().folder(), scalefiles::PluKind::FinishedGoods);
  EXPECT_EQ(path, workstation_.install().folder() / "Pelmarix" / "电子秤导出产成品文件.PLU");
  // The file has the rows of kFinishedGoods with tabs between the fields. Only the seventh changes
  // on the way: the leaf's id is divided by 10,000, so 20000 is written as 2 and 0 stays 0.
  const std::string expected = text::Utf8ToGbk(
      "苹果\t5.50000000\t1\t001\t0\t60001\t0\t1\r\n"
      "苹果\t5.50000000\t1\t1001\t0\t60001\t1\t1\r\n"
      "苹果\t5.50000000\t1\t2001\t0\t60001\t2\t1\r\n"
      "梨\t0.00000000\t1\t002\t0\t60002\t0\t0\r\n"
      "梨\t0.00000000\t1\t1002\t0\t60002\t1\t0\r\n"
      "梨\t0.00000000\t1\t2002\t0\t60002\t2\t0\r\n");
  ASSERT_TRUE(scalefiles::WriteScaleFile(path, scalefiles::PluFileBytes(*answer),
                                         scalefiles::WriteMode::Replace));
  EXPECT_EQ(ReadFile(path), expected);
  ASSERT_TRUE(scalefiles::WriteScaleFile(path, scalefiles::PluFileBytes(*answer),
                                         scalefiles::WriteMode::Append));
  EXPECT_EQ(ReadFile(path), expected + expected);
  ASSERT_TRUE(scalefiles::WriteScaleFile(path, "", scalefiles::WriteMode::Replace));
  EXPECT_EQ(ReadFile(path), "");
  EXPECT_EQ(scalefiles::PluFilePath("/i", scalefiles::PluKind::RawMaterials),
            std::filesystem::path("/i/Pelmarix/电子秤导出原材料文件.PLU"));
  EXPECT_EQ(scalefiles::PluFilePath("/i", scalefiles::PluKind::BasicData),
            std::filesystem::path("/i/Pelmarix/电子秤基本资料.PLU"));
  // A folder that does not exist makes the write answer false.
  EXPECT_FALSE(scalefiles::WriteScaleFile(workstation_.install().folder() / "none" / "x.PLU", "x",
                                          scalefiles::WriteMode::Replace));
}

TEST_F(TreeScalesTest, TheLabelFilesCarryTheItemsOfTheSecondTree) {
  accountSet_.Exec(
      "insert into ta_7 (l_id, l_firstid, l_number, l_23, l_24, l_25, l_26, l_27) values"
      " (50000002, 50000000, 2, null, null, null, null, null),"
      " (50000001, 50000000, 1, '布', '150', '2', '30', '红'),"
      " (50010001, 50010000, 1, '线', '1', '1', '1', '白')");
  // The first two arguments do not restrict the rows: 0 and 5 are served here, 8 and 0 below. The
  // code chooses: 001 gives the items under 50000000, and 0 also the one under 50010000.
  const Variant answer = Trees()->AclasDorvaneData(0, 5, "001");
  EXPECT_EQ(GridLines(answer), (Lines{"columns 6", "50000001|布|150|2|30|红", "50000002|||||"}));
  EXPECT_EQ(
      GridLines(Trees()->AclasDorvaneData(8, 0, "0")),
      (Lines{"columns 6", "50000001|布|150|2|30|红", "50000002|||||", "50010001|线|1|1|1|白"}));
  const auto grid = PackedGrid::FromVariant(answer);
  ASSERT_TRUE(grid);
  const auto folder = workstation_.install().folder();
  const auto customer = scalefiles::TxpFilePath(folder, "产成品", scalefiles::TxpVariant::Customer);
  const auto retail = scalefiles::TxpFilePath(folder, "产成品", scalefiles::TxpVariant::Retail);
  EXPECT_EQ(customer, folder / "Pelmarix" / "产成品.txp");
  EXPECT_EQ(retail, folder / "Pelmarix" / "产成品_零售称.txp");
  // The fields that are alike in all lines: fixed1 stands between field 4 and field 8, fixed2
  // after field 8.
  const std::string fixed1 = "\t6\t1000\t4\t";
  const std::string fixed2 = "\t0.000\t15\t0\t0.000\t5\t0\t0\t0\t";
  ASSERT_TRUE(scalefiles::WriteScaleFile(
      customer, scalefiles::TxpFileBytes(*grid, scalefiles::TxpVariant::Customer),
      scalefiles::WriteMode::Replace));
  // The id 50000001 is split: its last six digits go into field 4 and the 50 before them into
  // field 8. Null columns leave their units behind, so the second item reads mm mm m.
  EXPECT_EQ(ReadFile(customer), text::Utf8ToGbk("0\t150mm 2mm 30m 红\t0\t000001" + fixed1 + "50" +
                                                fixed2 + "2\t0\t0\r\n" + "0\tmm mm m \t0\t000002" +
                                                fixed1 + "50" + fixed2 + "2\t0\t0\r\n"));
  ASSERT_TRUE(scalefiles::WriteScaleFile(
      retail, scalefiles::TxpFileBytes(*grid, scalefiles::TxpVariant::Retail),
      scalefiles::WriteMode::Replace));
  // The retail line has only the name and the first measure, and its third field from the end is 0
  // where the customer's is 2.
  EXPECT_EQ(ReadFile(retail),
            text::Utf8ToGbk("0\t布 150mm \t0\t000001" + fixed1 + "50" + fixed2 + "0\t0\t0\r\n" +
                            "0\t mm \t0\t000002" + fixed1 + "50" + fixed2 + "0\t0\t0\r\n"));
  // An id of six characters or fewer is field 4 whole and leaves field 8 empty.
  EXPECT_EQ(scalefiles::TxpLine("10001", "d", scalefiles::TxpVariant::Customer),
            "0\td\t0\t10001" + fixed1 + fixed2 + "2\t0\t0\r\n");
  EXPECT_EQ(scalefiles::TxpLine("12345678", "d", scalefiles::TxpVariant::Customer),
            "0\td\t0\t345678" + fixed1 + "12" + fixed2 + "2\t0\t0\r\n");
}

TEST_F(TreeScalesTest, AclasDFCMultipliesByTheWeighedProductsFactor) {
  // 50004 is the product whose l_800 is the factor: 2.5 times 0.4 is 1.0.
  accountSet_.Exec("update ta_9 set l_800 = 0.4 where l_id = 50004");
  const Variant product = Trees()->AclasDFC(2.5);
  ASSERT_TRUE(product.isDouble());
  EXPECT_DOUBLE_EQ(product.asDouble(), 1.0);
  // Six decimals reach the database.
  EXPECT_DOUBLE_EQ(Trees()->AclasDFC(1.0000004).asDouble(), 0.4);
  // A null factor and, further down, a missing product both give 0 without a message.
  accountSet_.Exec("update ta_9 set l_800 = null where l_id = 50004");
  EXPECT_EQ(Trees()->AclasDFC(2.5), Variant::Double(0.0));
  accountSet_.Exec("delete from ta_9 where l_id = 50004");
  EXPECT_EQ(Trees()->AclasDFC(2.5), Variant::Double(0.0));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TreeScalesTest, AclasPirceAndAclasShuaKaAnswerPricesAndCards) {
  AddScaleData();
  // Products are listed with or without a scale code, and so is 10001, which is under no leaf. A
  // null price reads as 0.
  EXPECT_EQ(GridLines(Trees()->AclasPirce()),
            (Lines{"columns 2", "10001|1.00000000", "50004|0.00000000", "60001|5.50000000",
                   "60002|0.00000000", "60003|1.00000000", "60004|1.00000000"}));
  EXPECT_EQ(GridLines(Trees()->AclasShuaKa("001")), (Lines{"columns 2", "10000|K1"}));
  // The space at the end is ignored, and the null l_26 becomes an empty cell.
  EXPECT_EQ(GridLines(Trees()->AclasShuaKa("002 ")), (Lines{"columns 2", "20000|"}));
  // Unlike in AclasData the code has to match whole, so 00 finds nothing, and finding nothing is
  // no error.
  EXPECT_EQ(GridLines(Trees()->AclasShuaKa("00")), Lines{"columns 2"});
  EXPECT_EQ(GridLines(Trees()->AclasShuaKa("x' or 'a'='a")), Lines{"columns 2"});
  EXPECT_EQ(messages_.Count(), 0u);
}

}  // namespace
}  // namespace koval::test
