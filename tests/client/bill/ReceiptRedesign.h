#pragma once
// The purchase receipt's body changed in Formsmith while a clerk types a receipt, sent exactly as
// the designer sends it: 辅数量 removed and 备注 added after the amount, the amount's formula
// following the places that moved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "tests/support/DesignerRows.h"
#include "tests/support/client/ClientInstall.h"

namespace koval::client {

inline void RedesignReceipt(const test::ClientInstall& client) {
  std::vector<test::Field> body;
  std::vector<test::HeadField> head;
  {
    // Let go before the writer runs, so its call takes the same server session.
    db::Connection c;
    client.accountSet().Open(c);
    body = test::DesignedFields(c, 15);
    head = test::DesignedHead(c, 14);
  }
  ASSERT_EQ(body.size(), 5u);
  ASSERT_EQ(body[2].name, "辅数量");
  body.erase(body.begin() + 2);
  body[3].formula = "[4]=[2]*[3]";
  body.push_back({.name = "备注", .width = "60"});
  const auto told = test::ModifyBillAsDesigned(14, "采购入库单", head, body, 1);
  ASSERT_TRUE(told);
  ASSERT_EQ(*told, std::vector<std::string>{});
}

// The stored column of the receipt's field named `name`.
inline std::string ReceiptColumn(const test::ClientInstall& client, const std::string& name) {
  return "l_" + client
                    .QueryAccountSet(
                        "SELECT l_id FROM ta_tablestruct WHERE L_tablenameID = 15 AND"
                        " L_FliedName = $1",
                        {name})
                    .Fields(0)
                    .AsText();
}

}  // namespace koval::client
