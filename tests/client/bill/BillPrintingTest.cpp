// The bill window's printing collaborator on its export: a stored receipt written as the export
// text (GBK) with its head, rows and tail and logged; a file that cannot be made refused and not
// logged; the export refused before the file dialog without the export right.
#include <fstream>
#include <sstream>

#include "client/bill/BillPrinting.h"
#include "platform/text/Gbk.h"
#include "tests/client/bill/BillModelFixture.h"

namespace koval::client {
namespace {

class BillPrintingTest : public BillModelTest {
 protected:
  // A stored receipt of two rows from 南方公司, in a window of `session`.
  std::unique_ptr<BillWindowModel> StoredReceipt(BillSession& session) {
    auto m = Open(session);
    Enter(*m, {{"螺丝", "3", "2.5"}, {"螺母", "10", "0.75"}});
    Pick(*m, 0, "南方公司");
    EXPECT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
    messages_.Clear();
    return m;
  }
  static std::string Utf8Of(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return text::GbkToUtf8(bytes.str());
  }
};

TEST_F(BillPrintingTest, AStoredReceiptIsExportedWithItsHeadRowsAndTailAndLogged) {
  auto m = StoredReceipt(app_);
  const std::filesystem::path path = client_.folder() / "receipt.xls";
  ASSERT_TRUE(m->Printing().ExportTo(path.string()));
  EXPECT_EQ(Read(), std::vector<std::string>{"信息: 导出成功!"});

  const std::string text = Utf8Of(path);
  EXPECT_EQ(text.rfind(m->bill.type.name + "\r\n", 0), 0u) << text;
  for (const std::string& part :
       {std::string("单号:0001"), std::string("供应商:南方公司"), std::string("\t螺丝 \t"),
        std::string("\t螺母\t"), std::string("0.75"), std::string("15.00"),
        std::string(" 录入人:王五\r\n")})
    EXPECT_NE(text.find(part), std::string::npos) << part << " not in\n" << text;
  EXPECT_EQ(LogLines("执行导出 0001 号" + m->bill.type.name + "操作"), 1);
}

TEST_F(BillPrintingTest, AFileThatCannotBeMadeIsRefusedAndNotLogged) {
  auto m = StoredReceipt(app_);
  // A folder stands where the file should be made.
  const std::filesystem::path path = client_.folder() / "taken.xls";
  std::filesystem::create_directories(path);
  EXPECT_FALSE(m->Printing().ExportTo(path.string()));
  EXPECT_EQ(Texts(), std::vector<std::string>{"创建文件失败或文件正被使用!"});
  EXPECT_EQ(LogLines("执行导出 0001 号" + m->bill.type.name + "操作"), 0);
}

TEST_F(BillPrintingTest, WithoutTheExportRightTheFileDialogNeverOpens) {
  LocalBillSession session = LocalBillSession::FromApp();
  auto m = StoredReceipt(session);
  session.rightIds.clear();
  int asked = 0;
  m->hooks.exportPath = [&]() -> std::optional<std::string> {
    ++asked;
    return std::nullopt;
  };
  m->Printing().Export();
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"您没有操作此功能的权限!"});

  // With the right back the dialog is asked, and its cancel writes nothing.
  session.rightIds = theApp.RightIdList;
  messages_.Clear();
  m->Printing().Export();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Texts(), std::vector<std::string>{});
}

}  // namespace
}  // namespace koval::client
