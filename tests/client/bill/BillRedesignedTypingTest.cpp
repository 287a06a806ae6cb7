// A bill type whose columns a designer renames and reorders in Formsmith takes the same typing to
// the same stored figures: what a typed figure does is read from the fields' definitions (their
// formulas), not from their captions or their places.
#include <map>

#include "tests/client/bill/BillModelFixture.h"
#include "tests/support/Catalogue.h"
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
  Lines Stored(int32_t bill, const std::vector<int32_t>& fields) const {
    std::string columns;
    for (int32_t field : fields)
      columns += (columns.empty() ? "" : ", ") +
                 ("coalesce(l_" + std::to_string(field) + "::text, '')");
    db::Connection c;
    client_.accountSet().Open(c);
    return test::Rows(
        c, "SELECT concat_ws('|', " + columns + ") FROM ta_15 WHERE l_billid = $1 ORDER BY l_id",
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
TEST_F(BillRedesignedTypingTest, ATypedRateIsTheRowsRateWhateverTheColumnsFlagsAndAnEmptyOneIsNought) {
  struct Case {
    std::string thousands;  // the rate column's amount flag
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

}  // namespace
}  // namespace koval::client
