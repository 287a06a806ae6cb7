// The product window model's scale files and stocktaking-terminal export against the real
// servers: the files read back by the scale files' reader and byte for byte, every label file
// inside Pelmarix whatever its category is called, and the terminal being the stand-in terminal
// folder, read back with the dBase reader.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/ScaleFiles.h"
#include "platform/text/Gbk.h"
#include "standins/dbase/DbaseTable.h"
#include "standins/ht32dll/Ht32Terminal.h"
#include "tests/client/master/ProductFixture.h"
#include "tests/support/TempFolder.h"

namespace koval::client::master {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kItems = 6;  // the item tree ta_6 with its items ta_7

class ScaleTerminalTest : public ProductTest {
 protected:
  void SetUp() override {
    ProductTest::SetUp();
    // 螺丝 is weighed by the scale under code 0001; finished goods have the prefix 21.
    Exec("update ta_9 set l_592 = '0001' where l_id = 50005");
    Exec(
        "insert into ta_10 (l_id, l_Grade, l_First, l_Struct, l_IsDetail, l_code, l_594) values"
        " (30000, 1, 3, '333333', 1, '003', '21')");
    // An item of the finished-goods category of the item tree.
    Exec(
        "insert into ta_7 (l_id, l_firstid, l_fathertableid, l_number, l_23, l_24, l_25, l_26,"
        " l_27) values (50000001, 50000000, 6, 1, '钢板', '1.2', '3', '6', '红')");
    LogInWithAllRights({kProducts, kItems});
  }
  ~ScaleTerminalTest() override {
    unsetenv(ht32::kTerminalVariable);
    unsetenv("KOVAL_SYSTEM_DIR");
  }

  fs::path Pelmarix() const { return client_.folder() / "Pelmarix"; }
  std::string FileText(const fs::path& file) const {
    return text::GbkToUtf8(test::FileBytes(file));
  }
  // The file as the scales' loading program reads it; no lines for a file it cannot read.
  static std::vector<std::vector<std::string>> Read(const fs::path& file, int fields) {
    const auto lines = scalefiles::ReadScaleFile(test::FileBytes(file), fields);
    EXPECT_TRUE(lines) << file;
    return lines.value_or(std::vector<std::vector<std::string>>{});
  }
};

TEST_F(ScaleTerminalTest, APluFileIsMadeReplacedOrExtendedAsTheOperatorChooses) {
  ProductModel model{app_};
  model.Open(kProducts, 2);
  Select(model, "005 称重产品");
  model.ScaleExport();
  const fs::path file = Pelmarix() / "电子秤导出产成品文件.PLU";
  const std::vector<std::vector<std::string>> lines = {
      {"螺丝", "1234.50000000", "1", "0001", "0", "50005", "0", "1"},
      {"螺丝", "1234.50000000", "1", "210001", "0", "50005", "3", "1"}};
  EXPECT_EQ(Read(file, scalefiles::kPluFields), lines);
  EXPECT_EQ(Shown(), (Lines{"导出电子秤文件成功!"}));
  messages_.SetAnswer(ui::MessageResult::No);
  model.ScaleExport();
  EXPECT_EQ(Read(file, scalefiles::kPluFields).size(), 4u);
  EXPECT_EQ(Shown().front(),
            "     电子秤文件已经存在,您是否重新创建该文件 ?\n重新创建该文件请点'是',追加请点'否',"
            "退出该操作点'取消'");
  messages_.SetAnswer(ui::MessageResult::Cancel);
  model.ScaleExport();
  EXPECT_EQ(Read(file, scalefiles::kPluFields).size(), 4u);
  messages_.SetAnswer(ui::MessageResult::Yes);
  model.ScaleExport();
  EXPECT_EQ(Read(file, scalefiles::kPluFields), lines);
}

TEST_F(ScaleTerminalTest, AFailedRequestLeavesTheFileAndAWriteFailureIsSaid) {
  ProductModel model{app_};
  model.Open(kItems, 2);
  Select(model, "001 产成品");
  // The item tree is no product table: the server refuses, and the file stays as it was.
  const fs::path file = Pelmarix() / "电子秤导出产成品文件.PLU";
  std::ofstream(file, std::ios::binary) << "old\r\n";
  messages_.SetAnswer(ui::MessageResult::Yes);
  model.ScaleExport();
  EXPECT_EQ(test::FileBytes(file), "old\r\n");
  const Lines shown = Shown();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "导出电子秤文件成功!"), 0);
  // A label file that cannot be written is said so.
  fs::create_directories(Pelmarix() / "产成品.txp");
  model.CustomerScaleData();
  EXPECT_EQ(Shown().back(), "创建电子秤文件失败!");
}

TEST_F(ScaleTerminalTest, OnlyFirstLevelCategoriesExportAndOtherGoodsOnlyAsBasicData) {
  ProductModel model{app_};
  model.Open(kProducts, 2);
  model.ScaleExport();
  Select(model, "002001 钢材");
  model.ScaleExport();
  model.ScaleBasicData();
  Select(model, "004 其他");
  model.ScaleExport();
  EXPECT_EQ(Shown(), (Lines{"选择类别不正确!", "选择类别不正确!", "选择类别不正确!",
                            "该类别不支持以电子秤文件格式导出!"}));
  EXPECT_FALSE(fs::exists(Pelmarix() / "电子秤导出产成品文件.PLU"));
  EXPECT_FALSE(fs::exists(Pelmarix() / "电子秤导出原材料文件.PLU"));
  model.ScaleBasicData();
  EXPECT_EQ(Shown(), (Lines{"导出电子秤文件成功!"}));
  EXPECT_EQ(test::FileBytes(Pelmarix() / "电子秤基本资料.PLU"), "");
  Select(model, "005 称重产品");
  messages_.SetAnswer(ui::MessageResult::Yes);
  model.ScaleBasicData();
  EXPECT_EQ(FileText(Pelmarix() / "电子秤基本资料.PLU"),
            "螺丝\t1234.50000000\t1\t0001\t0\t50005\t0\t1\r\n");
}

TEST_F(ScaleTerminalTest, LabelFilesOfTheCustomerAndTheRetailScales) {
  ProductModel model{app_};
  model.Open(kItems, 2);
  Select(model, "002 原材料");
  model.CustomerScaleData();
  EXPECT_EQ(Shown(), (Lines{"选择类别不正确!"}));
  Select(model, "001 产成品");
  model.CustomerScaleData();
  model.RetailScaleData();
  EXPECT_EQ(Shown(), (Lines{"导出电子秤文件成功!", "导出电子秤文件成功!"}));
  EXPECT_EQ(FileText(Pelmarix() / "产成品.txp"),
            "0\t1.2mm 3mm 6m 红\t0\t000001\t6\t1000\t4\t50\t0.000\t15\t0\t0.000\t5\t0\t0\t0\t2"
            "\t0\t0\r\n");
  const auto retail = Read(Pelmarix() / "产成品_零售称.txp", scalefiles::kTxpFields);
  ASSERT_EQ(retail.size(), 1u);
  EXPECT_EQ(retail[0][1], "钢板 1.2mm ");
  EXPECT_EQ(retail[0][3], "000001");
  EXPECT_EQ(retail[0][7], "50");
  EXPECT_EQ(retail[0][16], "0");
}

TEST_F(ScaleTerminalTest, ALabelFileStaysInPelmarixWhateverItsCategoryIsCalled) {
  Exec("update ta_6 set l_3001 = '../../x/../产成品' where l_code = '001'");
  ProductModel model{app_};
  model.Open(kItems, 2);
  Select(model, "001 ../../x/../产成品");
  model.CustomerScaleData();
  EXPECT_EQ(Shown(), (Lines{"导出电子秤文件成功!"}));
  const fs::path file = Pelmarix() / ".._.._x_.._产成品.txp";
  EXPECT_EQ(Read(file, scalefiles::kTxpFields).size(), 1u);
  std::vector<fs::path> made;
  for (const auto& entry : fs::recursive_directory_iterator(client_.folder()))
    if (entry.path().extension() == ".txp") made.push_back(entry.path());
  EXPECT_EQ(made, (std::vector<fs::path>{file}));
}

TEST_F(ScaleTerminalTest, TheTerminalGetsTheCategorysItemsAndTheFileGoesAfterwards) {
  test::TempFolder terminal;
  setenv(ht32::kTerminalVariable, terminal.path().c_str(), 1);
  fs::create_directories(Pelmarix() / "data");
  ht32::WriteProductListTemplate(Pelmarix() / "data" / "data.dbf");
  ProductModel model{app_};
  model.Open(kItems, 2);
  Select(model, "002 原材料");
  model.TerminalImport();
  EXPECT_EQ(Shown(), (Lines{"选择类别不正确!"}));
  EXPECT_FALSE(fs::exists(Pelmarix() / "data.dbf"));

  Select(model, "001 产成品");
  messages_.SetAnswer(ui::MessageResult::No);
  model.TerminalImport();
  EXPECT_FALSE(fs::exists(Pelmarix() / "data.dbf"));
  messages_.SetAnswer(ui::MessageResult::Yes);
  model.TerminalImport();
  EXPECT_EQ(Shown(), (Lines{"数据一旦导入，以前盘点机内的数据将被覆盖，是否继续？",
                            "数据一旦导入，以前盘点机内的数据将被覆盖，是否继续？", "导入成功!"}));
  EXPECT_FALSE(fs::exists(Pelmarix() / "data.dbf"));
  const dbase::Table loaded = dbase::Table::Open(terminal / "data.dbf");
  ASSERT_EQ(loaded.RecordCount(), 1);
  EXPECT_EQ(loaded.Text(0, 0), "50000001");
  EXPECT_EQ(loaded.Text(0, 1), "钢板");

  // A link fault stops the transfer and keeps the file for another try.
  std::ofstream(terminal / ht32::kFaultFile) << "-1";
  model.TerminalImport();
  EXPECT_EQ(Shown().back(), "通讯超时,操作被终止!");
  EXPECT_TRUE(fs::exists(Pelmarix() / "data.dbf"));
  test::TempFolder noLibrary;
  setenv("KOVAL_SYSTEM_DIR", noLibrary.path().c_str(), 1);
  model.TerminalImport();
  EXPECT_EQ(Shown().back(), "装载硬件盘点机关键性 dll(ht32dll.dll)失败，请与系统供应商联系!");
}

TEST_F(ScaleTerminalTest, AListTheMiddleTierCouldNotWriteNeverReachesTheTerminal) {
  test::TempFolder terminal;
  setenv(ht32::kTerminalVariable, terminal.path().c_str(), 1);
  // An export of earlier days lies in Pelmarix; the template the middle tier copies is missing.
  fs::create_directories(Pelmarix());
  ht32::WriteProductListTemplate(Pelmarix() / "data.dbf");
  ProductModel model{app_};
  model.Open(kItems, 2);
  Select(model, "001 产成品");
  messages_.SetAnswer(ui::MessageResult::Yes);
  model.TerminalImport();
  EXPECT_EQ(Shown().back(), "写文件错误,操作被终止!");
  EXPECT_FALSE(fs::exists(terminal / "data.dbf"));
}

}  // namespace
}  // namespace koval::client::master
