// The small query and choice dialogs as their openers run them, typed into and clicked as an
// operator does: what each accepts and refuses of what was typed, the delivery bill a bill may
// bring in, the documents behind a stock figure, and the column filter's file.
#include <gtest/gtest.h>

#include <QDialog>
#include <functional>

#include "client/query/CDisCountDlg.h"
#include "client/query/CFenPeiDlg.h"
#include "client/query/CFuJiaFilterDlg.h"
#include "client/query/CKeHuOptionDlg.h"
#include "client/query/CSearchFilterDlg.h"
#include "client/query/LayoutFiles.h"
#include "client/query/StockDetailModel.h"
#include "client/widgets/CXPButton.h"
#include "tests/client/query/QueryFixture.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/ControlNames.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

using query::Lines;

// Drives each dialog through its modal loop with typed text, clicks and key presses, then checks
// what an opener would see: the result of exec, the public fields left on the dialog and the
// message boxes raised on the way. Each test sets a dialog's fields first, hands RunDialog a
// callback that works the controls while exec is running, and reads the fields once exec has
// returned. The stock detail test opens no dialog; it compares the grid built from sales that the
// fixture stores.
class SmallDialogsTest : public query::QueryFixture {};

// Runs the dialog as its opener does; `act` works in it once it shows.
template <class Dialog>
int RunDialog(Dialog& dialog, std::function<void(Dialog&)> act) {
  // The callback has to be registered before exec, because exec blocks until the dialog closes.
  // Each act here therefore ends with a step meant to close the dialog, be it an accepted button,
  // Cancel or Escape.
  test::WhenModal<Dialog>([act = std::move(act)](Dialog& shown) {
    test::ShowOnDesktop(shown);
    act(shown);
  });
  return dialog.exec();
}

TEST_F(SmallDialogsTest, TheDiscountDialogChecksTheRateItApplies) {
  test::MessageBoxes boxes;
  CDisCountDlg discount;
  discount.m_dRate = 90;
  EXPECT_EQ(RunDialog<CDisCountDlg>(discount,
                                    [&](CDisCountDlg& d) {
                                      test::GrabFitting(d, "CDisCountDlg");
                                      test::ReplaceText(*d.RateEdit, "九十");
                                      test::Click(test::Button(d, "全单(&O)"));
                                      // A refused rate must leave the dialog open, since the same
                                      // run goes on to type 85 and press another button.
                                      EXPECT_TRUE(d.isVisible()) << "a rate that is no number";
                                      test::ReplaceText(*d.RateEdit, "85");
                                      test::Click(test::Button(d, "单一打折(&D)"));
                                    }),
            QDialog::Accepted);
  // Two buttons were pressed but one message is expected, so the 85 went through silently.
  EXPECT_EQ(boxes.Texts(), Lines{"数据格式错误!"});
  // The button pressed decides the mode: 单一打折 leaves 0 here, and 取消打折 leaves 2 in the next run.
  EXPECT_EQ(discount.m_nMode, 0);
  EXPECT_DOUBLE_EQ(discount.m_dRate, 85);

  // No discount, whatever the text.
  CDisCountDlg none;
  none.m_dRate = 90;
  EXPECT_EQ(RunDialog<CDisCountDlg>(none,
                                    [](CDisCountDlg& d) {
                                      // This is the text refused above. Here the dialog is still
                                      // accepted, as the button pressed applies no rate.
                                      test::ReplaceText(*d.RateEdit, "九十");
                                      test::Click(test::Button(d, "取消打折(&C)"));
                                    }),
            QDialog::Accepted);
  EXPECT_EQ(none.m_nMode, 2);

  // Escape cancels the dialog, whatever was typed: the opener reads nothing. The last rate is
  // shown with its decimals.
  CDisCountDlg escaped;
  escaped.m_dRate = 85.5;
  QString shown;
  EXPECT_EQ(RunDialog<CDisCountDlg>(escaped,
                                    [&shown](CDisCountDlg& d) {
                                      // The text is taken before it is overwritten, so it shows
                                      // how the 85.5 set by the opener was formatted.
                                      shown = d.RateEdit->text();
                                      test::ReplaceText(*d.RateEdit, "150");
                                      test::Press(Qt::Key_Escape);
                                    }),
            QDialog::Rejected);
  EXPECT_EQ(shown.toStdString(), "85.5");
  // The collector was not cleared between the three runs, so an unchanged single entry proves that
  // neither the no-discount run nor the Escape run raised a message.
  EXPECT_EQ(boxes.Texts(), Lines{"数据格式错误!"});
}

TEST_F(SmallDialogsTest, TheAmountAndNameDialogsCheckWhatWasTyped) {
  test::MessageBoxes boxes;
  CFuJiaFilterDlg amounts;
  EXPECT_EQ(RunDialog<CFuJiaFilterDlg>(amounts,
                                       [&](CFuJiaFilterDlg& d) {
                                         test::GrabFitting(d, "CFuJiaFilterDlg");
                                         // An empty from amount, then from above to.
                                         test::ReplaceText(*d.ToEdit, "10");
                                         // From is still empty, so this click yields the format
                                         // message. The next one has 20 against 10 and yields the
                                         // order message, which fixes the sequence expected below.
                                         test::Click(test::Button(d, "确定(&O)"));
                                         test::ReplaceText(*d.FromEdit, "20");
                                         test::Click(test::Button(d, "确定(&O)"));
                                         EXPECT_TRUE(d.isVisible());
                                         // Equal amounts.
                                         test::ReplaceText(*d.FromEdit, "1,000.5");
                                         // The two texts differ but both mean 1000.5, so
                                         // acceptance needs the grouping comma understood and
                                         // equal bounds allowed.
                                         test::ReplaceText(*d.ToEdit, "1000.5");
                                         test::Click(test::Button(d, "确定(&O)"));
                                       }),
            QDialog::Accepted);
  EXPECT_EQ(boxes.Texts(), (Lines{"数据格式错误", "起始金额不能大于结束金额"}));
  // The fields keep the text as typed, comma included, so code that reads them must cope with
  // grouped figures.
  EXPECT_EQ(amounts.m_strFrom, "1,000.5");
  EXPECT_EQ(amounts.m_strTo, "1000.5");
  // The table below shares this collector and expects each row to start with no messages.
  boxes.Clear();

  // An amount is read by the one figure rule: a badly grouped one is refused by name, and what
  // was typed stays in the edit.
  const struct {
    const char* typed;
    const char* told;  // nullptr: taken
  } cases[] = {{"1,000.5", nullptr},
               {"-2.5", nullptr},
               {"1,0.5", "数据格式错误: 1,0.5"},
               {"12,34", "数据格式错误: 12,34"},
               {"abc", "数据格式错误: abc"},
               {"  ", "数据格式错误"}};
  for (const auto& c : cases) {
    CFuJiaFilterDlg filter;
    std::string left;
    const int answer = RunDialog<CFuJiaFilterDlg>(filter, [&](CFuJiaFilterDlg& d) {
      test::ReplaceText(*d.FromEdit, c.typed);
      // 5000 lies above both amounts that are taken, 1000.5 and -2.5, so the order check cannot be
      // what refuses a row.
      test::ReplaceText(*d.ToEdit, "5000");
      test::Click(test::Button(d, "确定(&O)"));
      left = d.FromEdit->text().toStdString();
      // A refused row leaves the dialog open and exec waiting, so it is cancelled here, which
      // gives the Rejected result expected for it.
      if (d.isVisible()) test::Click(test::Button(d, "取消(&C)"));
    });
    EXPECT_EQ(answer, c.told ? QDialog::Rejected : QDialog::Accepted) << c.typed;
    // Unreadable text is quoted after the colon, while a blank of two spaces gets the bare
    // message, as an empty edit does.
    EXPECT_EQ(boxes.Texts(), c.told ? Lines{c.told} : Lines{}) << c.typed;
    EXPECT_EQ(left, c.typed);
    boxes.Clear();
  }

  CKeHuOptionDlg names;
  // The caption also comes back as the first entry of m_arrFieldNames, so it must be set before
  // the dialog runs.
  names.m_strNameCaption = "客户名称";
  EXPECT_EQ(RunDialog<CKeHuOptionDlg>(names,
                                      [&](CKeHuOptionDlg& d) {
                                        test::GrabFitting(d, "CKeHuOptionDlg");
                                        // Neither name nor mnemonic, then a mnemonic alone.
                                        test::Click(test::Button(d, "确定(&O)"));
                                        EXPECT_TRUE(d.isVisible());
                                        test::ReplaceText(*d.MnemonicEdit, "cz");
                                        test::Click(test::Button(d, "确定(&O)"));
                                      }),
            QDialog::Accepted);
  EXPECT_EQ(boxes.Texts(), Lines{"请输入至少一个过滤条件!"});
  EXPECT_EQ(names.m_arrFieldNames, (Lines{"客户名称", "助记符"}));
  // The two arrays run in parallel, and a blank name still takes its place: index 0 holds an empty
  // value and index 1 holds cz.
  EXPECT_EQ(names.m_arrValues, (Lines{"", "cz"}));
}

// Every field of the small dialogs is heard by its caption, as its opener shows it.
TEST_F(SmallDialogsTest, EveryFieldOfTheSmallDialogsIsHeardByItsCaption) {
  test::MessageBoxes boxes;
  // Taking the QDialog base lets one lambda serve all four dialogs. It presses Escape itself so
  // that each exec returns.
  const auto heard = [](QDialog& d) {
    EXPECT_EQ(test::UnnamedControls(d), Lines{}) << d.windowTitle().toStdString();
    test::Press(Qt::Key_Escape);
  };
  CDisCountDlg discount;
  RunDialog<CDisCountDlg>(discount, heard);
  CFuJiaFilterDlg amounts;
  RunDialog<CFuJiaFilterDlg>(amounts, heard);
  CKeHuOptionDlg names;
  names.m_strNameCaption = "客户名称";
  RunDialog<CKeHuOptionDlg>(names, heard);
  CFenPeiDlg delivery;
  delivery.m_nQuestion = 1;
  RunDialog<CFenPeiDlg>(delivery, heard);
  EXPECT_EQ(boxes.Texts(), Lines{});
}

TEST_F(SmallDialogsTest, ADeliveryBillComesInOnlyWhenStoredAndAudited) {
  const int32_t audited = Sale("2024-02-05", "张三", 7, {{111, 1, 2.5}});
  // The trailing false is the only difference in kind from the sale above, and this is the bill
  // the dialog must refuse as not audited.
  const int32_t open = Sale("2024-02-06", "张三", 7, {{111, 1, 2.5}}, false);
  struct Case {
    int32_t number;
    Lines messages;
    int result;
  } cases[] = {
      {999, {"无此单据!"}, QDialog::Rejected},
      {open, {"此单据未审核，请审核后进行引入!"}, QDialog::Rejected},
      {audited, {}, QDialog::Accepted},
  };
  for (const Case& c : cases) {
    // A fresh collector for each case keeps one bill's refusal out of the next bill's expected
    // messages.
    test::MessageBoxes boxes;
    CFenPeiDlg dialog;
    dialog.m_nQuestion = 1;
    const int result = RunDialog<CFenPeiDlg>(dialog, [&](CFenPeiDlg& d) {
      test::GrabFitting(d, "CFenPeiDlg");
      test::ReplaceText(*d.BillEdit, QString::number(c.number));
      test::Click(test::Button(d, "确  定(&O)"));
      // A refused number keeps the dialog; the operator leaves it.
      if (d.isVisible()) test::Press(Qt::Key_Escape);
    });
    EXPECT_EQ(boxes.Texts(), c.messages) << c.number;
    EXPECT_EQ(result, c.result) << c.number;
    if (c.result == QDialog::Accepted) EXPECT_EQ(dialog.m_nBillNumber, c.number);
  }
}

TEST_F(SmallDialogsTest, StockDetailListsTheDocumentsAndTheirTotal) {
  const int32_t first = Sale("2024-02-05", "张三", 7, {{111, 2, 2.5}, {112, 1, 4}});
  const int32_t second = Sale("2024-02-07", "李四", 8, {{111, 1.5, 2.5}});
  Sale("2024-03-01", "张三", 7, {{111, 9, 2.5}});
  // The range ends on 29 February and the product is 111, so the March sale of 9 and the line for
  // product 112 must both stay out of the figures.
  query::StockDetailInputs inputs{"销售数量", "2024-02-01", "2024-02-29", 13, 111, kWarehouse, 2,
                                  1};
  const query::QueryGrid grid = query::StockDetailGrid(inputs);
  const Lines lines = grid.Lines();
  // Heading, two bills and the totals row make four. The assertion stops the test here on a
  // mismatch, because the lines below index up to 3.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "单号\t主数量\t辅数量");
  // The tab after the number makes the match exact, so bill 1 could not pass for bill 12.
  EXPECT_TRUE(lines[1].starts_with("销售发货单 " + std::to_string(first) + "\t")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("销售发货单 " + std::to_string(second) + "\t")) << lines[2];
  EXPECT_TRUE(lines[3].starts_with("合 计\t")) << lines[3];
  // The totals row sums the documents' quantities.
  const double total = std::atof(grid.Text(1, 1).c_str()) + std::atof(grid.Text(2, 1).c_str());
  EXPECT_DOUBLE_EQ(std::atof(grid.Text(3, 1).c_str()), total);
  // The sum alone would also hold if all the cells read as zero, so the size is pinned as well: 2
  // + 1.5 = 3.5. The absolute value leaves the sign open.
  EXPECT_DOUBLE_EQ(std::abs(total), 3.5);

  // A product that did not move: the heading alone, "单号" kept.
  inputs.productId = 121;
  // With no documents there is no totals row either.
  EXPECT_EQ(query::StockDetailGrid(inputs).Lines(), Lines{"单号\t主数量\t辅数量"});
  EXPECT_EQ(Messages(), Lines{});
}

TEST_F(SmallDialogsTest, ColumnFilterWritesTheCheckedColumnsAfterTheOperatorConfirms) {
  test::TempFolder folder;
  const std::string file = (folder.path() / "FilterCol" / "2_88_SetCol.z").string();
  // Each call builds a new dialog on the same path, so the second run starts from what is in the
  // file and not from state left in the first dialog.
  auto make = [&] {
    auto dialog = std::make_unique<CSearchFilterDlg>();
    dialog->m_arrColNames = {"数量", "金额", "仓库"};
    // Ids match the names by position, so checking row 1, 金额, must save 247.
    dialog->m_arrColIds = {236, 247, 1074};
    dialog->m_strFile = file;
    return dialog;
  };
  test::MessageBoxes boxes;
  auto first = make();
  EXPECT_EQ(RunDialog<CSearchFilterDlg>(*first,
                                        [&](CSearchFilterDlg& d) {
                                          // Nothing has been saved in the new folder yet, and in
                                          // that state all the columns start checked.
                                          EXPECT_TRUE(d.Checked(0) && d.Checked(1) && d.Checked(2));
                                          test::GrabFitting(d, "CSearchFilterDlg");
                                          test::Click(test::Button(d, "清除(&L)"));
                                          // After 清除 has unchecked the rows, this click checks row
                                          // 1 alone.
                                          test::ClickItem(*d.m_list,
                                                          d.m_list->model()->index(1, 0));
                                          // The answer is set before the click because the
                                          // question comes up while the click is being handled. No
                                          // must write nothing and keep the dialog open, as the
                                          // second click relies on it.
                                          boxes.Answer(QMessageBox::No);
                                          test::Click(test::Button(d, "确定(&O)"));
                                          EXPECT_FALSE(std::filesystem::exists(file));
                                          boxes.Answer(QMessageBox::Yes);
                                          test::Click(test::Button(d, "确定(&O)"));
                                        }),
            QDialog::Accepted);
  // Each saved id is followed by a semicolon, even the last one.
  EXPECT_EQ(test::FileBytes(file), "247;");

  // A saved id the query no longer has is ignored; columns not listed start unchecked.
  ASSERT_TRUE(query::WriteFile(file, "999;1074;"));
  auto second = make();
  EXPECT_EQ(RunDialog<CSearchFilterDlg>(*second,
                                        [&](CSearchFilterDlg& d) {
                                          EXPECT_FALSE(d.Checked(0));
                                          EXPECT_FALSE(d.Checked(1));
                                          EXPECT_TRUE(d.Checked(2));
                                          test::Click(test::Button(d, "清除(&L)"));
                                          boxes.Answer(QMessageBox::Yes);
                                          test::Click(test::Button(d, "确定(&O)"));
                                        }),
            QDialog::Accepted);
  // Confirming with nothing checked still replaces the file, so the earlier 999;1074; is gone.
  EXPECT_EQ(test::FileBytes(file), "");
}

}  // namespace
}  // namespace koval::client
