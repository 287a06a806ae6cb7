#pragma once
// What the order and bill-of-material tests share: the two components, the tables and views a
// definition made, orders and bill rows written straight into their tables, and the states of an
// order table read back head and rows together.
#include <ctime>
#include <string>
#include <vector>

#include "platform/com/CreateObject.h"
#include "server/bills/ICreateBOM.h"
#include "server/bills/ICreateDD.h"
#include "tests/support/DefinitionsFixture.h"
#include "tests/support/GridLines.h"

namespace koval::test {

// The workstation's login date, as its session row carries it.
inline std::string Today(int days = 0) {
  std::time_t when = std::time(nullptr) + days * 86400;
  std::tm local{};
  localtime_r(&when, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// One row of an order or bill: the order it was taken from (0 for an order's own rows), the item
// and the quantity.
struct Line {
  int32_t source = 0;
  int32_t item = 0;
  double quantity = 0;
};

// The fields of a row table: where the item and the quantity go.
struct RowFields {
  int32_t item = 0;
  int32_t quantity = 0;
};

class StorageFixture : public DefinitionsFixture {
 protected:
  com::Ref<ICreateDD> Orders() {
    auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
    EXPECT_TRUE(orders);
    return orders;
  }
  com::Ref<ICreateBOM> Boms() {
    auto boms = com::CreateInstance<ICreateBOM>("Billcore.CreateBOM");
    EXPECT_TRUE(boms);
    return boms;
  }
  // The tables of definition id, then its views.
  Lines Objects(int32_t id) {
    Lines objects = Relations("r", "ta_" + S(id));
    for (const std::string& view : Relations("v", "ta_" + S(id))) objects.push_back("view " + view);
    return objects;
  }

  // A head row of ta_<table>: number, date, state (in `stateColumn`) and audit flag.
  void Head(int32_t table, int32_t number, const db::Param& state,
            const std::string& date = Today(), int32_t aid = 0,
            const std::string& stateColumn = "l_DDTag") {
    accountSet_.Exec("insert into ta_" + S(table) + " (l_billid, l_date, " + stateColumn +
                         ", l_Aid, l_recordmen, l_aidmen) values ($1, $2::date, $3, $4, '制单人', "
                         "null)",
                     {number, date, state, aid});
  }
  // Rows of ta_<rows> for bill or order `number`, numbered from 1, each with the same state.
  void Rows(int32_t rows, int32_t number, RowFields fields, const std::vector<Line>& lines,
            const db::Param& state = db::Param::Null(),
            const std::string& stateColumn = "l_DDTag") {
    int32_t id = 0;
    for (const Line& line : lines)
      accountSet_.Exec("insert into ta_" + S(rows) + " (l_id, l_billid, l_ddbillid, " +
                           stateColumn + ", l_" + S(fields.item) + ", l_" + S(fields.quantity) +
                           ") values ($1, $2, $3, $4, $5, $6)",
                       {++id, number, line.source, state, line.item, line.quantity});
  }
  // Every order of ta_<table>: "number|head state|row states", NULL as "null".
  Lines States(int32_t table, const std::string& column = "l_DDTag") {
    const std::string rows = "ta_" + S(table + 1);
    return Query("select h.l_billid, coalesce(h." + column +
                 "::text, 'null'), coalesce((select string_agg(coalesce(r." + column +
                 "::text, 'null'), ',' order by r.l_id) from " + rows +
                 " r where r.l_billid = h.l_billid), '') from ta_" + S(table) +
                 " h order by h.l_billid");
  }
  // Order `number` of ta_<table> in `state`, head and rows.
  void SetState(int32_t table, int32_t number, const db::Param& state,
                const std::string& column = "l_DDTag") {
    for (int32_t t : {table, table + 1})
      accountSet_.Exec("update ta_" + S(t) + " set " + column + " = $1 where l_billid = $2",
                       {state, number});
  }
};

}  // namespace koval::test
