// The product window's scale files and stocktaking-terminal export offscreen against the real
// servers: the files compared byte for byte, the terminal being the stand-in terminal folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "client/master/CCpDlg.h"
#include "client/master/MasterCommandIds.h"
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
    Exec("insert into ta_10 (l_id, l_Grade, l_First, l_Struct, l_IsDetail, l_code, l_594) values"
         " (30000, 1, 3, '333333', 1, '003', '21')");
    // An item of the finished-goods category of the item tree.
    Exec("insert into ta_7 (l_id, l_firstid, l_fathertableid, l_number, l_23, l_24, l_25, l_26,"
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
};

TEST_F(ScaleTerminalTest, APluFileIsMadeReplacedOrExtendedAsTheOperatorChooses) {
  auto window = OpenProducts();
  Select(*window, "005 称重产品");
  window->HandleCommand(command::kScaleExport);
  const fs::path file = Pelmarix() / "电子秤导出产成品文件.PLU";
  const std::string lines =
      "螺丝\t1234.50000000\t1\t0001\t0\t50005\t0\t1\r\n"
      "螺丝\t1234.50000000\t1\t210001\t0\t50005\t3\t1\r\n";
  EXPECT_EQ(test::FileBytes(file), text::Utf8ToGbk(lines));
  EXPECT_EQ(Shown(), (Lines{"导出电子秤文件成功!"}));
  messages_.SetAnswer(ui::MessageResult::No);
  window->HandleCommand(command::kScaleExport);
  EXPECT_EQ(FileText(file), lines + lines);
  EXPECT_EQ(Shown().front(),
            "     电子秤文件已经存在,您是否重新创建该文件 ?\n重新创建该文件请点'是',追加请点'否',"
            "退出该操作点'取消'");
  messages_.SetAnswer(ui::MessageResult::Cancel);
  window->HandleCommand(command::kScaleExport);
  EXPECT_EQ(FileText(file), lines + lines);
  messages_.SetAnswer(ui::MessageResult::Yes);
  window->HandleCommand(command::kScaleExport);
  EXPECT_EQ(FileText(file), lines);
}

TEST_F(ScaleTerminalTest, OnlyFirstLevelCategoriesExportAndOtherGoodsOnlyAsBasicData) {
  auto window = OpenProducts();
  window->HandleCommand(command::kScaleExport);
  Select(*window, "002001 钢材");
  window->HandleCommand(command::kScaleExport);
  window->HandleCommand(command::kScaleBasicData);
  Select(*window, "004 其他");
  window->HandleCommand(command::kScaleExport);
  EXPECT_EQ(Shown(), (Lines{"选择类别不正确!", "选择类别不正确!", "选择类别不正确!",
                            "该类别不支持以电子秤文件格式导出!"}));
  EXPECT_FALSE(fs::exists(Pelmarix() / "电子秤导出产成品文件.PLU"));
  EXPECT_FALSE(fs::exists(Pelmarix() / "电子秤导出原材料文件.PLU"));
  window->HandleCommand(command::kScaleBasicData);
  EXPECT_EQ(Shown(), (Lines{"导出电子秤文件成功!"}));
  EXPECT_EQ(test::FileBytes(Pelmarix() / "电子秤基本资料.PLU"), "");
  Select(*window, "005 称重产品");
  messages_.SetAnswer(ui::MessageResult::Yes);
  window->HandleCommand(command::kScaleBasicData);
  EXPECT_EQ(FileText(Pelmarix() / "电子秤基本资料.PLU"),
            "螺丝\t1234.50000000\t1\t0001\t0\t50005\t0\t1\r\n");
}

TEST_F(ScaleTerminalTest, LabelFilesOfTheCustomerAndTheRetailScales) {
  auto window = Open<CCpDlg>(2, kItems);
  Select(*window, "002 原材料");
  window->HandleCommand(command::kCustomerScaleData);
  EXPECT_EQ(Shown(), (Lines{"选择类别不正确!"}));
  Select(*window, "001 产成品");
  window->HandleCommand(command::kCustomerScaleData);
  window->HandleCommand(command::kRetailScaleData);
  EXPECT_EQ(Shown(), (Lines{"导出电子秤文件成功!", "导出电子秤文件成功!"}));
  EXPECT_EQ(FileText(Pelmarix() / "产成品.txp"),
            "0\t1.2mm 3mm 6m 红\t0\t000001\t6\t1000\t4\t50\t0.000\t15\t0\t0.000\t5\t0\t0\t0\t2"
            "\t0\t0\r\n");
  EXPECT_EQ(FileText(Pelmarix() / "产成品_零售称.txp"),
            "0\t钢板 1.2mm \t0\t000001\t6\t1000\t4\t50\t0.000\t15\t0\t0.000\t5\t0\t0\t0\t0\t0"
            "\t0\r\n");
}

TEST_F(ScaleTerminalTest, TheTerminalGetsTheCategorysItemsAndTheFileGoesAfterwards) {
  test::TempFolder terminal;
  setenv(ht32::kTerminalVariable, terminal.path().c_str(), 1);
  fs::create_directories(Pelmarix() / "data");
  ht32::WriteProductListTemplate(Pelmarix() / "data" / "data.dbf");
  auto window = Open<CCpDlg>(2, kItems);
  Select(*window, "002 原材料");
  window->HandleCommand(command::kTerminalImport);
  EXPECT_EQ(Shown(), (Lines{"选择类别不正确!"}));
  EXPECT_FALSE(fs::exists(Pelmarix() / "data.dbf"));

  Select(*window, "001 产成品");
  messages_.SetAnswer(ui::MessageResult::No);
  window->HandleCommand(command::kTerminalImport);
  EXPECT_FALSE(fs::exists(Pelmarix() / "data.dbf"));
  messages_.SetAnswer(ui::MessageResult::Yes);
  window->HandleCommand(command::kTerminalImport);
  EXPECT_EQ(Shown(), (Lines{"数据一旦导入，以前盘点机内的数据将被覆盖，是否继续？",
                            "数据一旦导入，以前盘点机内的数据将被覆盖，是否继续？", "导入成功!"}));
  EXPECT_FALSE(fs::exists(Pelmarix() / "data.dbf"));
  const dbase::Table loaded = dbase::Table::Open(terminal / "data.dbf");
  ASSERT_EQ(loaded.RecordCount(), 1);
  EXPECT_EQ(loaded.Text(0, 0), "50000001");
  EXPECT_EQ(loaded.Text(0, 1), "钢板");

  // A link fault stops the transfer and keeps the file for another try.
  std::ofstream(terminal / ht32::kFaultFile) << "-1";
  window->HandleCommand(command::kTerminalImport);
  EXPECT_EQ(Shown().back(), "通讯超时,操作被终止!");
  EXPECT_TRUE(fs::exists(Pelmarix() / "data.dbf"));
  test::TempFolder noLibrary;
  setenv("KOVAL_SYSTEM_DIR", noLibrary.path().c_str(), 1);
  window->HandleCommand(command::kTerminalImport);
  EXPECT_EQ(Shown().back(), "装载硬件盘点机关键性 dll(ht32dll.dll)失败，请与系统供应商联系!");
}

}  // namespace
}  // namespace koval::client::master
