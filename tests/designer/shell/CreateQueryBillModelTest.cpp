#include "designer/shell/CreateQueryBillModel.h"

#include <gtest/gtest.h>

#include <QDate>

#include "client/query/QueryBillModel.h"
#include "client/shell/ModuleCatalog.h"
#include "tests/designer/shell/DesignerFixture.h"

namespace koval::designer {
namespace {

class CreateQueryBillModelTest : public DesignerTest {
 protected:
  void SetUp() override { bill_ = StoredBill("进货单"); }
  // The module Tradedesk offers an operator with the right to the table.
  std::optional<client::ModuleRecord> ModuleOfTable(int32_t id) const {
    const std::optional<client::ModuleCatalog> catalog =
        client::ReadModuleCatalog("," + std::to_string(id) + ",");
    if (!catalog) return std::nullopt;
    for (const client::ModuleRecord& record : catalog->modules)
      if (record.TableId == id) return record;
    return std::nullopt;
  }
  // Name, module and source of the queries named so.
  Lines QueryRows(const std::string& name) const {
    return Query(
        "select l_type || '|' || l_extern || '|' || l_sourcetableid from ta_tablename where "
        "l_name = $1 order by l_id",
        {name});
  }

  int32_t bill_ = 0;
};

TEST_F(CreateQueryBillModelTest, AQueryOfABillIsStoredAndTradedeskListsItsBillsColumns) {
  CreateQueryBillModel d;
  EXPECT_EQ(d.ConfirmCaption(), "创建查询(&J)");
  d.OnNew();
  EXPECT_EQ(MainTitle(), "当前状态---创建单据查询");
  d.SetName("进货查询");
  d.SetModuleText("采购管理");
  d.SelectSource(FindExact(d.Sources(), "进货单"));
  d.OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"创建单据查询成功!\n它在“采购管理”中;在权限设置中给操作员授权,"
                               "操作员重新登录后即可使用。"});

  // The definition alone: it names the bill's body and has no table of its own.
  EXPECT_EQ(QueryRows("进货查询"), Lines{"6|采购管理|" + std::to_string(bill_ + 1)});
  const int32_t id = IdOf("进货查询", 6);
  EXPECT_TRUE(ColumnsOf("ta_" + std::to_string(id)).empty());
  EXPECT_TRUE(ViewsOf(id).empty());

  // Tradedesk offers it as a bill query module whose window shows the bill's body columns.
  const std::optional<client::ModuleRecord> module = ModuleOfTable(id);
  ASSERT_TRUE(module);
  EXPECT_EQ(module->Kind, 6);
  EXPECT_EQ(module->Name, "进货查询");
  EXPECT_EQ(module->SourceTableId, bill_ + 1);
  client::AppSession session;
  client::query::QueryBillModel window(session);
  window.m_nQueryTableID = module->TableId;
  window.m_strTitle = module->Name;
  window.m_nSourceTableID = module->SourceTableId;
  EXPECT_EQ(window.IsOrderQuery(), 0);
  window.OnInitDialog(QDate::currentDate());
  const Lines fields = FieldIds(bill_ + 1);
  EXPECT_EQ(window.Columns().gridIds, fields.at(0) + "," + fields.at(1));
}

TEST_F(CreateQueryBillModelTest, AModifiedQueryTakesItsNewSourceAndARefusalKeepsTheOldOne) {
  const int32_t other = StoredBill("退货单");
  CreateQueryBillModel create;
  create.OnNew();
  create.SetName("进货查询");
  create.SetModuleText("采购管理");
  create.SelectSource(FindExact(create.Sources(), "进货单"));
  create.OnConfirm();
  ASSERT_EQ(TakeTexts(), Lines{"创建单据查询成功!\n它在“采购管理”中;在权限设置中给操作员授权,"
                               "操作员重新登录后即可使用。"});
  const int32_t id = IdOf("进货查询", 6);

  auto d = ForModify<CreateQueryBillModel>(id);
  EXPECT_EQ(d->ConfirmCaption(), "确认修改(&O)");
  EXPECT_EQ(d->Name(), "进货查询");
  EXPECT_EQ(d->ModuleText(), "采购管理");
  ASSERT_GE(d->SourceSelected(), 0);
  EXPECT_EQ(d->Sources()[static_cast<size_t>(d->SourceSelected())].text, "进货单");
  d->OnNew();
  // Confirmed as loaded: nothing is stored, and no modification is told as made.
  d->OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"单据查询没有任何改动,不需要修改!"});
  // A name another definition bears is refused and the query stays as it was.
  d->SetName("退货单");
  d->OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"表名称已经存在,请重新输入!"});
  EXPECT_EQ(QueryRows("进货查询"), Lines{"6|采购管理|" + std::to_string(bill_ + 1)});

  d->SetName("进货查询");
  d->SelectSource(FindExact(d->Sources(), "退货单"));
  d->OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"修改单据查询成功!"});
  EXPECT_EQ(QueryRows("进货查询"), Lines{"6|采购管理|" + std::to_string(other + 1)});
  // In place: the query keeps its id, and with it what names it.
  EXPECT_EQ(IdOf("进货查询", 6), id);
  // The modification made is what a further one is compared with.
  d->OnNew();
  d->OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"单据查询没有任何改动,不需要修改!"});
  d->SelectSource(FindExact(d->Sources(), "进货单"));
  d->OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"修改单据查询成功!"});
  EXPECT_EQ(QueryRows("进货查询"), Lines{"6|采购管理|" + std::to_string(bill_ + 1)});
}

}  // namespace
}  // namespace koval::designer
