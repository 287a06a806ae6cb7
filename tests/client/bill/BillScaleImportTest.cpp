// The day files of the electronic scales, read on their own and imported into the delivered
// loss-and-return bill (148) as an operator starts the import on a new bill.
#include <filesystem>
#include <fstream>

#include "common/ScaleFiles.h"
#include "platform/text/Gbk.h"
#include "tests/client/bill/BillModelFixture.h"

namespace koval::client {
namespace {

using scalefiles::DayLayout;

TEST(ScaleDayFileTest, LinesAreCutAsTheScalesWriteThemAndACorruptLineIsNamed) {
  static constexpr char kPaddedBytes[] = "a\t1\t\t\t-1\t9001\t0\t0\r\n\0\0\0";
  const std::string kPadded(kPaddedBytes, sizeof kPaddedBytes - 1);
  struct Case {
    const char* what;
    std::string bytes;
    DayLayout layout;
    int lines;    // lines read
    int badLine;  // the line refused, -1 for the file as a whole
  };
  const Case cases[] = {
      {"two lines, the last without CR LF",
       "a\t1.5\t\t\t-2\t9001\t0\t0\r\nb\t2\t\t\t-1\t9002\t0\t1", DayLayout::Plu, 2, 0},
      {"trailing CR LF and NUL padding", kPadded, DayLayout::Plu, 1, 0},
      {"a field missing", "a\t1\t\t\t-1\t9001\t0\t0\r\nb\t2\t\t\t-1\t9002\r\n", DayLayout::Plu, 0,
       2},
      {"a quantity that is no number", "a\t1\t\t\t-x1\t9001\t0\t0", DayLayout::Plu, 0, 1},
      {"a byte that is no GBK", "a\x81\t1\t\t\t-1\t9001\t0\t0", DayLayout::Plu, 0, 1},
      {"an empty file", "", DayLayout::Plu, 0, -1},
      {"a receipt file's header is not imported", "编号\t名称\r\n9001\t螺丝\t2\t5\t\t3",
       DayLayout::Receipt, 1, 0},
      {"a receipt line without its partner", "h\r\n9001\t螺丝\t2\t5\t", DayLayout::Receipt, 0, 2},
      // Every number of a line is read as every typed or sent figure is.
      {"thousands marks", "a\t1,234.5\t\t\t-1,000.25\t9001\t0\t0", DayLayout::Plu, 1, 0},
      {"a quantity that only begins with a number", "a\t1\t\t\t-12箱\t9001\t0\t0", DayLayout::Plu,
       0, 1},
      {"a price that only begins with a number", "a\t1.5元\t\t\t-1\t9001\t0\t0", DayLayout::Plu, 0,
       1},
      {"a price beyond the figures' bound", "a\t1000000000000\t\t\t-1\t9001\t0\t0", DayLayout::Plu,
       0, 1},
      {"an item with decimals", "a\t1\t\t\t-1\t9001.5\t0\t0", DayLayout::Plu, 0, 1},
      {"a receipt quantity that only begins with a number", "h\r\n9001\t螺丝\t2kg\t5\t\t3",
       DayLayout::Receipt, 0, 2},
  };
  for (const Case& c : cases) {
    // Texts are written in GBK; a byte GBK has no character for goes in as it is.
    const std::string bytes =
        c.bytes.find('\x81') == std::string::npos ? text::Utf8ToGbk(c.bytes) : c.bytes;
    const scalefiles::DayFile file = scalefiles::ReadDayFile(bytes, c.layout);
    EXPECT_EQ(static_cast<int>(file.lines.size()), c.lines) << c.what;
    EXPECT_EQ(file.ok(), c.badLine == 0) << c.what;
    if (c.badLine > 0) {
      EXPECT_EQ(file.badLine, c.badLine) << c.what;
    }
  }
  const scalefiles::DayFile one = scalefiles::ReadDayFile(
      text::Utf8ToGbk("螺丝\t1.5\tx\tx\t-2.25\t9001\t3\t 1 "), DayLayout::Plu);
  ASSERT_EQ(one.lines.size(), 1u);
  EXPECT_EQ(one.lines[0].name, "螺丝");
  EXPECT_EQ(one.lines[0].price, "1.5");
  EXPECT_DOUBLE_EQ(one.lines[0].quantity, 2.25);
  EXPECT_EQ(one.lines[0].item, 9001);
  EXPECT_EQ(one.lines[0].partner, 3);
  EXPECT_EQ(one.lines[0].flag, 1);

  const scalefiles::DayFile marked = scalefiles::ReadDayFile(
      text::Utf8ToGbk("螺丝\t1,234.5\t\t\t-3,000,000,000.25\t9001\t3\t1"), DayLayout::Plu);
  ASSERT_EQ(marked.lines.size(), 1u);
  EXPECT_EQ(marked.lines[0].price, "1234.5");
  EXPECT_DOUBLE_EQ(marked.lines[0].quantity, 3000000000.25);
  const scalefiles::DayFile beyond = scalefiles::ReadDayFile(
      text::Utf8ToGbk("螺丝\t1\t\t\t-1000000000000\t9001\t3\t1"), DayLayout::Plu);
  EXPECT_EQ(beyond.reason, "数量超出范围");
  const scalefiles::DayFile unit =
      scalefiles::ReadDayFile(text::Utf8ToGbk("螺丝\t1\t\t\t-12箱\t9001\t3\t1"), DayLayout::Plu);
  EXPECT_EQ(unit.reason, "数量不是数字");
}

TEST(ScaleDayFileTest, TheFirstFileKeepsItsLinesApartInPartnerModeAndReturnsAddThemUp) {
  const auto lines =
      scalefiles::ReadDayFile(
          text::Utf8ToGbk("a\t2\t\t\t-1\t9001\t3\t1\r\na\t2\t\t\t-2\t9001\t3\t1\r\n"
                          "b\t4\t\t\t-0.0005\t9002\t3\t1\r\nc\t1\t\t\t5\t9003\t3\t1\r\n"
                          "d\t1\t\t\t-1\t9004\t4\t1"),
          DayLayout::Plu)
          .lines;
  scalefiles::ScaleItemList partner;
  ASSERT_TRUE(scalefiles::CollectPlu(partner, lines, true,
                                     {.mode = scalefiles::CollectMode::Partner, .partner = 3}));
  ASSERT_TRUE(scalefiles::CollectPlu(partner, lines, false,
                                     {.mode = scalefiles::CollectMode::Partner, .partner = 3}));
  // Two entries from the first file; the second file's lines go to the first of them.
  EXPECT_EQ(partner.ids, (std::vector<int32_t>{9001, 9001}));
  EXPECT_EQ(partner.quantities, (std::vector<double>{4, 2}));
  EXPECT_EQ(partner.amounts, (std::vector<double>{8, 4}));

  scalefiles::ScaleItemList returns;
  ASSERT_TRUE(scalefiles::CollectPlu(returns, lines, true, {.partner = std::nullopt}));
  EXPECT_EQ(returns.ids, (std::vector<int32_t>{9001, 9004}));
  EXPECT_EQ(returns.quantities[0], 3);
}

class ScaleImportTest : public BillModelTest {
 protected:
  static constexpr int32_t kLosses = 148;
  static constexpr int kScaleQuantity = 6, kScaleAmount = 7, kScaleWeight = 9;

  ScaleImportTest() {
    // The operator holds the loss bill's fine rights too.
    session_ = LocalBillSession::FromApp();
    db::Recordset rights = client_.QueryAccountSet(
        "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = $1", {kLosses});
    for (; !rights.IsEOF(); rights.MoveNext())
      session_.rightIds.push_back(rights.Fields(0).AsInt());
  }

  void WriteDayFile(const BillWindowModel& m, const std::string& kind, const std::string& name,
                    const std::string& utf8) {
    const std::filesystem::path folder = m.ScaleFolder(kind);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << text::Utf8ToGbk(utf8);
  }

  static double Number(const std::string& text) {
    std::string plain;
    for (char c : text)
      if (c != ',') plain += c;
    return std::strtod(plain.c_str(), nullptr);
  }

  LocalBillSession session_;
};

TEST_F(ScaleImportTest, ADayOfAThousandLinesBecomesOneRowPerItemAndACorruptFileChangesNothing) {
  auto m = Open(session_, kLosses);
  m->OnNew();
  ASSERT_EQ(session_.EditState(), 1) << ::testing::PrintToString(Texts());

  // 1,000 lines of two products, every tenth for a customer (not a loss: left out), and
  // another kind's file with a third product.
  std::string day;
  for (int i = 0; i < 1000; ++i)
    day += std::string(i % 2 ? "螺母" : "螺丝") + "\t3\t0\t0\t-1\t" + std::to_string(9001 + i % 2) +
           "\t" + (i % 10 == 0 ? "5" : "0") + "\t1\r\n";
  WriteDayFile(*m, "报损", "scale1.PLU", day);
  WriteDayFile(*m, "返货", "scale2.PLU", "垫片\t1.5\t0\t0\t-2\t9003\t0\t1\r\n");
  messages_.Clear();
  m->OnScaleImport();
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
  ASSERT_EQ(m->DataRowCount(), 3);
  const int first = m->FirstDataRow();
  struct Row {
    int32_t item;
    const char* name;
    double quantity, amount;
  };
  // The first line is a customer's: 螺母 is collected first.
  const Row rows[] = {{9002, "螺母", 500, 1500}, {9001, "螺丝", 400, 1200}, {9003, "垫片", 2, 3}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(m->bill.lookupIds.IdAt(kProduct, first + k), rows[k].item);
    EXPECT_EQ(Cell(*m, first + k, kProduct), rows[k].name);
    EXPECT_DOUBLE_EQ(Number(Cell(*m, first + k, kScaleQuantity)), rows[k].quantity);
    EXPECT_DOUBLE_EQ(Number(Cell(*m, first + k, kScaleAmount)), rows[k].amount);
    // Lines of no weight, added up or not, give the weight cell no text.
    EXPECT_EQ(Cell(*m, first + k, kScaleWeight), "") << rows[k].name;
  }
  const int total = m->Sheet().Rows() - 1;
  EXPECT_DOUBLE_EQ(Number(Cell(*m, total, kScaleQuantity)), 902);
  EXPECT_DOUBLE_EQ(Number(Cell(*m, total, kScaleAmount)), 2703);

  // A third kind's file spoilt at line 37: refused by name and line, and the bill stays.
  std::string spoilt;
  for (int i = 1; i <= 50; ++i)
    spoilt += std::string("螺丝\t3\t0\t0\t") + (i == 37 ? "-1,5" : "-1") + "\t9001\t0\t1\r\n";
  WriteDayFile(*m, "配货", "scale3.PLU", spoilt);
  messages_.Clear();
  m->OnScaleImport();
  EXPECT_EQ(Texts(), std::vector<std::string>{"文件已经损坏!\nscale3.PLU 第37行: 数量不是数字"});
  EXPECT_EQ(m->DataRowCount(), 3);
  EXPECT_DOUBLE_EQ(Number(Cell(*m, total, kScaleQuantity)), 902);
}

// The figures of a day file are carried as numbers and shown rounded once: an amount of
// 2.3449999999 shows 2.34 in its row and in the totals, never 2.35 from a text of eight decimals
// rounded again.
TEST_F(ScaleImportTest, AnImportedAmountIsRoundedOnceFromItsFigure) {
  auto m = Open(session_, kLosses);
  m->OnNew();
  WriteDayFile(*m, "报损", "scale1.PLU",
               "螺丝\t1\t0\t0\t-2.3449999999\t9001\t0\t1\r\n"
               "螺母\t0.5\t0\t0\t-4.689999999\t9002\t0\t1\r\n");
  messages_.Clear();
  m->OnScaleImport();
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
  ASSERT_EQ(m->DataRowCount(), 2);
  const int first = m->FirstDataRow(), total = m->Sheet().Rows() - 1;
  EXPECT_EQ(Cell(*m, first, kScaleAmount), "2.34");
  EXPECT_EQ(Cell(*m, first + 1, kScaleAmount), "2.34");
  EXPECT_EQ(Cell(*m, total, kScaleAmount), "4.69");
}

// The day files are those of the window's own session: of two windows whose sessions work on
// different days, each reads only its day's files, and each new bill is pending in its own session.
TEST_F(ScaleImportTest, EachWindowReadsTheDayFilesOfItsOwnSessionsDay) {
  LocalBillSession earlier = session_;
  earlier.loginDate = QDate::fromString(QString::fromStdString(session_.loginDate), Qt::ISODate)
                          .addDays(-1)
                          .toString(Qt::ISODate)
                          .toStdString();
  auto today = Open(session_, kLosses), past = Open(earlier, kLosses);
  ASSERT_NE(today->ScaleImport().Folder("报损"), past->ScaleImport().Folder("报损"));
  WriteDayFile(*past, "报损", "scale1.PLU", "螺丝\t3\t0\t0\t-1\t9001\t0\t1\r\n");

  past->OnNew();
  EXPECT_EQ(earlier.EditState(), 1);
  EXPECT_EQ(session_.EditState(), 0);
  messages_.Clear();
  past->ScaleImport().ImportScales();
  EXPECT_EQ(Texts(), std::vector<std::string>{});
  ASSERT_EQ(past->DataRowCount(), 1);
  EXPECT_EQ(past->bill.lookupIds.IdAt(kProduct, past->FirstDataRow()), 9001);

  today->OnNew();
  today->ScaleImport().ImportScales();
  EXPECT_EQ(Texts(), std::vector<std::string>{"本日无导入数据"});
  EXPECT_EQ(Cell(*today, today->FirstDataRow(), kProduct), "");
}

TEST_F(ScaleImportTest, OnlyANewBillOfATypeWithAScaleImportIsFilled) {
  auto receipt = Open(session_, kReceipt);
  receipt->OnNew();
  messages_.Clear();
  receipt->OnScaleImport();
  EXPECT_EQ(Texts(), std::vector<std::string>{"此模块不支持该功能!"});

  auto losses = Open(session_, kLosses);
  session_.editState = 0;
  messages_.Clear();
  losses->OnScaleImport();
  EXPECT_EQ(Texts(), std::vector<std::string>{"请新建单据!"});

  losses->OnNew();
  messages_.Clear();
  losses->OnScaleImport();
  EXPECT_EQ(Texts(), std::vector<std::string>{"本日无导入数据"});
}

TEST_F(ScaleImportTest, PaymentsOfACustomerArePricedFromTheProductsAndAnUnpricedItemIsNamed) {
  constexpr int32_t kPayments = 137;
  db::Recordset rights = client_.QueryAccountSet(
      "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = $1", {kPayments});
  for (; !rights.IsEOF(); rights.MoveNext()) session_.rightIds.push_back(rights.Fields(0).AsInt());
  client_.QueryAccountSet("UPDATE ta_9 SET l_591 = 2.5 WHERE l_id = 9001");
  auto m = Open(session_, kPayments);
  m->OnNew();
  messages_.Clear();
  m->OnScaleImport();
  EXPECT_EQ(Texts(), std::vector<std::string>{"请选择购货单位!"});

  // The customer chosen in the head is node 3 of the partner tree.
  m->Head().Ids()[0] = 30000;
  WriteDayFile(*m, "产品回款", "day.txt",
               "编号\t名称\t数量\t实收\t\t客户\r\n"
               "9001\t螺丝\t4\t9\t\t3\r\n"
               "777\t旧货\t2\t5\t\t3\r\n"
               "9001\t螺丝\t6\t1\t\t4\r\n");
  messages_.Clear();
  m->OnScaleImport();
  EXPECT_EQ(Texts(), std::vector<std::string>{"以下产品没有价格: 旧货"});
  ASSERT_EQ(m->DataRowCount(), 2);
  const int row = m->FirstDataRow();
  // Price, quantity, received, difference (amount less received), amount.
  EXPECT_EQ(Cell(*m, row, 5) + "|" + Cell(*m, row, 6) + "|" + Cell(*m, row, 7) + "|" +
                Cell(*m, row, 8) + "|" + Cell(*m, row, 9),
            "2.50|4.000|9.00|1.00|10.00");
  EXPECT_EQ(Cell(*m, row + 1, 5) + "|" + Cell(*m, row + 1, 8) + "|" + Cell(*m, row + 1, 9),
            "|-5.00|");
  const int total = m->Sheet().Rows() - 1;
  EXPECT_EQ(Cell(*m, total, 6) + "|" + Cell(*m, total, 7) + "|" + Cell(*m, total, 8) + "|" +
                Cell(*m, total, 9),
            "6.000|14.00|-4.00|10.00");
}

TEST_F(ScaleImportTest, ThePriceFileIsNamedByTheHeadAndStaysInItsFolderWhateverWasTyped) {
  auto m = Open(session_, kReceipt);
  Enter(*m, {{"螺丝", "3", "4"}, {"垫片", "1", "2"}});
  m->Head().Slots()[2].text = "../../etc";
  m->Head().Slots()[0].text = "cron.d/x";
  ASSERT_TRUE(m->WriteScalePriceFile()) << ::testing::PrintToString(Texts());
  const std::filesystem::path folder = client_.folder() / "AclasFile" / session_.loginDate;
  std::vector<std::string> made;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    made.push_back(entry.path().filename().string());
  EXPECT_EQ(made, std::vector<std::string>{".._.._etc_cron.d_x.txp"});
  std::ifstream file(folder / made.at(0), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), {});
  auto lines = scalefiles::ReadScaleFile(bytes, scalefiles::kTxpFields);
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 2u);
  // Item 9001: six digits or fewer stay whole in field 4, field 8 empty.
  EXPECT_EQ((*lines)[0][3], "9001");
  EXPECT_EQ((*lines)[0][7], "");
  EXPECT_EQ((*lines)[1][3], "9003");
  // The description: columns 3 to 6 with their units.
  EXPECT_EQ((*lines)[0][1].substr(0, 7), "3.00mm ");
}

}  // namespace
}  // namespace koval::client
