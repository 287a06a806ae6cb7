/*
 * Drives the print object through its public interface and checks what it leaves in the shared job
 * and what comes out: a dialog, a PDF file or a message. Setters store values for the next job. A
 * print call splits its command into layout path, mode and an extra number, then opens the preview
 * dialog or the page-range dialog and waits for it to close. A test therefore arms WhenModal
 * before it prints, and checks the job inside the callback, because some values are cleared once
 * the call ends.
 */
#include "print/CShow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinterInfo>
#include <QPushButton>
#include <filesystem>

#include "platform/com/CreateObject.h"
#include "print/CBeginPrint.h"
#include "print/CPrint3Dlg.h"
#include "print/IShow.h"
#include "tests/print/PrintFixture.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/qt/UserInput.h"

namespace koval::pressroom::test {
namespace {

using koval::test::WhenModal;

void ClickPrint(CBeginPrint& range) {
  koval::test::ShowOnDesktop(range);
  koval::test::Click(range.Control(CBeginPrint::kOk));
}

// The operator leaves a dialog with Escape.
void Leave(QDialog& dialog) {
  koval::test::ShowOnDesktop(dialog);
  koval::test::Press(Qt::Key_Escape);
}

// Print with a command, title, heads, rows and alignments; no notes, double heads or items.
Variant PrintList(IShow& show, const std::string& command, int preview, const std::string& rows) {
  // The 1 after preview is the account set. The four empty strings at the end are the double-head
  // names, their columns, the item labels and the item values.
  return show.Print(command, "销售单", "品名\t数量\t金额\t", rows, "1,2,2,", "", "", "", preview, 1,
                    "", "", "", "");
}

class ShowObject : public PrintFixture {
 protected:
  com::Ref<IShow> Show() {
    com::Ref<IShow> show = com::CreateInstance<IShow>("Pressroom.Show");
    // ASSERT_TRUE cannot be used in a function that returns a value, so this only records the
    // failure, and each test asserts on the reference again before it uses it.
    EXPECT_TRUE(show);
    return show;
  }
};

TEST_F(ShowObject, TheSettersLeaveTheirValuesForTheNextJobs) {
  com::Ref<IShow> show = Show();
  ASSERT_TRUE(show);
  // Starts as marked, so the 0 read below shows that the mark of an earlier job does not last into
  // the new bill.
  job.IsDaYin = 1;
  // The first argument is not stored as it comes: 99 here and 0 in the test of the delivery layout
  // both give BillMode 1. SetDaWei treats its number in the same way, and 5 becomes 1.
  EXPECT_EQ(show->SetBillFlag(99, 28, 7), Variant());
  EXPECT_EQ(job.BillMode, 1);
  EXPECT_EQ(job.TableID, 28);
  EXPECT_EQ(job.BillID, 7);
  EXPECT_EQ(show->GetIsDaYin(), Variant::Int(0));
  show->SetDaWei(5, "送货单备注");
  EXPECT_EQ(job.DaWei, 1);
  EXPECT_EQ(job.DaWeiText, "送货单备注");
  show->ShowStr("第一行;第二行");
  EXPECT_EQ(job.ShowText, "第一行;第二行");
  show->SetRanQiDbD(1, 2, 3, 4);
  EXPECT_EQ((std::vector<int>{job.RanQi1, job.RanQi2, job.RanQi3, job.RanQi4}),
            (std::vector<int>{1, 2, 3, 4}));
  // The overlay flag is a 16-bit value: only 1 selects overlay printing.
  const std::pair<int32_t, int> flags[] = {{1, 1}, {-1, -1}, {65535, -1}, {65537, 1}, {0, 0}};
  // Only the low sixteen bits count, read as a signed number: 65535 is 0xFFFF and becomes -1, and
  // 65537 is 0x10001 and becomes 1.
  for (auto [flag, stored] : flags) {
    show->IsTaoDa(flag);
    EXPECT_EQ(job.TaoDa, stored) << flag;
  }
}

TEST_F(ShowObject, EveryMethodAnswersByNameUnderItsDispatchId) {
  // The name is in lower case here and in mixed case in Show, so the lookup must not depend on
  // case.
  com::ObjectPtr object = com::CreateObject("pressroom.show");
  ASSERT_TRUE(object);
  const com::DispatchTable& table = object->Dispatch();
  // Listed in the order of the dispatch ids, starting at 1. A caller that binds by id would reach
  // another method if this order changed.
  const char* names[] = {"show",        "Print",    "IsTaoDa",    "ShowStr",    "MulHeadPrint",
                         "SetBillFlag", "SetDaWei", "GetIsDaYin", "SetRanQiDbD"};
  for (int id = 1; id <= 9; ++id) {
    ASSERT_NE(table.Find(id), nullptr) << id;
    EXPECT_EQ(table.Find(id)->name, names[id - 1]);
  }
  EXPECT_EQ(table.Find("Print")->params.size(), 14u);
  // MulHeadPrint takes one argument more than Print, the text of the second head.
  EXPECT_EQ(table.Find("MulHeadPrint")->params.size(), 15u);

  table.Invoke(*object, "SetBillFlag", {Variant::Int(0), Variant::Int(54), Variant::Int(3)});
  table.Invoke(*object, "SetRanQiDbD",
               {Variant::Int(0), Variant::Int(1), Variant::Int(1), Variant::Int(1)});
  table.Invoke(*object, "IsTaoDa", {Variant::Int(0)});
  EXPECT_EQ(job.TableID, 54);
  EXPECT_EQ(job.BillID, 3);
  EXPECT_EQ(job.RanQi4, 1);
  EXPECT_EQ(table.Invoke(*object, "GetIsDaYin", {}), Variant::Int(0));
  // A surplus argument is refused with an error, not ignored.
  EXPECT_THROW(table.Invoke(*object, "GetIsDaYin", {Variant::Int(1)}), com::DispatchError);
}

TEST_F(ShowObject, APreviewJobHoldsItsArgumentsUntilTheDialogCloses) {
  com::Ref<IShow> show = Show();
  ASSERT_TRUE(show);
  // Taken before the job starts and compared with the print time the job adds to its header items.
  const std::string today = CShow::TodayText();
  // Set inside the callback. Without this flag the test would pass even if the dialog never
  // opened, as none of its checks would run.
  bool ran = false;
  WhenModal<CPrint3Dlg>([&](CPrint3Dlg& dialog) {
    ran = true;
    EXPECT_EQ(dialog.m_strSettingsPath, SettingsPath());
    EXPECT_EQ(dialog.m_pDraw, &dialog.m_draw1);
    EXPECT_EQ(job.Mode, 2);
    EXPECT_EQ(job.Extra, 3);
    EXPECT_EQ(job.Preview, 1);
    EXPECT_EQ(job.AccountSet, 9);
    // The empty entry in "1,,4" counts as 0, so the later alignments stay with their columns, and
    // the last entry needs no closing comma.
    EXPECT_EQ(job.Alignments, (std::vector<uint32_t>{1, 0, 4}));
    EXPECT_EQ(job.AlignmentCount, 3);
    EXPECT_EQ(job.TopNote, "上注");
    EXPECT_EQ(job.BottomNote, "下注");
    EXPECT_EQ(job.Spare, "备用");
    EXPECT_EQ(job.DoubleHeadNames, "金额;");
    EXPECT_EQ(job.DoubleHeadColumns, "1,2,");
    // Two entries come before the caller's items: an empty one at index 0 and the print time at
    // index 1. The caller's first item is therefore number 2. The trailing 丢掉 has no closing tab
    // and semicolon and is dropped.
    EXPECT_EQ(job.HeadLabels, (std::vector<std::string>{"空", "打印时间:", "单号:", "日期:"}));
    EXPECT_EQ(job.HeadValues, (std::vector<std::string>{"", today, "0001", "2005-09-20"}));
    EXPECT_TRUE(job.MulHeadText.empty());
    Leave(dialog);
  });
  // Left over from an earlier multi-head job. A plain Print must clear it, or the old text would
  // still be there for this list.
  job.MulHeadText = "前一次的多表头";
  // The command ends in "-2+3", which gives mode 2 and the extra number 3.
  show->Print(SettingsPath() + " -2+3", "销售单", "品名\t数量\t金额\t", Rows(3), "1,,4", "上注",
              "下注", "备用", 1, 9, "金额;", "1,2,", "单号:\t;日期:\t;丢掉",
              "0001\t;2005-09-20\t;");
  EXPECT_TRUE(ran);
  EXPECT_EQ(job.Today, today);
}

// An install folder whose name holds " -1" is no mode: the dialog gets the whole layout path, as
// the windows send it, and the mode that ends the command.
TEST_F(ShowObject, AnInstallFolderNamedWithADashKeepsItsLayoutPath) {
  com::Ref<IShow> show = Show();
  ASSERT_TRUE(show);
  const std::string layout =
      (install.folder() / "srv" / "koval -1" / "Pelmarix" / "SysParameter" / "1" / "28.sam")
          .string();
  // Path and mode are copied out in the callback, because the dialog may be gone by the time Print
  // returns.
  std::string shownPath;
  int shownMode = 0;
  WhenModal<CPrint3Dlg>([&](CPrint3Dlg& dialog) {
    shownPath = dialog.m_strSettingsPath;
    shownMode = dialog.m_nMode;
    dialog.reject();
  });
  // The path itself holds " -1", so a search from the front would cut it inside the folder name.
  // Read from the end, the command gives the extra number -1, then mode 2, and the rest is the
  // path.
  PrintList(*show, layout + " -2 -1", 1, Rows(2));
  EXPECT_EQ(shownPath, layout);
  EXPECT_EQ(shownMode, 2);
  EXPECT_EQ(job.Extra, -1);
}

TEST_F(ShowObject, TheOlderEntryAddsItsFixedAlignmentsToWhatIsThere) {
  com::Ref<IShow> show = Show();
  ASSERT_TRUE(show);
  // Two alignments are already there and the older entry adds twenty behind them, which makes 22.
  // Index 2 is thus the first of the added ones and index 6 the fifth.
  job.Alignments = {1, 1};
  job.Preview = 1;  // left by an earlier job: the older entry does not set it
  job.TopNote = "上一次的注释";
  WhenModal<CPrint3Dlg>([&](CPrint3Dlg& dialog) {
    EXPECT_EQ(dialog.m_strSettingsPath, SettingsPath());
    EXPECT_EQ(job.Mode, 1);
    EXPECT_EQ(job.Title, "旧式打印");
    ASSERT_EQ(job.AlignmentCount, 22);
    EXPECT_EQ(job.Alignments[2], 7u);
    EXPECT_EQ(job.Alignments[6], 4u);
    EXPECT_EQ(job.TopNote, "上一次的注释");
    Leave(dialog);
  });
  // The command has a program name in front of the path. The dialog must receive the path without
  // it.
  show->show("print.exe " + SettingsPath() + " -1", "旧式打印", "品名\t", Rows(2), "不读");
}

TEST_F(ShowObject, MultiHeadJobsChooseTheirDrawers) {
  com::Ref<IShow> show = Show();
  ASSERT_TRUE(show);
  const struct {
    int ranQi1;
    const char* chosen;
  } cases[] = {{0, "4"}, {1, "6"}};
  for (const auto& c : cases) {
    // Stays empty if no dialog opens, which fails the comparison below.
    std::string chosen;
    WhenModal<CPrint3Dlg>([&](CPrint3Dlg& dialog) {
      EXPECT_EQ(job.MulHeadText, "第二行表头");
      // The drawers are members of the dialog, so their addresses can only be compared while it is
      // open.
      chosen = dialog.m_pDraw == &dialog.m_draw4   ? "4"
               : dialog.m_pDraw == &dialog.m_draw6 ? "6"
                                                   : "?";
      Leave(dialog);
    });
    show->SetRanQiDbD(c.ranQi1, 1, 0, 0);
    show->MulHeadPrint(SettingsPath() + " -1", "领料单", "品名\t数量\t", Rows(2), "1,2,", "", "",
                       "", 1, 1, "", "", "", "", "第二行表头");
    EXPECT_EQ(chosen, c.chosen);
  }
}

TEST_F(ShowObject, ADirectJobPrintsEveryPageOnThePrinter) {
  com::Ref<IShow> show = Show();
  ASSERT_TRUE(show);
  WhenModal<CBeginPrint>([](CBeginPrint& range) {
    EXPECT_TRUE(range.Control(CBeginPrint::kSetupGroup)->isVisibleTo(&range));
    EXPECT_EQ(range.m_nPageCount, 3);
    ClickPrint(range);
  });
  // Without a stored setup the rows fill the A4 sheets.
  PrintList(*show, SettingsPath() + " -1", 0, Rows(100));
  // The hundred rows fill three sheets. The page size is in points, and 595 by 842 is A4.
  const PdfFacts pdf = ReadPdf(PdfFile());
  ASSERT_EQ(pdf.Pages(), 3);
  EXPECT_EQ(pdf.pageSizes.front(), (std::pair<int, int>{595, 842}));  // A4
  EXPECT_EQ(pdf.title, "[销售单] -- 打印");
  EXPECT_EQ(show->GetIsDaYin(), Variant::Int(0));
  EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(ShowObject, ACancelledRangePrintsNothingAndMarksNothing) {
  com::Ref<IShow> show = Show();
  ASSERT_TRUE(show);
  show->SetBillFlag(0, 28, 1);
  // A bill is set, yet no message follows, so the step that marks the bill is not reached after a
  // cancelled range. In the next test that same step does report an error.
  WhenModal<CBeginPrint>([](CBeginPrint& range) { Leave(range); });
  PrintList(*show, SettingsPath() + " -1", 0, Rows(5));
  EXPECT_FALSE(std::filesystem::exists(PdfFile()));
  EXPECT_EQ(show->GetIsDaYin(), Variant::Int(0));
  EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(ShowObject, WithoutBillcoreTheBillStaysUnmarked) {
  com::Ref<IShow> show = Show();
  ASSERT_TRUE(show);
  show->SetBillFlag(0, 28, 1);
  WhenModal<CBeginPrint>(ClickPrint);
  PrintList(*show, SettingsPath() + " -1", 0, Rows(5));
  // The page is printed before the bill is marked, so the PDF exists although marking fails. The
  // failure costs the operator only the mark and one message.
  EXPECT_EQ(ReadPdf(PdfFile()).Pages(), 1);
  EXPECT_EQ(show->GetIsDaYin(), Variant::Int(0));
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.Messages()[0].caption, "提示");
  EXPECT_EQ(messages.Messages()[0].text, "创建中间层失败!");
  EXPECT_EQ(messages.Messages()[0].icon, ui::MessageIcon::Error);
}

TEST_F(ShowObject, TheBillAndTheDeliveryLayoutHoldForOneJob) {
  com::Ref<IShow> show = Show();
  ASSERT_TRUE(show);
  show->SetBillFlag(0, 28, 7);
  show->SetDaWei(0, "货到付款");
  show->SetRanQiDbD(0, 1, 1, 1);
  bool ran = false;
  WhenModal<CPrint3Dlg>([&](CPrint3Dlg& dialog) {
    ran = true;
    EXPECT_EQ(dialog.m_pDraw, &dialog.m_draw5);
    // The bill and the delivery layout are still in place while the dialog is open. They are
    // cleared only when the job ends.
    EXPECT_EQ(job.BillMode, 1);
    Leave(dialog);
  });
  PrintList(*show, SettingsPath() + " -2", 1, Rows(3));
  EXPECT_TRUE(ran);
  // Cleared by the time Print returns. Otherwise the plain list that follows would take over this
  // bill and its delivery layout.
  EXPECT_EQ((std::vector<int>{job.BillMode, job.TableID, job.BillID, job.DaWei}),
            (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(job.DaWeiText, "");
  EXPECT_EQ(job.RanQi4, 1);  // the other setters' values stay
  // The next job, a plain list, prints in the plain layout.
  WhenModal<CPrint3Dlg>([&](CPrint3Dlg& dialog) {
    EXPECT_EQ(dialog.m_pDraw, &dialog.m_draw1);
    Leave(dialog);
  });
  PrintList(*show, SettingsPath() + " -1", 1, Rows(3));
}

TEST_F(ShowObject, AJobWithoutALayoutModeIsRefused) {
  com::Ref<IShow> show = Show();
  ASSERT_TRUE(show);
  // Three ways to lack a mode: mode 0, a path without any mode, and an empty command.
  for (const std::string command : {SettingsPath() + " -0", SettingsPath(), std::string()}) {
    messages.Clear();
    // Must exist before the print call, since it looks for a dialog while the call runs. Looked
    // shows that it really had its turn; without that, a false opened would say nothing.
    ModalWatch<CPrint3Dlg> watch;
    PrintList(*show, command, 1, Rows(3));
    ASSERT_TRUE(watch.Looked()) << command;
    EXPECT_FALSE(watch.opened) << command;
    ASSERT_EQ(messages.Count(), 1u) << command;
    EXPECT_EQ(messages.Messages()[0].caption, "销售单打印");
    EXPECT_EQ(messages.Messages()[0].text, "打印参数错误,没有指定打印格式!");
  }
  EXPECT_FALSE(std::filesystem::exists(PdfFile()));
}

// Where no printer is configured the job prints to a PDF file of its own in the install
// folder, and the operator is told where.
TEST_F(ShowObject, WithoutAPrinterEveryJobPrintsToAPdfFileOfItsOwn) {
  // With nullptr the job falls back to a PDF file in the install folder. The empty string used in
  // the last test leads to an error message instead.
  ScopedEnvironment systemPrinters{"KOVAL_PDF_PRINTER", nullptr};
  if (!QPrinterInfo::availablePrinterNames().isEmpty())
    GTEST_SKIP() << "this workstation has printers";
  com::Ref<IShow> show = Show();
  ASSERT_TRUE(show);
  const std::filesystem::path folder = install.folder() / "Pelmarix" / "PrintFiles";
  // Two runs of the same job show that the second file does not replace the first. The messages
  // are not cleared in between, so their number equals the run.
  for (int run = 1; run <= 2; ++run) {
    WhenModal<CBeginPrint>(ClickPrint);
    PrintList(*show, SettingsPath() + " -1", 0, Rows(60));
    ASSERT_EQ(messages.Count(), static_cast<size_t>(run));
    const ui::Message told = messages.Messages().back();
    EXPECT_EQ(told.caption, "销售单打印");
    EXPECT_EQ(told.icon, ui::MessageIcon::Information);
    const std::string prefix = "已打印到文件:\n";
    // An assertion, because the rest of the text is taken as a path and is only meaningful after
    // this exact prefix.
    ASSERT_EQ(told.text.substr(0, prefix.size()), prefix);
    const std::filesystem::path file = told.text.substr(prefix.size());
    EXPECT_EQ(file.parent_path(), folder);
    // The comparison counts bytes: three characters of three UTF-8 bytes each and the underscore
    // make ten.
    EXPECT_EQ(file.filename().string().substr(0, 10), "销售单_");
    EXPECT_EQ(ReadPdf(file).Pages(), 2);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            2);
}

TEST_F(ShowObject, APrinterThatFailsIsReportedAndMarksNothing) {
  // The file would have to go into a folder that is not there, so the printer cannot write it.
  ScopedEnvironment broken{"KOVAL_PDF_PRINTER", (install.folder() / "none" / "x.pdf").string()};
  com::Ref<IShow> show = Show();
  ASSERT_TRUE(show);
  show->SetBillFlag(0, 28, 1);
  WhenModal<CBeginPrint>(ClickPrint);
  PrintList(*show, SettingsPath() + " -1", 0, Rows(5));
  // Billcore is not even asked: the failure is the printer's alone.
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.Messages()[0].caption, "销售单打印");
  EXPECT_EQ(messages.Messages()[0].text, "打印失败,请检查打印机!");
  EXPECT_EQ(show->GetIsDaYin(), Variant::Int(0));
}

TEST_F(ShowObject, WithoutAnyPrinterTheJobSaysSoAndEnds) {
  ScopedEnvironment noPrinter{"KOVAL_PDF_PRINTER", ""};
  com::Ref<IShow> show = Show();
  ASSERT_TRUE(show);
  // No dialog is expected here, so none is armed: the job must end before it asks for a page
  // range.
  PrintList(*show, SettingsPath() + " -1", 0, Rows(5));
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.Messages()[0].caption, "销售单打印");
  EXPECT_EQ(messages.Messages()[0].text, "GetDevMode failed.");
}

}  // namespace
}  // namespace koval::pressroom::test
