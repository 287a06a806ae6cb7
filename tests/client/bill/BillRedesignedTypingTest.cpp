// A bill type whose columns a designer renames and reorders in Formsmith takes the same typing to
// the same stored figures: what a typed figure does is read from the fields' definitions (their
// formulas), not from their captions or their places.
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/text/Gbk.h"
#include "tests/client/bill/BillModelFixture.h"
#include "tests/support/Catalogue.h"
#include "tests/support/DesignerChanges.h"
#include "tests/support/DesignerRows.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;

class BillRedesignedTypingTest : public BillModelTest {
 protected:
  // The grid column of the field, wherever the design puts it.
  static int ColumnOfField(const BillWindowModel& m, int32_t field) {
    for (int c = 2; c < m.Sheet().Cols(); ++c)
      if (const BillColumn* column = m.ColumnOf(c); column && column->fieldId == field) return c;
    ADD_FAILURE() << "no column holds field " << field;
    return 0;
  }
  // One line typed field by field, in this order: the product chosen, then each figure typed
  // into the column of its field; the bill saved. Its number.
  int32_t TypeAndSave(const std::vector<std::pair<int32_t, std::string>>& line) {
    auto m = Open();
    m->OnNew();
    const int row = m->FirstDataRow();
    Choose(*m, row, ColumnOfField(*m, line.front().first), line.front().second);
    for (size_t i = 1; i < line.size(); ++i)
      Type(*m, row, ColumnOfField(*m, line[i].first), line[i].second);
    ChooseWarehouses(*m);
    EXPECT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
    return text::LeadingInt(m->bill.controls.number);
  }
  // The stored figures of the bill's rows, read by field id.
  Lines Stored(int32_t bill, const std::vector<int32_t>& fields, int32_t table = kReceipt) const {
    std::string columns;
    for (int32_t field : fields)
      columns +=
          (columns.empty() ? "" : ", ") + ("coalesce(l_" + std::to_string(field) + "::text, '')");
    db::Connection c;
    client_.accountSet().Open(c);
    return test::Rows(c,
                      "SELECT concat_ws('|', " + columns + ") FROM ta_" +
                          std::to_string(table + 1) + " WHERE l_billid = $1 ORDER BY l_id",
                      {bill});
  }
};

TEST_F(BillRedesignedTypingTest, RenamedAndReorderedColumnsStoreTheSameFigures) {
  // An alterable rate after the amount, set from a constant and shown with its two decimals as
  // the constant is written, and the amount taking it.
  std::vector<test::Field> body = ReceiptBody();
  ASSERT_EQ(body.size(), 5u);
  ASSERT_EQ(body[4].name, "金额");
  body[4].formula = "[5]=[2]*[4]*[6]";
  body.push_back({.name = "折扣率",
                  .type = "浮点型",
                  .width = "60",
                  .thousands = "1",
                  .formula = "[6]=[0.90]",
                  .alter = "允许"});
  SendReceiptBody(body);
  body = ReceiptBody();
  ASSERT_EQ(body.size(), 6u);
  std::map<std::string, int32_t> id;
  for (const test::Field& f : body) id[f.name] = f.id;
  const int32_t product = id["产品"], quantity = id["数量"], second = id["辅数量"],
                price = id["单价"], amount = id["金额"], rate = id["折扣率"];
  ASSERT_EQ(body[5].alter, "允许");
  const std::vector<int32_t> fields{product, quantity, second, price, amount, rate};
  // The rate is typed after the row first computed it, and a figure after the rate computes the
  // row again.
  const std::vector<std::pair<int32_t, std::string>> line{
      {product, "螺丝"}, {quantity, "3"}, {rate, "0.8"}, {price, "2.5"}};

  const int32_t before = TypeAndSave(line);
  ASSERT_EQ(Stored(before, fields), Lines{"9001|3|0|2.5|6|0.8"});

  // Every column renamed, none keeping a word of its caption, and the figures put in another
  // order (the rate now before the amount), the formulas following their fields' new places.
  std::vector<test::Field> redesigned{body[0], body[3], body[2], body[1], body[5], body[4]};
  const char* names[] = {"品名", "进价", "副数", "件数", "让利", "货款"};
  for (size_t i = 0; i < redesigned.size(); ++i) redesigned[i].name = names[i];
  redesigned[4].formula = "[5]=[0.90]";
  redesigned[5].formula = "[6]=[4]*[2]*[5]";
  SendReceiptBody(redesigned);
  ASSERT_EQ(ReceiptBody()[4].id, rate);
  ASSERT_EQ(ReceiptBody()[4].name, "让利");

  const int32_t after = TypeAndSave(line);
  ASSERT_NE(after, before);
  EXPECT_EQ(Stored(after, fields), Stored(before, fields));
}

// A figure typed into a rate column is the row's rate whatever the column's flags say and
// whatever the cell showed before: a rate typed before the row computed anything is kept, one
// typed into a column without the amount flag is kept, and an emptied rate is nought, as an
// empty figure reads everywhere in the bill, and stays nought when the row is computed again.
TEST_F(BillRedesignedTypingTest,
       ATypedRateIsTheRowsRateWhateverTheColumnsFlagsAndAnEmptyOneIsNought) {
  struct Case {
    std::string thousands;            // the rate column's amount flag
    std::string first, rate, second;  // the figures typed: before the rate, the rate, after it
    std::string stored;               // quantity|amount|rate
  };
  const Case cases[] = {
      {"1", "", "0.8", "2.5", "3|6|0.8"},   // typed while the row had computed nothing
      {"0", "", "0.8", "2.5", "3|6|0.8"},   // the same without the amount flag
      {"0", "3", "0.8", "2.5", "3|6|0.8"},  // typed over a computed rate, without the flag
      {"1", "3", "", "2.5", "3|0|0"},       // emptied
      {"0", "3", "", "2.5", "3|0|0"},       // emptied, without the flag
  };
  std::vector<test::Field> delivered = ReceiptBody();
  ASSERT_EQ(delivered.size(), 5u);
  ASSERT_EQ(delivered[4].name, "金额");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thousands + " " + c.first + "|" + c.rate + "|" + c.second);
    std::vector<test::Field> body = delivered;
    body[4].formula = "[5]=[2]*[4]*[6]";
    body.push_back({.name = "折扣率",
                    .type = "浮点型",
                    .width = "60",
                    .thousands = c.thousands,
                    .formula = "[6]=[0.90]",
                    .alter = "允许"});
    if (!body.back().id) {
      const std::vector<test::Field> now = ReceiptBody();
      if (now.size() == 6) body.back().id = now[5].id;
    }
    SendReceiptBody(body);
    body = ReceiptBody();
    ASSERT_EQ(body.size(), 6u);
    const int32_t product = body[0].id, quantity = body[1].id, price = body[3].id,
                  amount = body[4].id, rate = body[5].id;
    std::vector<std::pair<int32_t, std::string>> line{{product, "螺丝"}};
    if (!c.first.empty()) line.push_back({quantity, c.first});
    line.push_back({rate, c.rate});
    line.push_back({price, c.second});
    if (c.first.empty()) line.push_back({quantity, "3"});
    EXPECT_EQ(Stored(TypeAndSave(line), {quantity, amount, rate}), Lines{c.stored});
  }
}

// The transfer (48) redesigned with a warehouse of the row before its product, whose choice fills
// 规格 and 型号: a product chosen is the row's product whatever id the warehouse before it holds,
// its own id among them.
TEST_F(BillRedesignedTypingTest, AProductChosenAfterALookupBeforeItIsTakenWhateverThatLookupHolds) {
  static constexpr int32_t kTransfer = 48, kProductField = 202, kStore = 721;
  client_.QueryAccountSet(
      "INSERT INTO ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20, l_21) "
      "VALUES ($1, 10000, 8, $1, '扳手', 'M8')",
      {kStore});
  db::Connection c;
  client_.accountSet().Open(c);
  const auto told = test::RedesignBill(
      c, kTransfer, [](std::vector<test::HeadField>&, std::vector<test::Field>& body) {
        ASSERT_EQ(body[0].id, kProductField);
        body.insert(body.begin(),
                    test::Field{.name = "库位", .type = "整数型", .tid = "72", .lid = "3013"});
      });
  ASSERT_TRUE(told);
  ASSERT_EQ(*told, std::vector<std::string>{});

  LocalBillSession session = LocalBillSession::FromApp();
  db::Recordset rights = client_.QueryAccountSet(
      "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = $1", {kTransfer});
  for (; !rights.IsEOF(); rights.MoveNext()) session.rightIds.push_back(rights.Fields(0).AsInt());
  auto m = Open(session, kTransfer);
  m->OnNew();
  const int row = m->FirstDataRow();
  const int store = 2, product = ColumnOfField(*m, kProductField);
  ASSERT_EQ(product, 3);
  Choose(*m, row, store, "一号库");
  ASSERT_EQ(m->bill.lookupIds.IdAt(store, row), kStore);
  Choose(*m, row, product, "扳手");
  EXPECT_EQ(Cell(*m, row, product), "扳手");
  EXPECT_EQ(m->bill.lookupIds.IdAt(product, row), kStore);
  EXPECT_EQ(Cell(*m, row, product + 1), "M8");
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

// The loss-and-return bill (148), a scale bill: an imported scale line, a product chosen and a
// scale label's barcode typed into the product cell, each in a row of its own.
class RedesignedScaleBillTest : public BillRedesignedTypingTest {
 protected:
  static constexpr int32_t kLosses = 148;
  // Its body as delivered: 产品 规格 单位 单价 数量 金额 备注 重量.
  static constexpr int32_t kItem = 3124, kPriceField = 3127, kQuantityField = 3128,
                           kAmountField = 3129, kNote = 3130, kWeight = 3131;

  RedesignedScaleBillTest() {
    session_ = LocalBillSession::FromApp();
    db::Recordset rights = client_.QueryAccountSet(
        "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = $1", {kLosses});
    for (; !rights.IsEOF(); rights.MoveNext())
      session_.rightIds.push_back(rights.Fields(0).AsInt());
  }

  // The three rows entered and the bill saved; its number.
  int32_t EnterAndSave() {
    auto m = Open(session_, kLosses);
    m->OnNew();
    const std::filesystem::path folder = m->ScaleFolder("报损");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "scale1.PLU", std::ios::binary)
        << text::Utf8ToGbk("螺丝\t3\t0\t0\t-2\t9001\t0\t1\r\n");
    m->OnScaleImport();
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
    EXPECT_EQ(m->DataRowCount(), 1);

    const int product = ColumnOfField(*m, kItem);
    m->OnAdd();
    const int chosen = m->FirstDataRow() + 1;
    Choose(*m, chosen, product, "螺母");
    Type(*m, chosen, ColumnOfField(*m, kQuantityField), "4");
    Type(*m, chosen, ColumnOfField(*m, kPriceField), "2.5");
    Type(*m, chosen, ColumnOfField(*m, kNote), "手选");
    // 垫片's number (9003) in seven digits, the weight 123.4 in tenths, and a check digit.
    m->OnAdd();
    Choose(*m, chosen + 1, product, "000900312345");
    EXPECT_EQ(Cell(*m, chosen + 1, product), "垫片");

    ChooseWarehouses(*m);
    EXPECT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
    return text::LeadingInt(m->bill.controls.number);
  }

  LocalBillSession session_;
};

TEST_F(RedesignedScaleBillTest,
       ImportedChosenAndBarcodedRowsStoreTheSameFiguresWhereverTheirColumnsStand) {
  const std::vector<int32_t> fields{kItem,        kQuantityField, kPriceField,
                                    kAmountField, kNote,          kWeight};
  const int32_t before = EnterAndSave();
  const Lines delivered{"9001|2|3|6||", "9002|4|2.5|10|手选|", "9003|0|0|1||123.40"};
  ASSERT_EQ(Stored(before, fields, kLosses), delivered);

  // Every caption changed and the product, price and quantity moved (the product to the sixth
  // column), the amount's formula following its fields' places.
  db::Connection c;
  client_.accountSet().Open(c);
  const auto told = test::RedesignBill(
      c, kLosses, [](std::vector<test::HeadField>&, std::vector<test::Field>& body) {
        ASSERT_EQ(body.size(), 8u);
        ASSERT_EQ(body[0].id, kItem);
        // 单价 规格 数量 备注 产品 金额 单位 重量
        std::vector<test::Field> moved{body[3], body[1], body[4], body[6],
                                       body[0], body[5], body[2], body[7]};
        const char* names[] = {"售价", "款式", "件数", "说明", "品名", "货款", "计量", "毛重"};
        for (size_t i = 0; i < moved.size(); ++i) moved[i].name = names[i];
        moved[5].formula = "[6]=[3]*[1]";
        body = moved;
      });
  ASSERT_TRUE(told);
  ASSERT_EQ(*told, std::vector<std::string>{});
  ASSERT_EQ(test::DesignedFields(c, kLosses + 1)[4].id, kItem);

  messages_.Clear();
  const int32_t after = EnterAndSave();
  ASSERT_NE(after, before);
  EXPECT_EQ(Stored(after, fields, kLosses), delivered);
}

}  // namespace
}  // namespace koval::client
