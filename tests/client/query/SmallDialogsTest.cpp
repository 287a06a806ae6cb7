// The small query and choice dialogs offscreen: what each accepts and refuses of what the
// operator typed, the delivery bill a bill may bring in, the documents behind a stock figure,
// and the column filter's file.
#include <gtest/gtest.h>

#include <QDialog>

#include "client/query/CDisCountDlg.h"
#include "client/query/CFenPeiDlg.h"
#include "client/query/CFuJiaFilterDlg.h"
#include "client/query/CKeHuOptionDlg.h"
#include "client/query/CSearchFilterDlg.h"
#include "client/query/LayoutFiles.h"
#include "client/query/StockDetailModel.h"
#include "client/shell/CXPButton.h"
#include "tests/client/query/QueryFixture.h"

namespace koval::client {
namespace {

using query::Lines;

class SmallDialogsTest : public query::QueryFixture {};

TEST_F(SmallDialogsTest, DiscountAmountAndNameDialogsCheckWhatWasTyped) {
  struct Case {
    const char* why;
    std::function<QDialog*()> run;  // the dialog after the operator's action
    Lines messages;
    int result;  // the dialog's result: accepted, or still open (0)
  };
  CDisCountDlg discount;
  discount.m_dRate = 90;
  discount.OnInitDialog();
  CFuJiaFilterDlg amounts;
  CKeHuOptionDlg names;
  names.m_strNameCaption = "客户名称";
  names.OnInitDialog();
  const Case cases[] = {
      {"a rate that is no number",
       [&] {
         discount.RateEdit->setText("九十");
         discount.WholeBillButton->click();
         return &discount;
       },
       {"数据格式错误!"},
       0},
      {"a rate for the current line",
       [&] {
         discount.RateEdit->setText("85");
         discount.SingleLineButton->click();
         return &discount;
       },
       {},
       QDialog::Accepted},
      {"no discount, whatever the text",
       [&] {
         discount.setResult(0);
         discount.RateEdit->setText("九十");
         discount.CancelDiscountButton->click();
         return &discount;
       },
       {},
       QDialog::Accepted},
      {"an empty from amount",
       [&] {
         amounts.ToEdit->setText("10");
         amounts.OnOK();
         return &amounts;
       },
       {"数据格式错误"},
       0},
      {"from above to",
       [&] {
         amounts.FromEdit->setText("20");
         amounts.OnOK();
         return &amounts;
       },
       {"起始金额不能大于结束金额"},
       0},
      {"equal amounts",
       [&] {
         amounts.FromEdit->setText("1,0.5");
         amounts.ToEdit->setText("10.5");
         amounts.OnOK();
         return &amounts;
       },
       {},
       QDialog::Accepted},
      {"neither name nor mnemonic",
       [&] {
         names.OnOK();
         return &names;
       },
       {"请输入至少一个过滤条件!"},
       0},
      {"a mnemonic alone",
       [&] {
         names.MnemonicEdit->setText("cz");
         names.OnOK();
         return &names;
       },
       {},
       QDialog::Accepted},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    QDialog* dialog = c.run();
    EXPECT_EQ(Messages(), c.messages) << c.why;
    EXPECT_EQ(dialog->result(), c.result) << c.why;
  }
  EXPECT_EQ(discount.m_nMode, 2);
  EXPECT_EQ(amounts.m_strFrom, "1,0.5");
  EXPECT_EQ(amounts.m_strTo, "10.5");
  EXPECT_EQ(names.m_arrFieldNames, (Lines{"客户名称", "助记符"}));
  EXPECT_EQ(names.m_arrValues, (Lines{"", "cz"}));

  // Escape cancels the discount dialog: the opener reads nothing.
  CDisCountDlg escaped;
  escaped.m_dRate = 90;
  escaped.OnInitDialog();
  escaped.reject();
  EXPECT_EQ(escaped.result(), QDialog::Rejected);
}

TEST_F(SmallDialogsTest, ADeliveryBillComesInOnlyWhenStoredAndAudited) {
  const int32_t audited = Sale("2024-02-05", "张三", 7, {{111, 1, 2.5}});
  const int32_t open = Sale("2024-02-06", "张三", 7, {{111, 1, 2.5}}, false);
  struct Case {
    int32_t number;
    Lines messages;
    int result;
  } cases[] = {
      {999, {"无此单据!"}, 0},
      {open, {"此单据未审核，请审核后进行引入!"}, 0},
      {audited, {}, QDialog::Accepted},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    CFenPeiDlg dialog;
    dialog.m_nQuestion = 1;
    dialog.OnInitDialog();
    dialog.BillEdit->setText(QString::number(c.number));
    dialog.OnOK();
    EXPECT_EQ(Messages(), c.messages) << c.number;
    EXPECT_EQ(dialog.result(), c.result) << c.number;
    if (c.result == QDialog::Accepted) EXPECT_EQ(dialog.m_nBillNumber, c.number);
  }
}

TEST_F(SmallDialogsTest, StockDetailListsTheDocumentsAndTheirTotal) {
  const int32_t first = Sale("2024-02-05", "张三", 7, {{111, 2, 2.5}, {112, 1, 4}});
  const int32_t second = Sale("2024-02-07", "李四", 8, {{111, 1.5, 2.5}});
  Sale("2024-03-01", "张三", 7, {{111, 9, 2.5}});
  query::StockDetailInputs inputs{"销售数量", "2024-02-01", "2024-02-29", 13, 111, kWarehouse, 2,
                                  1};
  const query::QueryGrid grid = query::StockDetailGrid(inputs);
  const Lines lines = grid.Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "单号\t主数量\t辅数量");
  EXPECT_TRUE(lines[1].starts_with("销售发货单 " + std::to_string(first) + "\t")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("销售发货单 " + std::to_string(second) + "\t")) << lines[2];
  EXPECT_TRUE(lines[3].starts_with("合 计\t")) << lines[3];
  // The totals row sums the documents' quantities.
  const double total = std::atof(grid.Text(1, 1).c_str()) + std::atof(grid.Text(2, 1).c_str());
  EXPECT_DOUBLE_EQ(std::atof(grid.Text(3, 1).c_str()), total);
  EXPECT_DOUBLE_EQ(std::abs(total), 3.5);

  // A product that did not move: the heading alone, "单号" kept.
  inputs.productId = 121;
  EXPECT_EQ(query::StockDetailGrid(inputs).Lines(), Lines{"单号\t主数量\t辅数量"});
  EXPECT_EQ(Messages(), Lines{});
}

TEST_F(SmallDialogsTest, ColumnFilterWritesTheCheckedColumnsAfterTheOperatorConfirms) {
  test::TempFolder folder;
  const std::string file = (folder.path() / "FilterCol" / "2_88_SetCol.z").string();
  auto open = [&] {
    auto dialog = std::make_unique<CSearchFilterDlg>();
    dialog->m_arrColNames = {"数量", "金额", "仓库"};
    dialog->m_arrColIds = {236, 247, 1074};
    dialog->m_strFile = file;
    dialog->OnInitDialog();
    return dialog;
  };
  auto first = open();
  EXPECT_TRUE(first->Checked(0) && first->Checked(1) && first->Checked(2));
  first->OnClearAll();
  first->OnListClick(first->m_list->item(1));
  messages_.SetAnswer(ui::MessageResult::No);
  first->OnOK();
  EXPECT_FALSE(std::filesystem::exists(file));
  messages_.SetAnswer(ui::MessageResult::Yes);
  first->OnOK();
  EXPECT_EQ(test::FileBytes(file), "247;");

  // A saved id the query no longer has is ignored; columns not listed start unchecked.
  ASSERT_TRUE(query::WriteFile(file, "999;1074;"));
  auto second = open();
  EXPECT_FALSE(second->Checked(0));
  EXPECT_FALSE(second->Checked(1));
  EXPECT_TRUE(second->Checked(2));
  second->OnClearAll();
  second->OnOK();
  EXPECT_EQ(test::FileBytes(file), "");
}

}  // namespace
}  // namespace koval::client
