#pragma once
// A logged-in workstation on the delivered account set with a little master data, and bills
// entered through the bill service as the bill window saves them: partners 7 甲公司 and
// 8 乙公司, warehouse 31, the product category 果汁 (node 60000, code 001001) under the delivered
// 产成品 (10000, 001) with the products 111 橙汁 and 112 苹果汁, and 121 绿茶 under 原材料
// (20000, 002). The operator holds every fine right and every module of the account set.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/CTradedeskApp.h"
#include "client/shell/ClientSession.h"
#include "common/BillSaveRecord.h"
#include "platform/com/CreateObject.h"
#include "platform/text/Gbk.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"
#include "server/bills/IBillTable.h"
#include "tests/support/OperatorLogin.h"
#include "tests/support/TempFolder.h"
#include "tests/support/client/ClientInstall.h"

namespace koval::client::query {

using Lines = std::vector<std::string>;

class QueryFixture : public ::testing::Test {
 protected:
  // The delivered sales delivery bill (head 54, rows 55) and its query.
  static constexpr int32_t kSalesBill = 54;
  static constexpr int32_t kSalesQuery = 88;
  // The delivered product weighing bill: its head names the product (field 923).
  static constexpr int32_t kWeighingBill = 200;
  static constexpr int32_t kWarehouse = 31;

  QueryFixture() {
    Exec(
        "insert into ta_70 (l_id, l_Code, l_Grade, l_IsDetail, l_3011) values"
        " (7, '001', 1, 1, '甲公司'), (8, '002', 1, 1, '乙公司')");
    Exec(
        "insert into ta_ID (l_id, l_tablenameid, l_type, l_code, l_name) values"
        " (7, 70, 2, '001', '甲公司'), (8, 70, 2, '002', '乙公司')");
    Exec("insert into ta_72 (l_id, l_3013) values (31, '一号库')");
    Exec(
        "insert into ta_8 (l_id, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth, l_Code,"
        " l_Grade, l_IsDetail, l_Struct, l_type, l_3002) values"
        " (60000, 1, 1, 0, 0, 0, 0, '001001', 2, 1, '333333', 0, '果汁')");
    Exec("update ta_8 set l_IsDetail = 0 where l_id = 10000");
    Exec(
        "insert into ta_ID (l_id, l_tablenameid, l_type, l_code, l_name) values"
        " (60000, 8, 2, '001001', '果汁')");
    Exec(
        "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20, l_1245) values"
        " (111, 60000, 8, 1, '橙汁', 2.5), (112, 60000, 8, 2, '苹果汁', 4),"
        " (121, 20000, 8, 1, '绿茶', 10)");
    Exec(
        "insert into ta_ID (l_id, l_tablenameid, l_type, l_name) values"
        " (111, 9, 2, '橙汁'), (112, 9, 2, '苹果汁'), (121, 9, 2, '绿茶')");
    LogInWithEveryRight("王五");
    theApp.TwoHeaderRows = 0;
    theApp.EditState = 0;
  }

  // An operator of that name holding every fine right and every module of the account set as it
  // stands now, logged in.
  void LogInWithEveryRight(const std::string& name) {
    std::string rights = ",";
    for (const char* ids :
         {"select l_SmallPurivewID from TA_SmallPurview", "select l_id from ta_tablename"})
      for (auto rs = client_.QueryAccountSet(ids); !rs.IsEOF(); rs.MoveNext())
        rights += std::to_string(rs.Fields(0).AsInt()) + ",";
    const int clerk = client_.AddOperator(name, "secret", rights);
    EXPECT_TRUE(client_.LogIn(clerk, "secret"));
  }

  void Exec(const std::string& sql, const db::Params& params = {}) {
    client_.accountSet().Exec(sql, params);
  }
  Lines Query(const std::string& sql, const db::Params& params = {}) {
    Lines rows;
    for (auto rs = client_.QueryAccountSet(sql, params); !rs.IsEOF(); rs.MoveNext()) {
      std::string row;
      for (int c = 0; c < rs.FieldCount(); ++c) row += (c ? "|" : "") + rs.Fields(c).AsText();
      rows.push_back(row);
    }
    return rows;
  }

  // A bill saved through the bill service as the bill window saves a new one, made by `recorder`
  // logged in on a workstation of its own and audited when asked; its number.
  int32_t SaveBill(int32_t table, const std::string& date, const std::string& recorder,
                   const std::string& head, const std::string& rows, bool audited) {
    auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
    EXPECT_TRUE(bills);
    BillSaveRecord record;
    record.IsNew = 1;
    record.Date = date;
    record.RecordMen = recorder;
    std::unique_ptr<test::OtherMaker>& maker = makers_[recorder];
    if (!maker) maker = std::make_unique<test::OtherMaker>(client_.accountSet().ztId(), recorder);
    Variant number;
    maker->Make(
        [&] { number = bills->SaveBillData(table, record.ToVariant(), rows, head, "", ""); });
    EXPECT_FALSE(bills.Failed()) << MessageTexts();
    EXPECT_GT(number.asInt(), 0) << MessageTexts();
    if (audited) {
      // Audited by the operator logged in, another than its maker, as every audit is.
      bills->SetAid(table, number.asInt(), theApp.SessionHostInfo->userName);
      EXPECT_FALSE(bills.Failed());
    }
    return number.asInt();
  }

  struct SaleLine {
    int32_t product;
    double quantity, price;
  };
  // A sales delivery bill of a partner: product, quantity, auxiliary quantity, price, amount,
  // warehouse and cost (none yet) per line; the head's partner and settlement number.
  int32_t Sale(const std::string& date, const std::string& recorder, int32_t partner,
               const std::vector<SaleLine>& lines, bool audited = true) {
    std::string rows;
    for (const SaleLine& line : lines)
      rows += std::to_string(line.product) + "," + std::to_string(line.quantity) + ",0," +
              std::to_string(line.price) + "," + std::to_string(line.quantity * line.price) + "," +
              std::to_string(kWarehouse) + ",0,\t;";
    return SaveBill(kSalesBill, date, recorder, std::to_string(partner) + ",'',", rows, audited);
  }
  // What a month end would have written into the deliveries: each row's cost at its product's
  // price (l_1245) a unit. The months of 2024 lie before the set's opening period, which no
  // month end costs: the stock-cost query shows them as they stand.
  void CostAtTheirPrices() {
    Exec("update ta_55 as r set l_9005 = r.l_236 * p.l_1245 from ta_9 as p where p.l_id = r.l_230");
  }
  // A product weighing bill: the head's product and warehouse; one line of that product.
  int32_t Weighing(const std::string& date, int32_t product, double quantity, double price) {
    const std::string row = std::to_string(product) + ",'',''," + std::to_string(price) + "," +
                            std::to_string(quantity) + "," + std::to_string(quantity * price) +
                            ",'','',\t;";
    return SaveBill(kWeighingBill, date, "张三",
                    std::to_string(product) + "," + std::to_string(kWarehouse) + ",", row, true);
  }

  std::string MessageTexts() const {
    std::string texts;
    for (const ui::Message& m : messages_.Messages()) texts += m.text + "\n";
    return texts;
  }
  Lines Messages() const {
    Lines texts;
    for (const ui::Message& m : messages_.Messages()) texts.push_back(m.text);
    return texts;
  }
  // The CR LF lines of an export, back in UTF-8.
  static Lines ExportedLines(const std::string& path) {
    const std::string text = text::GbkToUtf8(test::FileBytes(path));
    Lines lines;
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }
  static std::string Trimmed(std::string_view text) { return std::string(text::Trim(text)); }
  // Lines of tab-separated cells with the blanks beside each cell taken off: a grid's lines as an
  // export writes them (the blanks a grid keeps beside the texts of every other line, so that
  // equal cells of neighbouring lines stay apart, are no part of a cell).
  static Lines TrimmedCells(const Lines& lines) {
    Lines trimmed;
    for (const std::string& line : lines) {
      std::string cells;
      size_t start = 0;
      for (size_t tab = line.find('\t');; tab = line.find('\t', start)) {
        cells += Trimmed(std::string_view(line).substr(start, tab - start));
        if (tab == std::string::npos) break;
        cells += '\t';
        start = tab + 1;
      }
      trimmed.push_back(cells);
    }
    return trimmed;
  }

  test::ClientInstall client_;
  ui::MessageRecorder messages_;
  // The logged-in client's session, for the windows that work in it.
  AppSession app_;
  // The recorders of the bills saved, each logged in on a workstation of its own.
  std::map<std::string, std::unique_ptr<test::OtherMaker>> makers_;
};

}  // namespace koval::client::query
