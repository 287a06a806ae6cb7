/*
 * Drives the order dialog through its widgets and checks the texts told, the EditInProgress flag,
 * and the definition rows and ta_ tables on the server. The fixture stores one bill per test;
 * Compose fills the form over it, and a click on confirm or abandon then ends the edit or leaves
 * it open. Told texts pile up until TakeTexts collects them.
 */
#include "designer/shell/CREATEDD.h"

#include <gtest/gtest.h>

#include "tests/designer/shell/DesignerFixture.h"

namespace koval::designer {
namespace {

class CREATEDDTest : public DesignerTest {
 protected:
  CREATEDDTest() : bill_(StoredBill("进货单")) {}

  // The source chosen as a user chooses it, which refills the column lists.
  static void ChooseSource(CREATEDD& d, const QString& name) {
    const int entry = d.BillCombo->findText(name);
    // findText gives -1 for a missing entry. The assertion leaves only this helper, so the calling
    // test runs on after a failure.
    ASSERT_GE(entry, 0) << name.toStdString();
    d.BillCombo->setCurrentIndex(entry);
    d.OnBillChange();
  }
  // 新建, then the order's name, module, source, quantity column and check flag.
  static void Compose(CREATEDD& d, const QString& name, bool check) {
    d.NewButton->click();
    d.NameEdit->setText(name);
    d.ModuleCombo->setCurrentText("采购管理");
    ChooseSource(d, "进货单");
    d.ComputedCombo->setCurrentIndex(d.ComputedCombo->findText("数量"));
    d.OnComputedColumnChange();
    d.CheckBox->setChecked(check);
  }
  // The order's two definition rows as the server stored them.
  Lines OrderRows(const std::string& name) const {
    // The second figure is l_tableDetail minus l_id, which keeps absolute ids out of the expected
    // text. Ids 40 and 41 pointing at each other give 1 and -1. Without coalesce, a null would
    // turn the whole line null.
    return Query(
        "select l_type || '|' || coalesce(l_tableDetail, 0) - l_id || '|' || l_sourcetableid || "
        "'|' || l_id1 || '|' || l_id2 || '|' || l_IsCheckDDTag || '|' || l_extern "
        "from ta_tablename where l_name = $1 order by l_id",
        {name});
  }
  int Definitions() const { return std::stoi(Query("select count(*) from ta_tablename").at(0)); }

  // Id of the bill's head definition; its columns belong to the body definition, bill_ + 1.
  int32_t bill_;
};

TEST_F(CREATEDDTest, AnOrderIsMadeFromItsSourceWithItsColumnsAndCheckFlag) {
  auto d = Open<CREATEDD>();
  EXPECT_TRUE(d->NewButton->isEnabled());
  EXPECT_FALSE(d->ConfirmButton->isEnabled());
  EXPECT_FALSE(d->BillCombo->isEnabled());
  Compose(*d, "进货订单", true);
  EXPECT_EQ(EditInProgress, 1);
  // Compose never sets this combo; the dialog itself has selected 产品 by now.
  EXPECT_EQ(d->MatchedCombo->currentText(), "产品");
  d->ConfirmButton->click();
  EXPECT_EQ(TakeTexts(), Lines{"创建单据订单成功!"});

  const Lines fields = FieldIds(bill_ + 1);
  ASSERT_EQ(fields.size(), 2u);
  const std::string source = std::to_string(bill_);
  EXPECT_EQ(OrderRows("进货订单"),
            (Lines{"11|1|" + source + "|" + fields[0] + "|" + fields[1] + "|1|采购管理",
                   "12|-1|" + source + "|" + fields[0] + "|" + fields[1] + "|1|采购管理"}));
  const int32_t order = IdOf("进货订单", 11);
  EXPECT_FALSE(ColumnsOf("ta_" + std::to_string(order)).empty());
  EXPECT_FALSE(ColumnsOf("ta_" + std::to_string(order + 1)).empty());
  // The edit is over and the form empty again.
  EXPECT_EQ(EditInProgress, 0);
  EXPECT_TRUE(d->NameEdit->text().isEmpty());
  EXPECT_FALSE(d->ConfirmButton->isEnabled());
}

TEST_F(CREATEDDTest, ASourceHasOneOrderAndEveryRefusalStoresNothing) {
  auto d = Open<CREATEDD>();
  Compose(*d, "进货订单", false);
  d->ConfirmButton->click();
  TakeTexts();
  const int before = Definitions();

  // The source has had its order since the first confirm, so the earlier cases also prove that
  // name, module and source choice are checked before the one-order rule.
  struct Case {
    QString name, module;
    bool source;
    const char* told;
  } cases[] = {
      {"", "采购管理", true, "表名称不能为空!"},
      {"进货单", "采购管理", true, "表名称已经存在,请重新输入!"},
      {"销售管理", "采购管理", true, "表名称已经存在,请重新输入!"},
      {"第二订单", "", true, "必须选择所属模块!"},
      {"第二订单", "采购管理", false, "必须选择单据!"},
      {"第二订单", "采购管理", true, "一张单据只能有一个订单,此单据已经有订单了!"},
  };
  for (const Case& c : cases) {
    Compose(*d, c.name, false);
    d->ModuleCombo->setCurrentText(c.module);
    if (!c.source) d->BillCombo->setCurrentIndex(-1);
    d->ConfirmButton->click();
    EXPECT_EQ(TakeTexts(), Lines{c.told}) << c.told;
    EXPECT_EQ(EditInProgress, 1);
    // A refusal leaves the edit open. click() does nothing on a disabled button, so 新建 is enabled
    // for the next Compose.
    d->NewButton->setEnabled(true);
  }
  EXPECT_EQ(Definitions(), before);
}

TEST_F(CREATEDDTest, AModifiedOrderKeepsItsSourceAndReplacesTheStoredOne) {
  {
    auto d = Open<CREATEDD>();
    Compose(*d, "进货订单", true);
    // This text is not taken here, so it comes first in the list checked after the modification.
    d->ConfirmButton->click();
  }
  const int32_t order = IdOf("进货订单", 11);
  auto d = OpenForModify<CREATEDD>(order);
  EXPECT_EQ(d->NewButton->text(), "修   改(&F)");
  EXPECT_EQ(d->ConfirmButton->text(), "确认修改(&O)");
  EXPECT_EQ(d->NameEdit->text(), "进货订单");
  EXPECT_EQ(d->ModuleCombo->currentText(), "采购管理");
  EXPECT_EQ(d->BillCombo->currentText(), "进货单");
  // The source's columns are offered and the stored check flag is shown.
  EXPECT_EQ(d->MatchedCombo->count(), 2);
  EXPECT_TRUE(d->CheckBox->isChecked());

  d->NewButton->click();
  // Entry 0 is 产品, so both column ids of the stored rows become fields[0].
  d->ComputedCombo->setCurrentIndex(0);
  d->OnComputedColumnChange();
  d->ConfirmButton->click();
  EXPECT_EQ(TakeTexts(), (Lines{"创建单据订单成功!", "修改单据订单成功!"}));
  const Lines fields = FieldIds(bill_ + 1);
  const std::string source = std::to_string(bill_);
  EXPECT_EQ(OrderRows("进货订单"),
            (Lines{"11|1|" + source + "|" + fields[0] + "|" + fields[0] + "|1|采购管理",
                   "12|-1|" + source + "|" + fields[0] + "|" + fields[0] + "|1|采购管理"}));
  // The order is stored anew under a higher id, and the table of the old id is gone.
  EXPECT_GT(IdOf("进货订单", 11), order);
  EXPECT_TRUE(ColumnsOf("ta_" + std::to_string(order)).empty());
  // Modify mode keeps the form.
  EXPECT_EQ(d->NameEdit->text(), "进货订单");
}

TEST_F(CREATEDDTest, AbandoningAsksAndEmptiesTheFormInCreateMode) {
  auto d = Open<CREATEDD>();
  const int before = Definitions();
  Compose(*d, "放弃订单", true);
  // Cancel keeps the edit open, so the second click asks the same question again and the text is
  // expected twice.
  messages_.SetAnswer(ui::MessageResult::Cancel);
  d->AbandonButton->click();
  EXPECT_EQ(EditInProgress, 1);
  messages_.SetAnswer(ui::MessageResult::Ok);
  d->AbandonButton->click();
  EXPECT_EQ(TakeTexts(), (Lines{"您真的要放弃吗，如果放弃您这次增加的单据订单将不予保存!",
                                "您真的要放弃吗，如果放弃您这次增加的单据订单将不予保存!"}));
  EXPECT_EQ(EditInProgress, 0);
  EXPECT_TRUE(d->NameEdit->text().isEmpty());
  EXPECT_TRUE(d->NewButton->isEnabled());
  EXPECT_EQ(Definitions(), before);
}

}  // namespace
}  // namespace koval::designer
