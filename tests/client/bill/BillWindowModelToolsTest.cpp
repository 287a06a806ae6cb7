// Pasting copied rows, the export and the column widths on delivered bill types.
#include <filesystem>
#include <fstream>

#include "platform/text/Gbk.h"
#include "tests/client/bill/BillModelFixture.h"
#include "tests/support/TempFolder.h"

namespace koval::client {
namespace {

TEST_F(BillModelTest, PastedRowsAllStayRowsAndTheTotalsGetARowOfTheirOwn) {
  constexpr int32_t kStocktaking = 32;
  LocalBillSession session = LocalBillSession::FromApp();
  db::Recordset rights = client_.QueryAccountSet(
      "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = $1", {kStocktaking});
  for (; !rights.IsEOF(); rights.MoveNext()) session.rightIds.push_back(rights.Fields(0).AsInt());
  session.copiedRows =
      " \t1\t螺丝\t\t\t\t\t4.00\t\t\t\t\t\t甲;"
      " \t2\t螺母\t\t\t\t\t6.00\t\t\t\t\t\t乙;";
  session.copiedRowIds = {"9001;9002;", "0;0;", "0;0;", "0;0;", "0;0;", "721;722;"};
  auto m = Open(session, kStocktaking);
  m->OnPasteData();
  EXPECT_EQ(Texts().back(), "请新建单据!");
  m->OnNew();
  m->OnPasteData();
  ASSERT_EQ(m->Sheet().Rows(), 4);
  EXPECT_EQ(Cell(*m, 2, 2), "螺母");
  EXPECT_EQ(Cell(*m, 2, 13), "乙");
  EXPECT_EQ(m->bill.lookupIds.IdAt(2, 2), 9002);
  // The sixth id list goes to the seventh lookup column, the sixth gets none.
  EXPECT_EQ(m->bill.lookupIds.IdAt(12, 2), 722);
  EXPECT_EQ(m->bill.lookupIds.IdAt(8, 2), 0);
  EXPECT_EQ(Cell(*m, 3, 2), "合    计");
  EXPECT_EQ(m->DataRowCount(), 2);
  ASSERT_TRUE(m->OnSave());
  EXPECT_EQ(Count("SELECT count(*) FROM ta_33"), 2);
}

TEST_F(BillModelTest, TheExportWritesTheBillAndReportsAFileItCannotWrite) {
  auto m = Open();
  Enter(*m, {{"螺丝", "3", "2"}});
  m->EnableEditing();
  Pick(*m, 1, "二号库");
  test::TempFolder folder;
  const std::string path = (folder.path() / "bill.xls").string();
  messages_.Clear();
  EXPECT_TRUE(m->ExportTo(path));
  EXPECT_EQ(Read(), (std::vector<std::string>{"信息: 导出成功!"}));
  std::ifstream in(path, std::ios::binary);
  const std::string text = text::GbkToUtf8(std::string((std::istreambuf_iterator<char>(in)), {}));
  const std::string date = m->bill.date.toString("yyyy-MM-dd").toStdString();
  EXPECT_EQ(text, "采购入库单\r\n日期:" + date +
                      "      单号:0001      供应商:      仓库:二号库\r\n\r\n\r\n"
                      "序号\t产品\t数量\t辅数量\t单价\t金额\r\n"
                      // The first row was padded when its product was chosen (odd rows are),
                      // on the side its name stands.
                      " 1 \t螺丝 \t3.00\t \t2.00\t6.00\r\n"
                      "\t合    计\t3.00\t\t\t6.00\r\n"
                      "      项目: 审核人: 录入人:王五\r\n");
  EXPECT_EQ(LogLines("执行导出 0001 号采购入库单操作"), 1);
  messages_.Clear();
  EXPECT_FALSE(m->ExportTo((folder.path() / "no/such/bill.xls").string()));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"创建文件失败或文件正被使用!"}));
}

TEST_F(BillModelTest, ColumnWidthsAreKeptPerAccountSetAndBillType) {
  {
    auto m = Open();
    std::vector<int> widths = m->Sheet().widths;
    widths[kQuantity] = 1845;
    m->SaveColumnWidths(widths);
  }
  const int32_t zt = theApp.SessionHostInfo->ztId;
  const std::filesystem::path file = client_.folder() / "Pelmarix" / "SysParameter" /
                                     std::to_string(zt) /
                                     (std::to_string(zt) + "_" + std::to_string(kReceipt) + ".z");
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  auto reopened = Open();
  EXPECT_EQ(reopened->Sheet().widths[kQuantity], 1845);
  EXPECT_EQ(reopened->Sheet().widths[0], 300);
}

}  // namespace
}  // namespace koval::client
