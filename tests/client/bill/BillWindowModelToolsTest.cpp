// Unifying prices and units, pasting copied rows, the export and the column widths on delivered
// bill types.
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/text/Gbk.h"
#include "tests/client/bill/BillModelFixture.h"
#include "tests/support/Catalogue.h"
#include "tests/support/TempFolder.h"

namespace koval::client {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Three rows typed on a bill type: the first two of one item, the third of another; each cell
// the operator can type or choose a unit in holds a row's own text or figure, and the current
// row is the first.
class BillUnifyTest : public BillModelTest {
 protected:
  BillUnifyTest() { AddUnitsAndItems(); }

  // A window of the type, for an operator holding its module's rights.
  std::unique_ptr<BillWindowModel> OpenType(int32_t type) {
    sessions_.push_back(std::make_unique<LocalBillSession>(LocalBillSession::FromApp()));
    LocalBillSession& session = *sessions_.back();
    db::Recordset rights = client_.QueryAccountSet(
        "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = $1", {type});
    for (; !rights.IsEOF(); rights.MoveNext()) session.rightIds.push_back(rights.Fields(0).AsInt());
    return Open(session, type);
  }

  // The grid column holding the field; 0 when none does.
  static int ColumnOfField(const BillWindowModel& m, int32_t field) {
    for (int c = 2; c < m.Sheet().Cols(); ++c)
      if (const BillColumn* column = m.ColumnOf(c); column && column->fieldId == field) return c;
    return 0;
  }

  // A new bill of three rows. Row i (0 on) chooses the item `items[i]` of the list of the
  // product's column (where a field has that role), the unit `units[i]` of a column of units, and
  // types `figures[i]` into every figure and `texts[i]` into every text it may type into.
  static void Fill(BillWindowModel& m) {
    const int items[] = {0, 0, 1};
    const char* units[] = {"箱", "个", "个"};
    const char* figures[] = {"7.5", "1", "1"};
    const char* texts[] = {"甲", "乙", "丙"};
    m.OnNew();
    const int product = ColumnWithRole(m.bill.Columns(), fieldrole::kProduct);
    for (int i = 0; i < 3; ++i) {
      const int row = m.FirstDataRow() + i;
      if (i > 0) m.OnAdd();
      for (int c = 2; c < m.Sheet().Cols(); ++c) {
        const BillColumn* column = m.ColumnOf(c);
        if (!column) continue;
        const bool unit = column->sourceTable == 1;
        if (column->IsLookup() && c != product && !unit) continue;
        m.SetGridCell(row, c);
        CellEditor& editor = m.CellEntry().editor;
        if (editor.kind == CellEditor::Kind::Combo) {
          if (unit) {
            Choose(m, row, c, units[i]);
          } else {
            ASSERT_GT(editor.items.size(), 1u) << c;
            Choose(m, row, c, editor.items[items[i]].text);
          }
        } else if (editor.kind == CellEditor::Kind::Edit) {
          editor.text = column->typeCode == 1 ? texts[i] : figures[i];
          m.OnCellEditKillFocus();
        }
      }
    }
    m.SetGridCell(m.FirstDataRow(), 1);
  }

  // The data rows' cells, trimmed.
  static Rows DataRows(const BillWindowModel& m) {
    Rows rows;
    for (int r = m.FirstDataRow(); r <= m.Sheet().Rows() - 2; ++r) {
      rows.emplace_back();
      for (int c = 0; c < m.Sheet().Cols(); ++c) rows.back().push_back(Cell(m, r, c));
    }
    return rows;
  }

  // A window of the type filled (Fill) and the command run at its first row: the rows before
  // and after.
  struct Run {
    std::unique_ptr<BillWindowModel> m;
    Rows before, after;
  };
  Run FillAndRun(int32_t type, void (BillWindowModel::*command)()) {
    Run run{OpenType(type), {}, {}};
    Fill(*run.m);
    run.before = DataRows(*run.m);
    messages_.Clear();
    ((*run.m).*command)();
    run.after = DataRows(*run.m);
    return run;
  }

  // The delivered bill types.
  std::vector<int32_t> BillTypes() const {
    std::vector<int32_t> types;
    db::Recordset rows =
        client_.QueryAccountSet("SELECT l_id FROM ta_tablename WHERE l_type = 4 ORDER BY l_id");
    for (; !rows.IsEOF(); rows.MoveNext()) types.push_back(rows.Fields(0).AsInt());
    return types;
  }

  std::vector<std::unique_ptr<LocalBillSession>> sessions_;
};

// The price of a stock bill's rows is the field its costing reads as the price, wherever the
// type shows it: the current row's price goes to the other rows of its item and nowhere else. A
// type without a price says so and changes nothing.
TEST_F(BillUnifyTest, UnifyPriceWorksOnThePriceOfEveryDeliveredBillType) {
  const std::vector<int32_t> types = BillTypes();
  ASSERT_GT(types.size(), 30u);
  int priced = 0;
  for (int32_t type : types) {
    SCOPED_TRACE(type);
    auto [m, before, after] = FillAndRun(type, &BillWindowModel::OnUnifyPrice);
    ASSERT_EQ(m->DataRowCount(), 3);
    const auto* stock = billset::billstorage::StockBillOf(type);
    if (!stock) {
      EXPECT_EQ(Texts(), std::vector<std::string>{"此单据没有单价列!"});
      EXPECT_EQ(after, before);
      continue;
    }
    ++priced;
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    const int price = ColumnOfField(*m, stock->price);
    ASSERT_NE(price, 0);
    ASSERT_NE(before[1][price], before[0][price]);
    Rows expected = before;
    expected[1][price] = before[0][price];
    // What the row computes from its price follows it.
    for (int c = 2; c < m->Sheet().Cols(); ++c)
      if (!m->ColumnOf(c)->formula.empty()) expected[1][c] = after[1][c];
    EXPECT_EQ(after, expected);
  }
  EXPECT_EQ(priced, static_cast<int>(std::size(billset::billstorage::kStockBills)));
}

// The unit is the column that looks up the units of measure, wherever the type shows it: the
// current row's unit, its text and its id, goes to every row. A type without one says so and
// changes nothing.
TEST_F(BillUnifyTest, UnifyUnitWorksOnTheUnitColumnOfEveryDeliveredBillType) {
  // The types whose rows show a unit, and its field.
  const std::map<int32_t, int32_t> unitFields{{36, 3049}, {40, 3058}, {46, 3067}};
  for (int32_t type : BillTypes()) {
    SCOPED_TRACE(type);
    auto [m, before, after] = FillAndRun(type, &BillWindowModel::OnUnifyUnit);
    ASSERT_EQ(m->DataRowCount(), 3);
    const auto unit = unitFields.find(type);
    if (unit == unitFields.end()) {
      EXPECT_EQ(Texts(), std::vector<std::string>{"此单据没有单位列!"});
      EXPECT_EQ(after, before);
      continue;
    }
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    const int col = ColumnOfField(*m, unit->second);
    ASSERT_NE(col, 0);
    ASSERT_EQ(before[1][col], "个");
    Rows expected = before;
    for (std::vector<std::string>& row : expected) row[col] = "箱";
    EXPECT_EQ(after, expected);
    for (int r = m->FirstDataRow(); r <= m->Sheet().Rows() - 2; ++r)
      EXPECT_EQ(m->bill.lookupIds.IdAt(col, r), 11) << r;
  }
}

// The receipt redesigned in Formsmith: every caption changed, the price moved before the
// quantity and a column of units added before the product. Both commands find their columns by
// what the fields are, and the saved bill keeps what they wrote.
TEST_F(BillUnifyTest, TheCommandsFollowTheirColumnsWhereADesignerMovedAndRenamedThem) {
  std::vector<test::Field> body = ReceiptBody();
  ASSERT_EQ(body.size(), 5u);
  // 产品 数量 辅数量 单价 金额 → 计量 品名 进价 件数 副数 货款
  std::vector<test::Field> moved{body[0], body[3], body[1], body[2], body[4]};
  const char* names[] = {"品名", "进价", "件数", "副数", "货款"};
  for (size_t i = 0; i < moved.size(); ++i) moved[i].name = names[i];
  moved.insert(moved.begin(),
               test::Field{.name = "计量", .type = "整数型", .tid = "1", .lid = "1"});
  moved[5].formula = "[6]=[4]*[3]";
  SendReceiptBody(moved);
  const std::vector<test::Field> designed = ReceiptBody();
  ASSERT_EQ(designed.size(), 6u);
  ASSERT_EQ(designed[2].id, body[3].id);
  const int32_t unitField = designed[0].id;

  auto m = Open();
  Fill(*m);
  ASSERT_EQ(m->DataRowCount(), 3);
  const int unit = ColumnOfField(*m, unitField), price = ColumnOfField(*m, body[3].id),
            quantity = ColumnOfField(*m, body[1].id), amount = ColumnOfField(*m, body[4].id);
  ASSERT_EQ(std::vector<int>({unit, price, quantity, amount}), std::vector<int>({2, 4, 5, 7}));
  const Rows before = DataRows(*m);
  ASSERT_EQ(before[1][amount], "1.00");
  messages_.Clear();
  m->OnUnifyPrice();
  m->OnUnifyUnit();
  EXPECT_EQ(Texts(), std::vector<std::string>{});
  Rows expected = before;
  expected[1][price] = "7.50";
  expected[1][amount] = "7.50";
  for (std::vector<std::string>& row : expected) row[unit] = "箱";
  EXPECT_EQ(DataRows(*m), expected);

  m->EnableEditing();
  ChooseWarehouses(*m);
  ASSERT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
  db::Connection c;
  client_.accountSet().Open(c);
  const auto stored = [&](int32_t field) {
    return "coalesce(l_" + std::to_string(field) + "::text, '')";
  };
  EXPECT_EQ(test::Rows(c, "SELECT concat_ws('|', " + stored(unitField) + ", " + stored(body[3].id) +
                              ", " + stored(body[4].id) + ") FROM ta_15 ORDER BY l_id"),
            (std::vector<std::string>{"11|7.5|56.25", "11|7.5|7.5", "11|1|1"}));
}

TEST_F(BillModelTest, PastedRowsAllStayRowsAndTheTotalsGetARowOfTheirOwn) {
  constexpr int32_t kStocktaking = 32;
  LocalBillSession session = LocalBillSession::FromApp();
  db::Recordset rights = client_.QueryAccountSet(
      "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = $1", {kStocktaking});
  for (; !rights.IsEOF(); rights.MoveNext()) session.rightIds.push_back(rights.Fields(0).AsInt());
  session.copiedRows =
      " \t1\t螺丝\t\t\t\t\t4.00\t\t\t\t\t\t甲;"
      " \t2\t螺母\t\t\t\t\t6.00\t\t\t\t\t\t乙;";
  session.copiedRowIds = {"9001;9002;", "0;0;", "0;0;", "0;0;", "0;0;", "721;722;"};
  auto m = Open(session, kStocktaking);
  m->OnPasteData();
  EXPECT_EQ(Texts().back(), "请新建单据!");
  m->OnNew();
  m->OnPasteData();
  ASSERT_EQ(m->Sheet().Rows(), 4);
  EXPECT_EQ(Cell(*m, 2, 2), "螺母");
  EXPECT_EQ(Cell(*m, 2, 13), "乙");
  EXPECT_EQ(m->bill.lookupIds.IdAt(2, 2), 9002);
  // The sixth id list goes to the seventh lookup column, the sixth gets none.
  EXPECT_EQ(m->bill.lookupIds.IdAt(12, 2), 722);
  EXPECT_EQ(m->bill.lookupIds.IdAt(8, 2), 0);
  EXPECT_EQ(Cell(*m, 3, 2), "合    计");
  EXPECT_EQ(m->DataRowCount(), 2);
  ASSERT_TRUE(m->OnSave());
  EXPECT_EQ(Count("SELECT count(*) FROM ta_33"), 2);
}

TEST_F(BillModelTest, TheExportWritesTheBillAndReportsAFileItCannotWrite) {
  auto m = Open();
  Enter(*m, {{"螺丝", "3", "2"}});
  m->EnableEditing();
  Pick(*m, 1, "二号库");
  test::TempFolder folder;
  const std::string path = (folder.path() / "bill.xls").string();
  messages_.Clear();
  EXPECT_TRUE(m->ExportTo(path));
  EXPECT_EQ(Read(), (std::vector<std::string>{"信息: 导出成功!"}));
  std::ifstream in(path, std::ios::binary);
  const std::string text = text::GbkToUtf8(std::string((std::istreambuf_iterator<char>(in)), {}));
  const std::string date = m->bill.date.toString("yyyy-MM-dd").toStdString();
  EXPECT_EQ(text, "采购入库单\r\n日期:" + date +
                      "      单号:0001      供应商:      仓库:二号库\r\n\r\n\r\n"
                      "序号\t产品\t数量\t辅数量\t单价\t金额\r\n"
                      // The first row was padded when its product was chosen (odd rows are),
                      // on the side its name stands.
                      " 1 \t螺丝 \t3.00\t \t2.00\t6.00\r\n"
                      "\t合    计\t3.00\t\t\t6.00\r\n"
                      "      项目: 审核人: 录入人:王五\r\n");
  EXPECT_EQ(LogLines("执行导出 0001 号采购入库单操作"), 1);
  messages_.Clear();
  EXPECT_FALSE(m->ExportTo((folder.path() / "no/such/bill.xls").string()));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"创建文件失败或文件正被使用!"}));
}

TEST_F(BillModelTest, ColumnWidthsAreKeptPerAccountSetAndBillType) {
  {
    auto m = Open();
    std::vector<int> widths = m->Sheet().widths;
    widths[kQuantity] = 1845;
    m->SaveColumnWidths(widths);
  }
  const int32_t zt = theApp.SessionHostInfo->ztId;
  const std::filesystem::path file = client_.folder() / "Pelmarix" / "SysParameter" /
                                     std::to_string(zt) /
                                     (std::to_string(zt) + "_" + std::to_string(kReceipt) + ".z");
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  auto reopened = Open();
  EXPECT_EQ(reopened->Sheet().widths[kQuantity], 1845);
  EXPECT_EQ(reopened->Sheet().widths[0], 300);
}

}  // namespace
}  // namespace koval::client
