#pragma once
// The bill model fixture with an order table defined on the delivered purchase receipt, orders
// saved in it, and the source picker answered as the operator answers it.
#include <algorithm>
#include <vector>

#include "client/bill/SourcePickModel.h"
#include "platform/com/Object.h"
#include "server/bills/ICreateDD.h"
#include "tests/client/bill/BillModelFixture.h"

namespace koval::client {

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
    return BillModelTest::SaveOrder(orderTable, {{item, quantity, "2"}});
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
    return "执行 " + m.bill.controls.number + " 号采购入库单引入 " + sources + " 号订单操作";
  }

  int pickerOpened_ = 0;
  SourcePickRequest request_;
};

}  // namespace koval::client
