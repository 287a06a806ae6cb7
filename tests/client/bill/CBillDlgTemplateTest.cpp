// Bill templates: saved from a bill, named in the list, applied to a new bill and scaled.
#include "client/bill/CBillMoBanDlg.h"
#include "tests/client/bill/BillWindowFixture.h"
#include "tests/support/client/ModalDriver.h"

namespace koval::client {
namespace {

// Names the first template of the list and gives it its accumulate column, then chooses it.
void NameAndChoose(CBillMoBanDlg& list, const std::string& name, const std::string& column) {
  list.SetCell(1, 2);
  list.m_editor->setText(QString::fromStdString(name));
  list.OnEditorKillFocus();
  list.SetCell(1, 3);
  list.m_editor->setText(QString::fromStdString(column));
  list.OnEditorKillFocus();
  list.OnConfirm();
}

TEST_F(BillWindowTest, ATemplateIsSavedNamedAndFillsANewBill) {
  auto dlg = Open();
  Enter(*dlg, {{"箱", "1", "10"}, {"个", "2", "5"}});
  ASSERT_TRUE(dlg->OnSave());

  int rowsInList = -1;
  test::WhenModal<CBillMoBanDlg>([&](CBillMoBanDlg& list) {
    rowsInList = list.m_Grid->Rows();
    NameAndChoose(list, "常用", "3");
  });
  messages_.Clear();
  dlg->OnSaveTemplate();
  EXPECT_EQ(rowsInList, 2);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"新增模板成功!请添加模板名称和累加列!"}));
  db::Recordset stored = client_.QueryAccountSet(
      "SELECT l_ID, l_tableID, l_Name, l_col, l_gridText, l_headText FROM Ta_SaveBillMoBan");
  ASSERT_FALSE(stored.IsEOF());
  const int32_t id = stored.Fields(0).AsInt();
  EXPECT_EQ(stored.Fields(1).AsInt(), bill_);
  EXPECT_EQ(stored.Fields(2).AsText(), "常用");
  EXPECT_EQ(stored.Fields(3).AsInt(), 3);
  EXPECT_EQ(stored.Fields(4).AsText(),
            "\t1\t箱\t1.00\t10.00\t10.00\t\t;\t2\t个\t2.00\t5.00\t10.00\t\t;"
            "\t\t合    计\t3.00\t\t20.00\t\t;");
  EXPECT_EQ(stored.Fields(5).AsText(), "2,1,;");
  // The new template was only recorded: the bill on screen is as it was.
  EXPECT_EQ(dlg->m_nTemplateID, id);
  EXPECT_EQ(dlg->m_bTemplateSaved, 1);
  EXPECT_EQ(LogLines("执行增加测试单模板操作"), 1);

  // A new bill takes the template's rows and ids, and is saved like any bill.
  dlg->OnNew();
  test::WhenModal<CBillMoBanDlg>([](CBillMoBanDlg& list) { list.OnConfirm(); });
  dlg->OnSelectTemplate();
  EXPECT_EQ(dlg->m_Grid->Rows(), 4);
  EXPECT_EQ(Cell(*dlg, 2, kUnit), "个");
  EXPECT_EQ(Cell(*dlg, 3, kAmount), "20.00");
  EXPECT_EQ(dlg->m_lookupIds.IdAt(kUnit, 2), 1);
  EXPECT_EQ(dlg->m_nAccumulateCol, 3);
  EXPECT_TRUE(dlg->m_editTemplateCount->isEnabled());

  // A count multiplies the accumulate column and the formulas follow.
  dlg->m_editTemplateCount->setText("2");
  dlg->OnTemplateCount();
  EXPECT_EQ(Cell(*dlg, 2, kQuantity), "4.00");
  EXPECT_EQ(Cell(*dlg, 2, kAmount), "20.00");
  EXPECT_EQ(Cell(*dlg, 3, kQuantity), "6.00");
  messages_.Clear();
  dlg->m_editTemplateCount->setText("x");
  dlg->OnTemplateCount();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"数据格式错误!"}));

  ASSERT_TRUE(dlg->OnSave());
  EXPECT_EQ(dlg->NumberText(), "0002");
  db::Recordset body = client_.QueryAccountSet(
      "SELECT " + Column(fields_[0]) + ", " + Column(fields_[1]) + " FROM ta_" +
      std::to_string(bill_ + 1) + " WHERE l_billid = 2 ORDER BY l_id");
  ASSERT_FALSE(body.IsEOF());
  EXPECT_EQ(body.Fields(0).AsInt(), 2);
  EXPECT_DOUBLE_EQ(body.Fields(1).AsDouble(), 2);
  body.MoveNext();
  EXPECT_EQ(body.Fields(0).AsInt(), 1);
  EXPECT_DOUBLE_EQ(body.Fields(1).AsDouble(), 4);
}

TEST_F(BillWindowTest, TheTemplateListGuardsItsNamesAndColumns) {
  auto dlg = Open();
  Enter(*dlg, {{"箱", "1", "10"}});
  test::WhenModal<CBillMoBanDlg>([](CBillMoBanDlg& list) { list.OnCancel(); });
  dlg->OnSaveTemplate();
  test::WhenModal<CBillMoBanDlg>([](CBillMoBanDlg& list) { list.OnCancel(); });
  // Nothing was chosen in the list, so saving again stores a second template.
  dlg->OnSaveTemplate();
  EXPECT_EQ(client_.QueryAccountSet("SELECT count(*) FROM Ta_SaveBillMoBan").Fields(0).AsInt(), 2);

  CBillMoBanDlg list(dlg.get());
  list.m_nTableID = bill_;
  list.OnInitDialog();
  ASSERT_EQ(list.m_Grid->Rows(), 3);
  list.SetCell(1, 2);
  list.m_editor->setText("甲");
  list.OnEditorKillFocus();
  messages_.Clear();
  list.SetCell(2, 2);
  list.m_editor->setText(" 甲 ");
  list.OnEditorKillFocus();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"已有此名称,请重新输入!"}));
  EXPECT_EQ(list.m_Grid->TextMatrix(2, 2).toStdString(), "");
  list.SetCell(2, 3);
  list.m_editor->setText("abc");
  list.OnEditorKillFocus();
  messages_.Clear();
  list.OnConfirm();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"模板的累加列不能为零,请修改!"}));
  EXPECT_EQ(list.result(), QDialog::Rejected);

  messages_.SetAnswer(ui::MessageResult::Yes);
  list.SetCell(1, 1);
  list.OnDelete();
  EXPECT_EQ(list.m_Grid->Rows(), 2);
  EXPECT_EQ(client_.QueryAccountSet("SELECT count(*) FROM Ta_SaveBillMoBan").Fields(0).AsInt(), 1);
}

}  // namespace
}  // namespace koval::client
