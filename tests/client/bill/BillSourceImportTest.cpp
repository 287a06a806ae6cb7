// The whole-bill source import of the bill window, on the delivered purchase receipt: without an
// order table defined on it, and with one.
#include <functional>

#include "client/bill/SourcePickModel.h"
#include "platform/com/Object.h"
#include "server/bills/ICreateDD.h"
#include "tests/client/bill/BillModelFixture.h"

namespace koval::client {
namespace {

class BillSourceImportTest : public BillModelTest {
 protected:
  // Defines the receipt's order table, as the order set-up does; its id.
  int32_t DefineOrders() {
    auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
    EXPECT_TRUE(orders);
    EXPECT_EQ(orders->CreateDD("采购订单", "采购管理", 11, kReceipt, 88, 72, 1), Variant());
    return orders->CheckDD(kReceipt).asInt();
  }

  int32_t SaveOrder(int32_t orderTable, const std::string& item, const std::string& quantity) {
    theApp.CurrentModuleKind = 11;
    auto m = Open(orderTable);
    Enter(*m, {{item, quantity, "2"}});
    m->EnableEditing();
    Pick(*m, 0, "东方公司");
    Pick(*m, 1, "一号库");
    EXPECT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
    theApp.CurrentModuleKind = 4;
    theApp.EditState = 0;
    return text::LeadingInt(m->m_controls.number);
  }

  // The picker as the window shows it, these bills marked, then 确定.
  void PickBills(BillWindowModel& m, std::vector<int32_t> chosen) {
    m.hooks.pickSources = [this, chosen](const SourcePickRequest& request,
                                         SourcePickResult& result) {
      ++pickerOpened_;
      request_ = request;
      SourcePickModel picker(request);
      picker.OnInitDialog();
      for (size_t r = 0; r < picker.rows.size(); ++r) {
        const int32_t number = text::LeadingInt(picker.rows[r].cells[1]);
        const bool wanted = std::find(chosen.begin(), chosen.end(), number) != chosen.end();
        if (wanted != picker.rows[r].marked) picker.OnClickSourceGrid(static_cast<int>(r) + 1, 1);
      }
      return picker.OnOK(1, result);
    };
  }

  std::string ImportLog(const BillWindowModel& m, const std::string& sources) const {
    return "执行 " + m.m_controls.number + " 号采购入库单引入 " + sources + " 号订单操作";
  }

  int pickerOpened_ = 0;
  SourcePickRequest request_;
};

TEST_F(BillSourceImportTest, WithoutAnOrderTableTheImportOffersNothingAndChangesNothing) {
  auto m = Open();
  m->OnNew();
  PickBills(*m, {});
  const int rows = m->DataRowCount();
  m->OnImportSourceBills();
  EXPECT_EQ(pickerOpened_, 0);
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(m->DataRowCount(), rows);
  EXPECT_EQ(m->m_nDDBillID, 0);
}

TEST_F(BillSourceImportTest, OneOrSeveralWholeOrdersFillTheBillAndAreLogged) {
  const int32_t orderTable = DefineOrders();
  ASSERT_GT(orderTable, 0);
  const int32_t a = SaveOrder(orderTable, "螺丝", "10");
  const int32_t b = SaveOrder(orderTable, "垫片", "3");

  auto one = Open();
  one->OnNew();
  PickBills(*one, {a});
  one->OnImportSourceBills();
  EXPECT_EQ(request_.sourceTable, orderTable);
  EXPECT_EQ(request_.tableId, kReceipt);
  ASSERT_EQ(one->DataRowCount(), 1) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Cell(*one, 1, kProduct), "螺丝");
  EXPECT_EQ(one->m_nDDBillID, a);
  EXPECT_EQ(one->m_bMoreBill, 0);
  EXPECT_EQ(theApp.EditState, 1);
  EXPECT_EQ(LogLines(ImportLog(*one, std::to_string(a))), 1);
  theApp.EditState = 0;

  auto several = Open();
  several->OnNew();
  PickBills(*several, {a, b});
  several->OnImportSourceBills();
  EXPECT_EQ(several->DataRowCount(), 2) << ::testing::PrintToString(Texts());
  const std::string list = std::to_string(a) + "," + std::to_string(b);
  EXPECT_EQ(several->m_strDDMoreBill, list + ",");
  EXPECT_EQ(several->m_bMoreBill, 1);
  EXPECT_EQ(several->m_bRowsMoreBill, 0);
  EXPECT_EQ(LogLines(ImportLog(*several, list)), 1);
}

TEST_F(BillSourceImportTest, EachRefusalComesBeforeThePickerAndChangesNothing) {
  ASSERT_GT(DefineOrders(), 0);
  struct Case {
    const char* name;
    std::function<void(BillWindowModel&)> arrange;
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {"no bill begun", [](BillWindowModel& m) { m.m_controls.number.clear(); }, {"请新建单据!"}},
      {"number 0000", [](BillWindowModel& m) { m.m_controls.number = "0000"; }, {"请新建单据!"}},
      {"stopped order in the order module",
       [](BillWindowModel& m) {
         theApp.CurrentModuleKind = 11;
         m.m_nDDTag = 3;
       },
       {"此单据已经停用,不能引入!"}},
      {"another operator's bill",
       [](BillWindowModel& m) { m.m_controls.recorder = "别人"; },
       {"录入人与当前用户不相同!不能修改! "}},
      {"head not editable", [](BillWindowModel& m) { m.m_bHeadEditable = 0; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    theApp.CurrentModuleKind = 4;
    auto m = Open();
    m->OnNew();
    c.arrange(*m);
    messages_.Clear();
    pickerOpened_ = 0;
    PickBills(*m, {});
    const int rows = m->DataRowCount();
    m->OnImportSourceBills();
    EXPECT_EQ(pickerOpened_, 0);
    EXPECT_EQ(Texts(), c.told);
    EXPECT_EQ(m->DataRowCount(), rows);
    EXPECT_EQ(m->m_nDDBillID, 0);
    theApp.EditState = 0;
  }
  // A stopped bill outside the order module is not refused for it.
  theApp.CurrentModuleKind = 4;
  auto m = Open();
  m->OnNew();
  m->m_nDDTag = 3;
  messages_.Clear();
  PickBills(*m, {});
  m->OnImportSourceBills();
  EXPECT_EQ(pickerOpened_, 1);
}

}  // namespace
}  // namespace koval::client

namespace koval::client {
namespace {

TEST_F(BillModelTest, AChangedSourceKeyEmptiesTheBodyOnlyWhenTheOperatorAgrees) {
  struct Case {
    int32_t newKey, oldKey;
    ui::MessageResult answer;
    int result;
    bool asked, emptied;
  };
  const Case cases[] = {
      {0, 5, ui::MessageResult::Yes, 1, false, false},
      {5, 5, ui::MessageResult::Yes, 1, false, false},
      {6, 5, ui::MessageResult::No, 0, true, false},
      {6, 5, ui::MessageResult::Yes, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.newKey << " for " << c.oldKey);
    auto m = Open();
    Enter(*m, {{"螺丝", "10", "2"}, {"螺母", "4", "1"}});
    ASSERT_EQ(m->DataRowCount(), 2);
    messages_.Clear();
    messages_.SetAnswer(c.answer);
    EXPECT_EQ(m->ConfirmSourceChange(c.newKey, c.oldKey), c.result);
    EXPECT_EQ(Texts().size(), c.asked ? 1u : 0u);
    if (c.emptied) {
      // One fresh row before the total row; no id of the old rows is left behind.
      EXPECT_EQ(m->DataRowCount(), 1);
      EXPECT_EQ(Cell(*m, 1, kProduct), "");
      EXPECT_EQ(Cell(*m, 1, kQuantity), "");
      EXPECT_EQ(m->m_lookupIds.IdAt(kProduct, 1), 0);
      EXPECT_EQ(m->m_lookupIds.IdAt(kProduct, 2), 0);
      EXPECT_EQ(Cell(*m, 2, kAmount), "");
    } else {
      EXPECT_EQ(m->DataRowCount(), 2);
      EXPECT_EQ(Cell(*m, 1, kProduct), "螺丝");
      EXPECT_EQ(m->m_lookupIds.IdAt(kProduct, 2), 9002);
    }
    theApp.EditState = 0;
  }
}

}  // namespace
}  // namespace koval::client

namespace koval::client {
namespace {

// The delivered receipt has no grid columns 7 to 9: the figures have nowhere to go, the row and
// its amount stay as they are and nothing is reported.
TEST_F(BillModelTest, AnItemsFiguresNeverReachColumnsTheReceiptDoesNotHave) {
  client_.QueryAccountSet(
      "INSERT INTO ta_11 (l_45, l_50, l_51, l_52, l_53) VALUES (9001, 1234.5, 3, 7.25, 9) "
      "RETURNING l_id");
  auto m = Open();
  Enter(*m, {{"螺丝", "10", "2"}});
  ASSERT_EQ(m->ColumnOf(7), nullptr);
  m->SetGridCell(1, kQuantity);
  messages_.Clear();
  for (int32_t item : {9001, 9002}) {
    m->FillProductInfo(item);
    EXPECT_EQ(Cell(*m, 1, kProduct), "螺丝");
    EXPECT_EQ(Cell(*m, 1, kQuantity), "10.00");  // amount formats redone
    EXPECT_EQ(Cell(*m, 1, kAmount), "20.00");
    EXPECT_EQ(m->DataRowCount(), 1);
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
  }
}

}  // namespace
}  // namespace koval::client
