// The whole-bill source import of the bill window, on the delivered purchase receipt: without an
// order table defined on it, and with one.
#include <functional>

#include "tests/client/bill/BillSourceFixture.h"

namespace koval::client {
namespace {

// Both import commands say why they take nothing into a bill type without an order table.
TEST_F(BillSourceImportTest, WithoutAnOrderTableTheImportSaysSoAndChangesNothing) {
  const std::pair<const char*, void (BillWindowModel::*)()> commands[] = {
      {"引入来源单据", &BillWindowModel::OnImportSourceBills},
      {"引入订单", &BillWindowModel::OnImportOrder}};
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    auto m = Open();
    m->OnNew();
    PickBills(*m, {});
    const int rows = m->DataRowCount();
    messages_.Clear();
    ((*m).*command)();
    EXPECT_EQ(pickerOpened_, 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{"此类单据没有可引入的订单,不能引入!"});
    EXPECT_EQ(m->DataRowCount(), rows);
    EXPECT_EQ(m->bill.links.bill, 0);
    theApp.EditState = 0;
  }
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
  EXPECT_EQ(one->bill.links.bill, a);
  EXPECT_EQ(one->bill.links.several, 0);
  EXPECT_EQ(theApp.EditState, 1);
  EXPECT_EQ(LogLines(ImportLog(*one, std::to_string(a))), 1);
  theApp.EditState = 0;

  auto several = Open();
  several->OnNew();
  PickBills(*several, {a, b});
  several->OnImportSourceBills();
  EXPECT_EQ(several->DataRowCount(), 2) << ::testing::PrintToString(Texts());
  const std::string list = std::to_string(a) + "," + std::to_string(b);
  EXPECT_EQ(several->bill.links.bills, list + ",");
  EXPECT_EQ(several->bill.links.several, 1);
  EXPECT_EQ(several->bill.links.byLines, 0);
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
      {"no bill begun",
       [](BillWindowModel& m) { m.bill.controls.number.clear(); },
       {"请新建单据!"}},
      {"number 0000", [](BillWindowModel& m) { m.bill.controls.number = "0000"; }, {"请新建单据!"}},
      {"stopped order in the order module",
       [](BillWindowModel& m) {
         theApp.CurrentModuleKind = 11;
         m.bill.orderState = 3;
       },
       {"此单据已经停用,不能引入!"}},
      {"another operator's bill",
       [](BillWindowModel& m) { m.bill.controls.recorder = "别人"; },
       {"录入人与当前用户不相同!不能修改! "}},
      {"head not editable",
       [](BillWindowModel& m) { m.Head().DisableEditing(); },
       {"此单据不能修改,不能引入!"}},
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
    EXPECT_EQ(m->bill.links.bill, 0);
    theApp.EditState = 0;
  }
  // A stopped bill outside the order module is not refused for it.
  theApp.CurrentModuleKind = 4;
  auto m = Open();
  m->OnNew();
  m->bill.orderState = 3;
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
      EXPECT_EQ(m->bill.lookupIds.IdAt(kProduct, 1), 0);
      EXPECT_EQ(m->bill.lookupIds.IdAt(kProduct, 2), 0);
      EXPECT_EQ(Cell(*m, 2, kAmount), "");
    } else {
      EXPECT_EQ(m->DataRowCount(), 2);
      EXPECT_EQ(Cell(*m, 1, kProduct), "螺丝");
      EXPECT_EQ(m->bill.lookupIds.IdAt(kProduct, 2), 9002);
    }
    theApp.EditState = 0;
  }
}

}  // namespace
}  // namespace koval::client

namespace koval::client {
namespace {

// Purchase contracts (bill type 18) taken into the delivered purchase arrival (bill type 20) by
// their number. The contracts are stored as the contract window stores them; their rows name
// products, which the arrival lists too.
class BillContractImportTest : public BillModelTest {
 protected:
  static constexpr int32_t kArrival = 20;
  static constexpr int32_t kIssue = 26;       // the sales issue, taking over the orders of type 22
  static constexpr int32_t kScrew = 9001;     // 螺丝, a product
  static constexpr int32_t kWasher = 9003;    // 垫片, another
  static constexpr int32_t kItem = 50000124;  // an item (ta_7), the contract head's 商品
  static constexpr int32_t kProductNode = 10000;  // a product category (ta_8)
  // The delivered arrival's product column (then quantity, price and amount) and its one head
  // field.
  static constexpr int kArrivalProduct = 2;
  static constexpr int kWarehouseSlot = 0;

  BillContractImportTest() {
    client_.QueryAccountSet(
        "INSERT INTO ta_7 (l_id, l_firstid, l_51) VALUES ($1, 50000000, '钢板')", {kItem});
    client_.QueryAccountSet("UPDATE ta_8 SET l_59 = '产成品类' WHERE l_id = $1", {kProductNode});
    // A clerk who enters receipts and arrivals.
    std::string rights;
    db::Recordset fine = client_.QueryAccountSet(
        "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID IN ($1, $2, $3)",
        {kReceipt, kArrival, kIssue});
    for (; !fine.IsEOF(); fine.MoveNext()) rights += std::to_string(fine.Fields(0).AsInt()) + ",";
    LogIn(client_.AddOperator("孙七", "", rights));
  }

  // A contract row: so much of an item at a price; its amount is their product.
  struct Line {
    Line(double quantity, int32_t item = kScrew, double price = 12.5)
        : quantity(quantity), item(item), price(price) {}
    double quantity;
    int32_t item;
    double price;
  };
  // Contract `number` under the code `code`, in delivery state `state`, with these rows.
  void Contract(int32_t number, const std::string& code, const std::vector<Line>& lines,
                int32_t state = 0) {
    client_.QueryAccountSet(
        "INSERT INTO ta_18 (l_billid, l_tableDetail, l_date, l_recordmen, l_Aid, ll_27, ll_29, "
        "ll_31, ll_32, l_DDTag1) VALUES ($1, 19, '2026-03-05', '王五', 1, $2, $3, '北京', $4, $5)",
        {number, kProductNode, code, kItem, state});
    for (size_t i = 0; i < lines.size(); ++i)
      client_.QueryAccountSet(
          "INSERT INTO ta_19 (l_billid, l_id, l_fathertableid, l_103, l_104, l_105, l_108, "
          "l_111, l_114, l_117) VALUES ($1, $2, 18, $3, $3, $3, $4, $5, $6, '备注')",
          {number, static_cast<int32_t>(i + 1), lines[i].item, lines[i].price,
           lines[i].price * lines[i].quantity, lines[i].quantity});
  }
  // A row of another arrival, `bill`, that took `quantity` of `item` of contract `contract`.
  void Arrived(int32_t bill, int32_t contract, int32_t item, double quantity) {
    client_.QueryAccountSet(
        "INSERT INTO ta_21 (l_billid, l_id, l_fathertableid, l_ddbillid, l_118, l_129) VALUES "
        "($1, 1, 20, $2, $3, $4)",
        {bill, contract, item, quantity});
  }

  std::unique_ptr<BillWindowModel> NewArrival() {
    auto m = Open(kArrival);
    m->OnNew();
    return m;
  }

  // The rows of the body as texts, one line per row: cells 2 on, "|" between.
  static std::vector<std::string> Body(const BillWindowModel& m) {
    std::vector<std::string> lines;
    for (int r = m.FirstDataRow(); r < m.Sheet().Rows(); ++r) {
      std::string line;
      for (int c = 2; c < m.Sheet().Cols(); ++c) line += (c > 2 ? "|" : "") + Cell(m, r, c);
      lines.push_back(line);
    }
    return lines;
  }
  int AllLogLines() const { return Count("SELECT count(*) FROM TA_Log"); }
  // The delivery state of a contract's head, then of each of its rows.
  std::string ContractStates(int32_t contract) const { return States(18, contract); }
  // The delivery state of an order of the fixed chains (head table `head`, rows the next), then of
  // each of its rows.
  std::string States(int32_t head, int32_t order) const {
    std::string states;
    const std::string table = "ta_" + std::to_string(head), rows = "ta_" + std::to_string(head + 1);
    db::Recordset rs = client_.QueryAccountSet("SELECT coalesce(l_DDTag1, 0) FROM " + table +
                                                   " WHERE l_billid = $1 UNION ALL (SELECT "
                                                   "coalesce(l_DDTag1, 0) FROM " +
                                                   rows + " WHERE l_billid = $1 ORDER BY l_id)",
                                               {order});
    for (; !rs.IsEOF(); rs.MoveNext())
      states += (states.empty() ? "" : " ") + std::to_string(rs.Fields(0).AsInt());
    return states;
  }
};

// What the bill on screen shows of its body, source and head ids.
struct ContractShown {
  std::vector<std::string> body;
  std::string note;
  int32_t source = 0;
  std::vector<int32_t> headIds;
  bool operator==(const ContractShown&) const = default;
};

// The contract service lays contract rows out for an arrival of fourteen columns; the delivered
// arrival lays its body out as product, quantity, price and amount, and takes each row by those
// fields: the item with its id, what is still open of it, the price, and the amount of what is
// open. Its one head field, the warehouse, is nothing the contract has: it keeps the operator's
// choice.
TEST_F(BillContractImportTest, TheContractsOpenRowsComeIntoTheArrivalsOwnFields) {
  struct Case {
    int32_t number;
    const char* code;
    const char* note;
  };
  const Case cases[] = {{7, "HT-01", "注：本张单据由 0007 号采购合同单转入"},
                        {12345, "HT-02", "注：本张单据由 12345 号采购合同单转入"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Contract(c.number, c.code, {{10, kScrew, 12.5}, {5, kWasher, 3}});
    auto m = NewArrival();
    m->EnableEditing();
    Pick(*m, kWarehouseSlot, "一号库");
    // A several-source list left from an earlier import is not saved with a contract.
    m->bill.links.bills = "3,4,";
    m->bill.links.several = 1;
    const int logged = AllLogLines();
    messages_.Clear();
    // Arrival 90 took 6 of the first item; the bill on screen, saved before with 3 of it, does not
    // count against itself.
    const int32_t own = text::LeadingInt(m->bill.controls.number);
    Arrived(90, c.number, kScrew, 6);
    Arrived(own, c.number, kScrew, 3);
    m->Transfers().remaining = {{9001, 1}};
    // The code as the operator types it: case and trailing blanks do not matter.
    EXPECT_EQ(m->ImportContract(c.number == 7 ? "ht-01  " : c.code), 1);
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Body(*m), (std::vector<std::string>{"螺丝|4.00|12.50|50.00", "垫片|5.00|3.00|15.00",
                                                  "合    计|9.00||65.00"}));
    EXPECT_EQ(Cell(*m, 1, 1), "1");
    EXPECT_EQ(Cell(*m, 2, 1), "2");
    EXPECT_EQ(m->bill.lookupIds.IdAt(kArrivalProduct, 1), kScrew);
    EXPECT_EQ(m->bill.lookupIds.IdAt(kArrivalProduct, 2), kWasher);
    EXPECT_EQ(m->bill.marks.source, c.note);
    EXPECT_EQ(m->bill.links.bill, c.number);
    EXPECT_EQ(m->bill.links.several, 0);
    EXPECT_EQ(m->bill.links.bills, "");
    EXPECT_EQ(m->bill.links.byLines, 0);
    // What is still open of the contract, by item, each taken by its row.
    ASSERT_EQ(m->Transfers().remaining.size(), 2u);
    EXPECT_EQ(m->Transfers().remaining[0].item, kScrew);
    EXPECT_EQ(m->Transfers().remaining[1].item, kWasher);
    EXPECT_EQ(m->Head().Slots()[kWarehouseSlot].text, "一号库");
    EXPECT_EQ(m->Head().Ids(), (std::vector<int32_t>{721, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(theApp.EditState, 1);
    EXPECT_EQ(AllLogLines(), logged);
    theApp.EditState = 0;
  }
}

// An item on two rows of the contract is open once: the first row takes what is open of it; the
// other, with nothing open, is not taken.
TEST_F(BillContractImportTest, AnItemOnTwoRowsIsTakenOnceOnTheFirst) {
  Contract(7, "HT-01", {10, 4});
  Arrived(90, 7, kScrew, 6);
  auto m = NewArrival();
  ASSERT_EQ(m->ImportContract("HT-01"), 1);
  EXPECT_EQ(Body(*m),
            (std::vector<std::string>{"螺丝|8.00|12.50|100.00", "合    计|8.00||100.00"}));
  theApp.EditState = 0;
}

// Saved, the arrival stores each row's item, open quantity, price and amount with the contract it
// came from, and its warehouse; what it took is no longer open.
TEST_F(BillContractImportTest, TheSavedArrivalStoresTheContractsItemsAndWhatWasOpen) {
  Contract(7, "HT-01", {{10, kScrew, 12.5}, {5, kWasher, 3}});
  Arrived(90, 7, kScrew, 6);
  auto m = NewArrival();
  m->EnableEditing();
  Pick(*m, kWarehouseSlot, "一号库");
  ASSERT_EQ(m->ImportContract("HT-01"), 1);
  ASSERT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
  const int32_t saved = text::LeadingInt(m->bill.controls.number);
  db::Recordset rows = client_.QueryAccountSet(
      "SELECT l_ddbillid, l_118, l_129, l_3021, l_3022 FROM ta_21 WHERE l_billid = $1 "
      "ORDER BY l_id",
      {saved});
  std::vector<std::string> stored;
  for (; !rows.IsEOF(); rows.MoveNext())
    stored.push_back(std::to_string(rows.Fields(0).AsInt()) + " " +
                     std::to_string(rows.Fields(1).AsInt()) + " " +
                     std::to_string(rows.Fields(2).AsDouble()) + " " +
                     std::to_string(rows.Fields(3).AsDouble()) + " " +
                     std::to_string(rows.Fields(4).AsDouble()));
  EXPECT_EQ(stored, (std::vector<std::string>{"7 9001 4.000000 12.500000 50.000000",
                                              "7 9003 5.000000 3.000000 15.000000"}));
  EXPECT_EQ(Count("SELECT count(*) FROM ta_20 WHERE l_billid = $1 AND l_DDbillid = 7 AND "
                  "ll_903 = 721",
                  {saved}),
            1);
  // Loaded again, the arrival shows the contract's items: its product field lists them.
  auto loaded = Open(kArrival);
  ASSERT_TRUE(loaded->LoadBill(saved));
  EXPECT_EQ(Body(*loaded),
            (std::vector<std::string>{"螺丝|4.00|12.50|50.00", "垫片|5.00|3.00|15.00",
                                      "合    计|9.00||65.00"}));
  EXPECT_EQ(loaded->bill.lookupIds.IdAt(kArrivalProduct, 1), kScrew);
  // It took all that was open: the contract, head and rows, is fully delivered and no other
  // arrival takes it.
  EXPECT_EQ(ContractStates(7), "2 2 2");
  theApp.EditState = 0;
  auto next = NewArrival();
  const std::vector<std::string> empty = Body(*next);
  EXPECT_EQ(next->ImportContract("HT-01"), 0);
  EXPECT_EQ(Body(*next), empty);
  // The stored arrival keeps its contract: another import into it is refused.
  theApp.EditState = 0;
  messages_.Clear();
  EXPECT_EQ(loaded->ImportContract("HT-01"), 0);
  EXPECT_EQ(Texts(), std::vector<std::string>{"此单据已经引入过其他单据,不能再次引入!"});
  EXPECT_EQ(loaded->DataRowCount(), 2);
  // Saved again taking less, it leaves 1 of the first item open.
  Type(*loaded, 1, kQuantity, "3");
  ASSERT_EQ(theApp.EditState, 3);
  ASSERT_TRUE(loaded->OnSave()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(ContractStates(7), "1 1 1");
  // Deleted, the arrival gives back what it took; arrival 90 still holds part of the contract.
  theApp.EditState = 0;
  messages_.Clear();
  messages_.SetAnswer(ui::MessageResult::Ok);
  loaded->OnDeleteBill();
  EXPECT_TRUE(Told("您真的要删除此单据吗?")) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Count("SELECT count(*) FROM ta_21 WHERE l_billid = $1", {saved}), 0);
  EXPECT_EQ(ContractStates(7), "1 1 1");
  ASSERT_EQ(next->ImportContract("HT-01"), 1);
  EXPECT_EQ(Body(*next), (std::vector<std::string>{"螺丝|4.00|12.50|50.00", "垫片|5.00|3.00|15.00",
                                                   "合    计|9.00||65.00"}));
  theApp.EditState = 0;
}

// The sales side of the chain: a sales issue that names an order of type 22 recounts it when
// saved and when deleted.
TEST_F(BillContractImportTest, ASalesIssueRecountsTheOrderItNames) {
  client_.QueryAccountSet(
      "INSERT INTO ta_22 (l_billid, l_date, l_recordmen) VALUES (5, "
      "'2026-03-05', '王五')");
  client_.QueryAccountSet(
      "INSERT INTO ta_23 (l_billid, l_id, l_fathertableid, l_132, l_141) "
      "VALUES (5, 1, 22, $1, 10)",
      {kScrew});
  const auto orderStates = [this] { return States(22, 5); };
  struct Step {
    const char* quantity;
    const char* states;
  };
  for (const Step& step : {Step{"4", "1 1"}, Step{"10", "2 2"}}) {
    SCOPED_TRACE(step.quantity);
    messages_.SetAnswer(ui::MessageResult::Yes);
    auto m = Open(kIssue);
    m->OnNew();
    m->EnableEditing();
    Pick(*m, 0, "一号库");
    Choose(*m, 1, kProduct, "螺丝");
    Type(*m, 1, kQuantity, step.quantity);
    m->bill.links.bill = 5;  // as a stored issue made from the order names it
    ASSERT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(orderStates(), step.states);
    // Deleted, the issue gives the order back.
    theApp.EditState = 0;
    messages_.SetAnswer(ui::MessageResult::Ok);
    m->OnDeleteBill();
    EXPECT_EQ(orderStates(), "0 0");
    theApp.EditState = 0;
  }
}

// A delivery is not taken into a bill of the fixed chains, whose source number names a contract
// or an order.
TEST_F(BillContractImportTest, ADeliveryIsNotTakenIntoAnArrival) {
  auto m = NewArrival();
  int asked = 0;
  m->hooks.askDeliveryBill = [&asked](int32_t&) { return ++asked, false; };
  messages_.Clear();
  m->OnImportDelivery();
  EXPECT_EQ(Texts(), std::vector<std::string>{"此单据不能引入发货单!"});
  EXPECT_EQ(asked, 0);
  theApp.EditState = 0;
}

// Saved with part of the contract, the arrival leaves it partly delivered and open to the next.
TEST_F(BillContractImportTest, AnArrivalTakingPartOfTheContractLeavesItOpen) {
  Contract(7, "HT-01", {{10, kScrew, 12.5}});
  auto m = NewArrival();
  m->EnableEditing();
  Pick(*m, kWarehouseSlot, "一号库");
  ASSERT_EQ(m->ImportContract("HT-01"), 1);
  Type(*m, 1, kQuantity, "6");
  ASSERT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(ContractStates(7), "1 1");
  theApp.EditState = 0;
  auto next = NewArrival();
  ASSERT_EQ(next->ImportContract("HT-01"), 1);
  EXPECT_EQ(Body(*next),
            (std::vector<std::string>{"螺丝|4.00|12.50|50.00", "合    计|4.00||50.00"}));
  theApp.EditState = 0;
}

TEST_F(BillContractImportTest, AContractThatCannotBeTakenLeavesTheBillAsItWas) {
  Contract(7, "HT-01", {10});
  Contract(8, "HT-02", {5}, 2);  // fully delivered
  Contract(9, "HT-03", {5}, 3);  // stopped
  struct Case {
    const char* why;
    int32_t table;
    const char* code;
    bool told;  // a failed call is reported; nothing open under a number is not
  };
  const Case cases[] = {
      {"no such contract", kArrival, "HT-09", false},
      {"fully delivered", kArrival, "HT-02", false},
      {"stopped", kArrival, "HT-03", false},
      {"a number made to reach the statement", kArrival, "HT-01' or ''='", false},
      {"a bill type no contract fills", kReceipt, "HT-01", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto m = Open(c.table);
    m->OnNew();
    // The arrival and the receipt list the products.
    const std::string item = "螺丝";
    Choose(*m, 1, kProduct, item);
    Type(*m, 1, kQuantity, "10");
    m->bill.links.bill = 3;
    const std::vector<std::string> before = Body(*m);
    messages_.Clear();
    EXPECT_EQ(m->ImportContract(c.code), 0);
    EXPECT_EQ(!Texts().empty(), c.told) << ::testing::PrintToString(Texts());
    EXPECT_EQ(Body(*m), before);
    EXPECT_EQ(Cell(*m, 1, kProduct), item);
    EXPECT_EQ(m->bill.lookupIds.IdAt(kProduct, 1), kScrew);
    EXPECT_EQ(m->bill.links.bill, 3);
    EXPECT_EQ(m->bill.marks.source, "");
    theApp.EditState = 0;
  }
}

TEST_F(BillContractImportTest, ABodyFilledFromAContractIsReplacedOnlyWhenTheOperatorAgrees) {
  Contract(7, "HT-01", {10, {4, kWasher}});
  Contract(8, "HT-02", {6});
  auto m = NewArrival();
  ASSERT_EQ(m->ImportContract("HT-01"), 1);
  const auto shown = [&m] {
    return ContractShown{Body(*m), m->bill.marks.source, m->bill.links.bill, m->Head().Ids()};
  };
  const ContractShown first = shown();
  ASSERT_EQ(first.body.size(), 3u);

  // Declined: the bill stays as it was, and that is not a failure.
  messages_.Clear();
  messages_.SetAnswer(ui::MessageResult::No);
  EXPECT_EQ(m->ImportContract("HT-02"), 1);
  EXPECT_EQ(Texts(), std::vector<std::string>{"合同号已经改变，一旦改变数据将重新填写!是否继续?"});
  EXPECT_EQ(shown(), first);

  // Agreed, and the network drops before the contract's head is read: the rows already read are
  // not taken either.
  std::vector<std::string> told;
  auto previous = ui::SetMessageHandler([&](const ui::Message& message) {
    told.push_back(message.text);
    if (message.text == "合同号已经改变，一旦改变数据将重新填写!是否继续?") DropConnections();
    return ui::MessageResult::Yes;
  });
  const int result = m->ImportContract("HT-02");
  Reconnect();
  ui::SetMessageHandler(previous);
  EXPECT_EQ(result, 0);
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), "网络异常,请稍后重试!");
  EXPECT_EQ(shown(), first);

  // Agreed: the other contract's rows replace the body, keeping its order state.
  messages_.SetAnswer(ui::MessageResult::Yes);
  m->bill.orderState = 1;
  EXPECT_EQ(m->ImportContract("HT-02"), 1);
  EXPECT_EQ(m->DataRowCount(), 1);
  EXPECT_EQ(m->bill.links.bill, 8);
  EXPECT_EQ(m->bill.marks.source, "注：本张单据由 0008 号采购合同单转入");
  EXPECT_EQ(m->bill.orderState, 1);

  // A new bill forgets the contract: it is filled without a question.
  theApp.EditState = 0;
  m->OnNew();
  messages_.Clear();
  EXPECT_EQ(m->ImportContract("HT-01"), 1);
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(m->DataRowCount(), 2);
}

}  // namespace
}  // namespace koval::client
