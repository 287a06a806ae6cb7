// The order and contract chains of the delivered bill set, as an operator works them through the
// bill window's model, with the middle tier's own answers beside: sales orders (52) taken into
// sales deliveries (54), purchase contracts (18) into purchase arrivals (20), orders (22) into
// sales issues (26). A source of 10 screws and 4 washers is entered in its own window, taken in
// part, then in full, and given back by deleting the bills; after each step the test reads what
// the bill window shows open, what the middle tier counts open, and the source's state. The
// arrival and the issue are then worked in the client's main window, by their context menus.
#include <QTableWidget>

#include "client/bill/CSelectDingDanDlg.h"
#include "client/bill/SourcePickModel.h"
#include "platform/com/Object.h"
#include "server/bills/ICreateDD.h"
#include "tests/client/bill/BillDesk.h"
#include "tests/support/TableHold.h"
#include "tests/support/client/EditorKeys.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/SmallScreen.h"

namespace koval::client {
namespace {

constexpr int32_t kScrew = 9001, kWasher = 9003;

// One delivered chain: where its source is kept and entered (an order table's as module kind 11,
// its state in l_DDTag; a contract's or an order's of the bill set in l_DDTag1), the bill type that
// takes it over, the source's product, quantity and price fields and the bill's product and
// quantity fields.
struct Chain {
  int32_t source, bill;
  bool orderTable;
  int32_t sourceProduct, sourceQuantity, sourcePrice, billProduct, billQuantity;
};
constexpr Chain kSalesOrderChain{52, 54, true, 230, 236, 3079, 230, 236};
constexpr Chain kContractChain{18, 20, false, 103, 114, 108, 118, 129};
constexpr Chain kOrderChain{22, 26, false, 132, 141, 1590, 163, 174};

int ColumnOfField(const BillWindowModel& m, int32_t field) {
  for (int c = 2; c < m.Sheet().Cols(); ++c)
    if (const BillColumn* column = m.ColumnOf(c); column && column->fieldId == field) return c;
  ADD_FAILURE() << "no column of field " << field;
  return 0;
}

// What the middle tier counts open of each item, "item remainder".
std::vector<std::string> Counted(const Chain& chain, int32_t source) {
  auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
  auto grid =
      PackedGrid::FromVariant(chain.orderTable ? orders->DDCount(chain.source, source, 0, 1)
                                               : orders->RQ_DDCount(chain.source, source, 0, 1));
  EXPECT_FALSE(orders.Failed());
  std::vector<std::string> lines;
  for (int r = 0; grid && r < grid->Rows(); ++r)
    lines.push_back(grid->CellString(r, 2) + " " +
                    std::to_string(std::strtod(grid->CellString(r, 3).c_str(), nullptr)));
  return lines;
}

// The state of the source's head, then of each of its rows.
std::string States(const test::ClientInstall& client, const Chain& chain, int32_t source) {
  const std::string column = chain.orderTable ? "l_DDTag" : "l_DDTag1";
  const std::string head = "ta_" + std::to_string(chain.source);
  const std::string rows = "ta_" + std::to_string(chain.source + 1);
  std::string states;
  db::Recordset rs =
      client.QueryAccountSet("SELECT coalesce(" + column + ", 0) FROM " + head +
                                 " WHERE l_billid = $1 UNION ALL (SELECT " + "coalesce(" + column +
                                 ", 0) FROM " + rows + " WHERE l_billid = $1 ORDER BY l_id)",
                             {source});
  for (; !rs.IsEOF(); rs.MoveNext())
    states += (states.empty() ? "" : " ") + std::to_string(rs.Fields(0).AsInt());
  return states;
}

// 螺丝 given a 规格 and a 型号, which the contract's and order's rows take from it; the rights
// an operator of the chains holds: their modules and their fine rights.
std::string ChainRights(test::ClientInstall& client) {
  client.QueryAccountSet("UPDATE ta_9 SET l_21 = 'M6', l_22 = 'GB70' WHERE l_id = $1", {kScrew});
  std::string rights = ",18,20,22,26,52,54,";
  db::Recordset fine = client.QueryAccountSet(
      "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = any($1)",
      {db::Param::IntArray({18, 20, 22, 26, 52, 54})});
  for (; !fine.IsEOF(); fine.MoveNext()) rights += std::to_string(fine.Fields(0).AsInt()) + ",";
  return rights;
}

// The chains through the bill window's model: sources entered, taken, saved, changed and
// deleted, the middle tier's counts read after each step.
class BillChainTest : public BillModelTest {
 protected:
  BillChainTest() { LogIn(client_.AddOperator("孙七", "", ChainRights(client_))); }

  // The source entered and saved in its own window: 10 screws at 2.5 and 4 washers at 1; its
  // number. A contract is numbered `name` (HT-01), an order DD-01; a sales order is of the
  // customer `name` (东方公司).
  int32_t EnterSource(const Chain& chain, const std::string& name = "") {
    theApp.CurrentModuleKind = chain.orderTable ? 11 : 4;
    auto m = Open(chain.source);
    m->OnNew();
    const int product = ColumnOfField(*m, chain.sourceProduct);
    const int quantity = ColumnOfField(*m, chain.sourceQuantity);
    const int price = ColumnOfField(*m, chain.sourcePrice);
    const std::vector<std::vector<std::string>> lines = {{"螺丝", "10", "2.5"}, {"垫片", "4", "1"}};
    for (size_t i = 0; i < lines.size(); ++i) {
      const int row = m->FirstDataRow() + static_cast<int>(i);
      if (i > 0) m->OnAdd();
      Choose(*m, row, product, lines[i][0]);
      Type(*m, row, quantity, lines[i][1]);
      Type(*m, row, price, lines[i][2]);
    }
    if (chain.source == 18) {
      // The contract's number, in its head edit; its rows take 规格 and 型号 from the product.
      m->Head().Slots()[1].text = name.empty() ? "HT-01" : name;
      m->OnHeadEditKillFocus(1);
      EXPECT_EQ(Cell(*m, 1, product + 1), "M6");
      EXPECT_EQ(Cell(*m, 1, product + 2), "GB70");
    } else if (chain.source == 22) {
      m->Head().Slots()[0].text = "DD-01";
      m->OnHeadEditKillFocus(0);
      EXPECT_EQ(Cell(*m, 1, product + 1), "M6");
    } else {
      Pick(*m, 0, name.empty() ? "东方公司" : name);
    }
    EXPECT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
    theApp.CurrentModuleKind = 4;
    theApp.EditState = 0;
    return text::LeadingInt(m->bill.controls.number);
  }

  // How a bill takes its source: by its own import command (引入订单), the source chosen in the
  // picker; or by the number of a contract or an order.
  enum class Path { kPicker, kNumber };

  // The source picker as the window shows it for `request`: the bills it lists, the one numbered
  // `source` marked (when listed), then 引入单据.
  bool PickSource(const SourcePickRequest& request, SourcePickResult& result, int32_t source) {
    request_ = request;
    SourcePickModel picker(request);
    picker.OnInitDialog();
    offered_ = false;
    listed_.clear();
    for (size_t r = 0; r < picker.rows.size(); ++r) {
      const int32_t number = text::LeadingInt(picker.rows[r].cells[1]);
      listed_.push_back(number);
      if (number != source) continue;
      offered_ = true;
      if (!picker.rows[r].marked) picker.OnClickSourceGrid(static_cast<int>(r) + 1, 1);
    }
    return offered_ && picker.OnOK(1, result);
  }

  // A new bill of the chain with the source taken into it; false when nothing was taken.
  std::unique_ptr<BillWindowModel> Take(const Chain& chain, int32_t source, bool* taken,
                                        Path path = Path::kPicker) {
    auto m = Open(chain.bill);
    m->OnNew();
    m->EnableEditing();
    if (!chain.orderTable) Pick(*m, 0, "一号库");
    if (path == Path::kPicker) {
      m->hooks.pickSources = [this, source](const SourcePickRequest& request,
                                            SourcePickResult& result) {
        return PickSource(request, result, source);
      };
      m->OnImportOrder();
      *taken = m->bill.links.bill == source;
    } else {
      *taken = m->ImportContract(chain.source == 18 ? "HT-01" : std::to_string(source)) == 1;
    }
    return m;
  }

  // What the bill on screen shows open: the quantity of each row, "item quantity".
  static std::vector<std::string> RowsShown(const Chain& chain, const BillWindowModel& m) {
    const int product = ColumnOfField(m, chain.billProduct);
    const int quantity = ColumnOfField(m, chain.billQuantity);
    std::vector<std::string> lines;
    for (int r = m.FirstDataRow(); r < m.FirstDataRow() + m.DataRowCount(); ++r)
      lines.push_back(Cell(m, r, product) + " " + Cell(m, r, quantity));
    return lines;
  }

  bool Save(BillWindowModel& m) {
    const bool saved = m.OnSave();
    theApp.EditState = 0;
    return saved;
  }
  void Delete(const Chain& chain, int32_t number) {
    auto m = Open(chain.bill);
    ASSERT_TRUE(m->LoadBill(number));
    messages_.Clear();
    messages_.SetAnswer(ui::MessageResult::Ok);
    m->OnDeleteBill();
    EXPECT_TRUE(Told("您真的要删除此单据吗?")) << ::testing::PrintToString(Texts());
    messages_.SetAnswer(ui::MessageResult::Yes);
    theApp.EditState = 0;
  }

  // The source as its own window loads it once bills took from it: in state `state`, locked,
  // and kept from deletion with the message of that state.
  void ExpectSourceKept(const Chain& chain, int32_t source, int state, const std::string& told) {
    theApp.CurrentModuleKind = chain.orderTable ? 11 : 4;
    auto m = Open(chain.source);
    ASSERT_TRUE(m->LoadBill(source));
    EXPECT_EQ(m->bill.orderState, state);
    EXPECT_FALSE(m->Head().Editable());
    messages_.Clear();
    messages_.SetAnswer(ui::MessageResult::Ok);
    m->OnDeleteBill();
    EXPECT_EQ(Texts(), std::vector<std::string>{told});
    messages_.SetAnswer(ui::MessageResult::Yes);
    EXPECT_EQ(
        Count("SELECT count(*) FROM ta_" + std::to_string(chain.source) + " WHERE l_billid = $1",
              {source}),
        1);
    theApp.CurrentModuleKind = 4;
    theApp.EditState = 0;
  }

  void RunChain(const Chain& chain, Path path = Path::kPicker) {
    const int32_t source = EnterSource(chain);
    ASSERT_GT(source, 0);
    const auto open = [&](double screws, double washers) {
      return std::vector<std::string>{std::to_string(kScrew) + " " + std::to_string(screws),
                                      std::to_string(kWasher) + " " + std::to_string(washers)};
    };
    EXPECT_EQ(Counted(chain, source), open(10, 4));
    EXPECT_EQ(States(client_, chain, source), "0 0 0");

    // Taken in part: 6 of the screws, all the washers.
    bool taken = false;
    auto first = Take(chain, source, &taken, path);
    ASSERT_TRUE(taken) << ::testing::PrintToString(Texts());
    EXPECT_EQ(RowsShown(chain, *first), (std::vector<std::string>{"螺丝 10.00", "垫片 4.00"}));
    if (path == Path::kPicker) {
      // The picker listed the chain's own contracts or orders; the import is logged, and the bill
      // is one being added.
      EXPECT_EQ(request_.sourceTable, chain.source);
      EXPECT_EQ(request_.billSetChain, !chain.orderTable);
      EXPECT_EQ(theApp.EditState, 1);
      EXPECT_EQ(LogLines("执行 " + first->bill.controls.number + " 号" + first->bill.type.name +
                         "引入 " + std::to_string(source) + " 号订单操作"),
                1);
    }
    Type(*first, 1, ColumnOfField(*first, chain.billQuantity), "6");
    ChooseWarehouses(*first);
    ASSERT_TRUE(Save(*first)) << ::testing::PrintToString(Texts());
    const int32_t firstBill = text::LeadingInt(first->bill.controls.number);
    EXPECT_EQ(Counted(chain, source), open(4, 0));
    EXPECT_EQ(States(client_, chain, source), "1 1 1");

    // Changed once saved, in a window that loads it: more than a contract or order of the bill
    // set holds is refused and changes nothing (the sales orders leave that to their order
    // table's check, which the delivered one does not make); 8 screws are stored, and the source
    // counts them.
    {
      auto changed = Open(chain.bill);
      ASSERT_TRUE(changed->LoadBill(firstBill));
      const int quantity = ColumnOfField(*changed, chain.billQuantity);
      if (!chain.orderTable) {
        Type(*changed, 1, quantity, "11");
        messages_.Clear();
        EXPECT_FALSE(Save(*changed));
        EXPECT_EQ(Texts(), std::vector<std::string>{"单据的第1行超过了订单数,不能保存!"});
        EXPECT_EQ(Counted(chain, source), open(4, 0));
        changed->SetGridCell(1, 1);
      }
      Type(*changed, 1, quantity, "8");
      ChooseWarehouses(*changed);
      ASSERT_TRUE(Save(*changed)) << ::testing::PrintToString(Texts());
      EXPECT_EQ(Counted(chain, source), open(2, 0));
      EXPECT_EQ(States(client_, chain, source), "1 1 1");
    }
    ExpectSourceKept(chain, source, 1, "此单据已经进行了结转，不能删除!");

    // Taken in full: the 2 screws left; the washers, of which nothing is open, are not taken.
    auto second = Take(chain, source, &taken, path);
    ASSERT_TRUE(taken) << ::testing::PrintToString(Texts());
    EXPECT_EQ(RowsShown(chain, *second), (std::vector<std::string>{"螺丝 2.00"}));
    ChooseWarehouses(*second);
    ASSERT_TRUE(Save(*second)) << ::testing::PrintToString(Texts());
    const int32_t secondBill = text::LeadingInt(second->bill.controls.number);
    EXPECT_EQ(
        Count("SELECT count(*) FROM ta_" + std::to_string(chain.bill + 1) + " WHERE l_billid = $1",
              {secondBill}),
        1);
    EXPECT_EQ(Counted(chain, source), open(0, 0));
    EXPECT_EQ(States(client_, chain, source), "2 2 2");
    ExpectSourceKept(chain, source, 2, "此单据已经结转完毕，不能删除!");

    // Nothing is left to take.
    auto third = Take(chain, source, &taken, path);
    EXPECT_FALSE(taken);
    if (path == Path::kPicker) {
      EXPECT_FALSE(offered_);
    }
    EXPECT_EQ(third->bill.links.bill, 0);
    theApp.EditState = 0;

    // Deleting the bills gives back what each took.
    Delete(chain, firstBill);
    EXPECT_EQ(Counted(chain, source), open(8, 4));
    EXPECT_EQ(States(client_, chain, source), "1 1 1");
    Delete(chain, secondBill);
    EXPECT_EQ(Counted(chain, source), open(10, 4));
    EXPECT_EQ(States(client_, chain, source), "0 0 0");
  }

  bool offered_ = false;
  std::vector<int32_t> listed_;
  SourcePickRequest request_;
};

TEST_F(BillChainTest, SalesOrdersIntoDeliveries) {
  RunChain(kSalesOrderChain);
}

TEST_F(BillChainTest, PurchaseContractsIntoArrivals) {
  RunChain(kContractChain);
}

TEST_F(BillChainTest, OrdersIntoSalesIssues) {
  RunChain(kOrderChain);
}

TEST_F(BillChainTest, ContractsAndOrdersAreTakenByTheirNumbersToo) {
  for (const Chain& chain : {kContractChain, kOrderChain}) {
    SCOPED_TRACE(chain.source);
    RunChain(chain, Path::kNumber);
  }
}

// The picker of a bill whose head names a partner lists the orders of that partner, when their
// head names one; a bill of the fixed chains takes one contract or order at a time.
TEST_F(BillChainTest, ThePickerListsThePartnersSourcesAndAChainTakesOneAtATime) {
  const int32_t east = EnterSource(kSalesOrderChain, "东方公司");
  const int32_t south = EnterSource(kSalesOrderChain, "南方公司");
  struct Case {
    const char* partner;  // chosen in the delivery's head before the import; "" none
    std::vector<int32_t> listed;
  };
  const Case cases[] = {{"", {east, south}}, {"南方公司", {south}}, {"东方公司", {east}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.partner);
    auto m = Open(kSalesOrderChain.bill);
    m->OnNew();
    if (*c.partner) Pick(*m, 0, c.partner);
    m->hooks.pickSources = [this](const SourcePickRequest& request, SourcePickResult& result) {
      return PickSource(request, result, 0);
    };
    m->OnImportOrder();
    EXPECT_EQ(listed_, c.listed);
    theApp.EditState = 0;
  }

  const int32_t first = EnterSource(kContractChain, "HT-01");
  const int32_t second = EnterSource(kContractChain, "HT-02");
  auto m = Open(kContractChain.bill);
  m->OnNew();
  m->hooks.pickSources = [&](const SourcePickRequest& request, SourcePickResult& result) {
    SourcePickModel picker(request);
    picker.OnInitDialog();
    EXPECT_EQ(picker.rows.size(), 2u);
    for (size_t r = 0; r < picker.rows.size(); ++r)
      picker.OnClickSourceGrid(static_cast<int>(r) + 1, 1);
    messages_.Clear();
    EXPECT_FALSE(picker.OnOK(1, result));
    EXPECT_EQ(Texts(), std::vector<std::string>{"一次只能引入一张单据!"});
    // The second unmarked, the first is taken.
    picker.OnClickSourceGrid(2, 1);
    return picker.OnOK(1, result);
  };
  m->OnImportOrder();
  EXPECT_EQ(m->bill.links.bill, first);
  EXPECT_NE(m->bill.links.bill, second);
  EXPECT_EQ(RowsShown(kContractChain, *m), (std::vector<std::string>{"螺丝 10.00", "垫片 4.00"}));
  theApp.EditState = 0;
}

// A save stores the bill together with what it takes of its contract: when the contract cannot
// be counted (another workstation holds it), nothing is stored and the window still holds a new
// bill, which the next save stores as one.
TEST_F(BillChainTest, ABillAndWhatItTakesOfItsSourceAreStoredTogether) {
  const int32_t contract = EnterSource(kContractChain);
  bool taken = false;
  auto m = Take(kContractChain, contract, &taken);
  ASSERT_TRUE(taken);
  const auto stored = [&] {
    return Count("SELECT count(*) FROM ta_21 WHERE l_DDbillid = $1", {contract});
  };
  {
    test::TableHold hold(client_.accountSet().name(), "ta_18",
                         "l_billid = " + std::to_string(contract));
    messages_.Clear();
    EXPECT_FALSE(m->OnSave());
    EXPECT_FALSE(Told("保存成功!")) << ::testing::PrintToString(Texts());
  }
  EXPECT_EQ(stored(), 0);
  EXPECT_EQ(States(client_, kContractChain, contract), "0 0 0");
  EXPECT_EQ(theApp.EditState, 1);
  EXPECT_EQ(m->bill.isNew, 1);

  messages_.Clear();
  ASSERT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
  EXPECT_FALSE(Told("此号单已存在真的覆盖吗?")) << ::testing::PrintToString(Texts());
  EXPECT_EQ(stored(), 2);
  EXPECT_EQ(States(client_, kContractChain, contract), "2 2 2");
  theApp.EditState = 0;
}

// Two workstations take the last of a contract at once: both see it open, the first to save
// takes it, and the other's save is refused with the order check's message and stores nothing.
TEST_F(BillChainTest, OfTwoBillsTakingTheLastOfASourceTheLaterIsRefused) {
  const int32_t contract = EnterSource(kContractChain);
  bool taken = false;
  auto first = Take(kContractChain, contract, &taken);
  ASSERT_TRUE(taken);
  theApp.EditState = 0;  // each workstation begins its own bill
  auto second = Take(kContractChain, contract, &taken);
  ASSERT_TRUE(taken);
  EXPECT_EQ(RowsShown(kContractChain, *second),
            (std::vector<std::string>{"螺丝 10.00", "垫片 4.00"}));
  ChooseWarehouses(*first);
  ASSERT_TRUE(Save(*first)) << ::testing::PrintToString(Texts());

  theApp.EditState = 1;  // the second workstation's window is still adding its bill
  messages_.Clear();
  EXPECT_FALSE(second->OnSave());
  EXPECT_TRUE(Told("单据的第1行超过了订单数,不能保存!")) << ::testing::PrintToString(Texts());
  EXPECT_FALSE(Told("保存成功!"));
  EXPECT_EQ(theApp.EditState, 1);
  EXPECT_EQ(second->bill.isNew, 1);
  EXPECT_EQ(Count("SELECT count(*) FROM ta_20"), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM ta_21 WHERE l_DDbillid = $1", {contract}), 2);
  EXPECT_EQ(Counted(kContractChain, contract),
            (std::vector<std::string>{"9001 0.000000", "9003 0.000000"}));
  EXPECT_EQ(States(client_, kContractChain, contract), "2 2 2");
  theApp.EditState = 0;
}

// The chains in the main window, as an operator takes a source into a bill.
class BillChainViewTest : public BillViewTest {
 protected:
  BillChainViewTest() { LogIn(client_.AddOperator("孙七", "", ChainRights(client_))); }

  // The source as an operator enters it in its own window, the same lines as EnterSource: each
  // product chosen in its cell's list, quantity and price typed, the contract's or order's
  // number typed into its head field, then 保存. Its number.
  int32_t TypeSource(const QString& window, const char* numberField, const char* number,
                     const Chain& chain) {
    if (!OpenWindow(window)) return 0;
    const int product = ColumnOfField(dlg_->Model(), chain.sourceProduct);
    const int quantity = ColumnOfField(dlg_->Model(), chain.sourceQuantity);
    const int price = ColumnOfField(dlg_->Model(), chain.sourcePrice);
    Tool("新建");
    const std::vector<std::vector<const char*>> lines = {{"螺丝", "10", "2.5"}, {"垫片", "4", "1"}};
    for (size_t i = 0; i < lines.size(); ++i) {
      const int row = 1 + static_cast<int>(i);
      if (i > 0) Tool("增加记录");
      // A new row's product cell is open for entry already.
      if (!dlg_->m_cellCombo->isVisible() ||
          test::CellUnder(*dlg_->m_Grid, *dlg_->m_cellCombo) != std::pair(row, product))
        ClickCell(row, product);
      test::ChooseInCombo(*dlg_->m_cellCombo, QString::fromUtf8(lines[i][0]));
      ClickCell(row, quantity);
      test::Type(QString::fromUtf8(lines[i][1]));
      ClickCell(row, price);
      test::Type(QString::fromUtf8(lines[i][2]));
    }
    test::Click(&Head(numberField));
    test::Type(QString::fromUtf8(number));
    boxes_->Clear();
    boxes_->Answer(QMessageBox::Yes);
    Tool("保存");
    EXPECT_EQ(boxes_->Texts(), (std::vector<std::string>{"真的保存这张单据吗?", "保存成功!"}));
    boxes_->Clear();
    return text::LeadingInt(dlg_->m_editNumber->text().toStdString());
  }
};

// The picker as the operator meets it: the rows it lists ("number state"), grabbed; the bill
// numbered `source` clicked (when listed) and taken, or the picker left by 退出.
void PickInDialog(int32_t source, std::vector<std::string>* listed, const std::string& screen) {
  test::WhenModal<CSelectDingDanDlg>([=](CSelectDingDanDlg& picker) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    int row = -1;
    for (int r = 0; r < picker.m_grid->rowCount(); ++r) {
      const QString number = picker.m_grid->item(r, 1)->text();
      const QColor state = picker.m_grid->item(r, 0)->background().color();
      listed->push_back(number.toStdString() +
                        (state == QColor(100, 230, 255) ? " partly taken" : ""));
      if (number.toInt() == source) row = r;
    }
    test::GrabFitting(picker, screen);
    if (row < 0) {
      test::Click(picker.m_btnExit);
      return;
    }
    test::ClickItem(*picker.m_grid, picker.m_grid->model()->index(row, 1));
    test::Click(picker.m_btnOK);
  });
}

// 采购到货单 in the main window: 引入订单 on its context menu lists the open contract, takes its
// rows, and the contract's check refuses a quantity typed above what it has open; the note opens
// the contract; 删除整张 gives back what the arrival took.
TEST_F(BillChainViewTest, AnArrivalTakesItsContractByItsMenuAndTheContractChecksWhatIsTyped) {
  const int32_t contract =
      TypeSource(QStringLiteral("采购合同"), "合同号:", "HT-01", kContractChain);
  ASSERT_GT(contract, 0);
  ASSERT_TRUE(OpenAnother(QStringLiteral("采购到货单")));
  const int product = ColumnOfField(dlg_->Model(), kContractChain.billProduct);
  const int quantity = ColumnOfField(dlg_->Model(), kContractChain.billQuantity);
  Tool("新建");
  std::vector<std::string> listed;
  PickInDialog(contract, &listed, "bill20_contract_picker");
  Command("引入订单");
  EXPECT_EQ(listed, std::vector<std::string>{std::to_string(contract)});
  ASSERT_EQ(dlg_->Model().DataRowCount(), 2) << ::testing::PrintToString(boxes_->Texts());
  EXPECT_EQ(Shown(1, product), "螺丝");
  EXPECT_EQ(Shown(1, quantity), "10.00");
  EXPECT_EQ(Shown(2, product), "垫片");
  EXPECT_EQ(Shown(2, quantity), "4.00");
  EXPECT_EQ(dlg_->m_staticSource->text().toStdString(),
            "注：本张单据由 " + BillNumberText(contract) + " 号采购合同单转入");
  test::ChooseInCombo(Head("仓库:"), QStringLiteral("一号库"));

  // More screws than the contract has open: refused, nothing stored.
  ClickCell(1, quantity);
  test::Type("11");
  boxes_->Clear();
  boxes_->Answer(QMessageBox::Yes);
  Tool("保存");
  EXPECT_EQ(boxes_->Texts(), std::vector<std::string>{"单据的第1行超过了订单数,不能保存!"});
  EXPECT_EQ(Count("SELECT count(*) FROM ta_20"), 0);

  ClickCell(1, quantity);
  test::Type("6");
  boxes_->Clear();
  Tool("保存");
  ASSERT_EQ(boxes_->Texts().back(), "保存成功!") << ::testing::PrintToString(boxes_->Texts());
  const int32_t arrival = text::LeadingInt(dlg_->m_editNumber->text().toStdString());
  EXPECT_EQ(Counted(kContractChain, contract),
            (std::vector<std::string>{"9001 4.000000", "9003 0.000000"}));
  EXPECT_EQ(States(client_, kContractChain, contract), "1 1 1");
  EXPECT_EQ(Count("SELECT count(*) FROM ta_21 WHERE l_billid = $1 AND l_DDbillid = $2",
                  {arrival, contract}),
            2);
  test::GrabScreen(*dlg_, "bill20_from_contract");
  // The note of the source stands clear of the head's fields.
  EXPECT_EQ(test::UnseenOnSmallScreen(desk_->Frame()), std::vector<std::string>{});

  const std::string carded = SourceCardTitle();
  EXPECT_EQ(carded.rfind("采购合同", 0), 0u) << carded;

  boxes_->Answer(QMessageBox::Ok);  // "您真的要删除此单据吗?"
  Command("删除整张");
  EXPECT_EQ(Count("SELECT count(*) FROM ta_20"), 0);
  EXPECT_EQ(Counted(kContractChain, contract),
            (std::vector<std::string>{"9001 10.000000", "9003 4.000000"}));
  EXPECT_EQ(States(client_, kContractChain, contract), "0 0 0");
}

// 销售出库单 in the main window: 更多 → 引入来源单据 takes the open order; a second issue is
// offered the order as partly taken and takes only the screws still open, not the washers of
// which nothing is left; then the order is offered no more.
TEST_F(BillChainViewTest, AnIssueTakesItsOrderByTheSourceImportAndOnlyWhatIsOpen) {
  const int32_t order = TypeSource(QStringLiteral("订货单"), "订单编号:", "DD-01", kOrderChain);
  ASSERT_GT(order, 0);
  ASSERT_TRUE(OpenAnother(QStringLiteral("销售出库单")));
  const int product = ColumnOfField(dlg_->Model(), kOrderChain.billProduct);
  const int quantity = ColumnOfField(dlg_->Model(), kOrderChain.billQuantity);
  struct Step {
    std::vector<std::string> listed;  // what the picker offers
    std::vector<std::string> shown;   // the rows taken, "product quantity"
    const char* typed;                // typed over the first row's quantity
    const char* counted;              // what the order has open after the save
    const char* states;
  };
  const std::string listedOrder = std::to_string(order), number = BillNumberText(order);
  const Step steps[] = {
      {{listedOrder}, {"螺丝 10.00", "垫片 4.00"}, "6", "9001 4.000000,9003 0.000000", "1 1 1"},
      {{listedOrder + " partly taken"}, {"螺丝 4.00"}, "", "9001 0.000000,9003 0.000000", "2 2 2"},
  };
  for (size_t k = 0; k < std::size(steps); ++k) {
    const Step& step = steps[k];
    SCOPED_TRACE(k);
    Tool("新建");
    std::vector<std::string> listed;
    PickInDialog(order, &listed, "bill26_order_picker_" + std::to_string(k + 1));
    Command("引入来源单据");
    EXPECT_EQ(listed, step.listed);
    std::vector<std::string> shown;
    for (int r = 1; r <= dlg_->Model().DataRowCount(); ++r)
      shown.push_back(Shown(r, product) + " " + Shown(r, quantity));
    EXPECT_EQ(shown, step.shown) << ::testing::PrintToString(boxes_->Texts());
    EXPECT_EQ(dlg_->m_staticSource->text().toStdString(),
              "注：本张单据由 " + number + " 号订单转入");
    test::ChooseInCombo(Head("仓库:"), QStringLiteral("一号库"));
    if (*step.typed) {
      ClickCell(1, quantity);
      test::Type(QString::fromUtf8(step.typed));
    }
    boxes_->Clear();
    boxes_->Answer(QMessageBox::Yes);
    Tool("保存");
    ASSERT_EQ(boxes_->Texts().back(), "保存成功!") << ::testing::PrintToString(boxes_->Texts());
    std::string counted;
    for (const std::string& line : Counted(kOrderChain, order))
      counted += (counted.empty() ? "" : ",") + line;
    EXPECT_EQ(counted, step.counted);
    EXPECT_EQ(States(client_, kOrderChain, order), step.states);
    test::GrabScreen(*dlg_, "bill26_from_order_" + std::to_string(k + 1));
  }
  EXPECT_EQ(Count("SELECT count(*) FROM ta_27 WHERE coalesce(l_174, 0) = 0"), 0);

  // Taken in full: the picker lists nothing, and 退出 leaves the new issue as it was.
  Tool("新建");
  std::vector<std::string> listed;
  PickInDialog(order, &listed, "bill26_order_picker_empty");
  Command("引入来源单据");
  EXPECT_EQ(listed, std::vector<std::string>{});
  EXPECT_EQ(dlg_->Model().bill.links.bill, 0);
}

// The item columns of the chains' bills offer products, never the categories they lie under.
TEST_F(BillChainTest, ItemColumnsOfferProductsNotCategories) {
  const std::pair<int32_t, int32_t> columns[] = {{18, 103}, {20, 118}, {22, 132},
                                                 {26, 163}, {52, 230}, {54, 230}};
  for (const auto& [table, field] : columns) {
    SCOPED_TRACE(table);
    theApp.CurrentModuleKind = table == 52 ? 11 : 4;
    auto m = Open(table);
    m->OnNew();
    m->SetGridCell(1, ColumnOfField(*m, field));
    ASSERT_EQ(m->CellEntry().editor.kind, CellEditor::Kind::Combo);
    std::vector<std::string> offered;
    for (const auto& item : m->CellEntry().editor.items) offered.push_back(item.text);
    EXPECT_EQ(offered, (std::vector<std::string>{"螺丝", "螺母", "垫片", "称重商品"}));
    theApp.EditState = 0;
  }
  theApp.CurrentModuleKind = 4;
}

}  // namespace
}  // namespace koval::client
