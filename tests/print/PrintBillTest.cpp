// A bill print as the client runs one, from a program that loads Pressroom only by its ProgID
// (as the client does) beside Billcore and Gatehouse: the printed mark lands in the bill's head
// row, and only a run that printed marks it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageHook.h"
#include "print/IShow.h"
#include "tests/print/PdfFacts.h"
#include "tests/print/ScopedEnvironment.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Workstation.h"
#include "tests/support/client/PrintEngine.h"

namespace koval::pressroom::test {
namespace {

class PrintBill : public ::testing::Test {
 protected:
  PrintBill() {
    accountSet.Exec(
        "insert into ta_28 (l_billid, l_tableDetail, l_date, l_recordmen) values (7, 29, "
        "'2024-03-05', '张三'), (8, 29, '2024-03-05', '张三')");
  }
  std::vector<int> PrintedMarks() {
    db::Connection connection;
    accountSet.Open(connection);
    db::Recordset rs =
        connection.Execute("select coalesce(l_UNAid, 0) from ta_28 order by l_billid", {});
    std::vector<int> marks;
    for (; !rs.IsEOF(); rs.MoveNext()) marks.push_back(rs.Fields(0).AsInt());
    return marks;
  }
  void PrintDirectly(IShow& show) {
    koval::test::WhenRangeDialog();
    show.Print(layout + " -1", "销售单", "品名\t数量\t", "a\t1\t\t;", "1,2,", "", "", "", 0,
               accountSet.ztId(), "", "", "", "");
  }

  koval::test::AccountSet accountSet;
  koval::test::Workstation workstation{koval::test::Workstation::Login{.ztId = accountSet.ztId()},
                                       {"Billcore", "Gatehouse", "Pressroom"}};
  std::filesystem::path pdf = workstation.install().folder() / "bill.pdf";
  ScopedEnvironment printer{"KOVAL_PDF_PRINTER", pdf.string()};
  std::string layout = (workstation.install().folder() / "Pelmarix" / "12.sam").string();
  ui::MessageRecorder messages;
};

TEST_F(PrintBill, EveryPrintRunMarksTheBillAsPrinted) {
  auto show = com::CreateInstance<IShow>("Pressroom.Show");
  ASSERT_TRUE(show);
  show->IsTaoDa(0);
  show->SetBillFlag(0, 28, 7);
  show->SetRanQiDbD(0, 1, 1, 1);
  PrintDirectly(*show);
  EXPECT_EQ(show->GetIsDaYin(), Variant::Int(1));
  EXPECT_EQ(PrintedMarks(), (std::vector<int>{1, 0}));
  EXPECT_EQ(ReadPdf(pdf).Pages(), 1);

  // The bill to mark holds for one job: a later print in the same process (a list, say)
  // without SetBillFlag marks nothing, and says it printed no bill.
  accountSet.Exec("update ta_28 set l_UNAid = 0");
  auto again = com::CreateInstance<IShow>("Pressroom.Show");
  ASSERT_TRUE(again);
  PrintDirectly(*again);
  EXPECT_EQ(PrintedMarks(), (std::vector<int>{0, 0}));
  EXPECT_EQ(ReadPdf(pdf).Pages(), 1);
  EXPECT_EQ(messages.Count(), 0u);

  // Every run marks: the second bill printed twice is marked by each run.
  for (int run = 0; run < 2; ++run) {
    again->SetBillFlag(0, 28, 8);
    PrintDirectly(*again);
    EXPECT_EQ(again->GetIsDaYin(), Variant::Int(1));
  }
  EXPECT_EQ(PrintedMarks(), (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace koval::pressroom::test
