/*
 * Reads an account set back with plain SQL and boils it down to counts that are zero when the
 * bills are whole. ReadStored fills a Stored over one connection; ExpectWhole then measures rows
 * and stock against the number of distinct bill ids found, so the check holds however many saves
 * got through.
 */
#include "tests/reliability/StoredBills.h"

#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "tests/reliability/SavedBills.h"

namespace koval::reliability {

Stored ReadStored(const test::AccountSet& accountSet, int rowsPerBill) {
  db::Connection db;
  accountSet.Open(db);
  Stored s;
  for (db::Recordset rs = db.Execute("select l_billid from ta_14"); !rs.IsEOF(); rs.MoveNext())
    s.bills.insert(rs.Fields(0).AsInt());
  s.rows = db.Execute("select count(*) from ta_15").Fields(0).AsInt();
  // The left join keeps a head without rows, whose count is 0. With rowsPerBill 3, row ids 1, 1, 3
  // pass count, min and max and fail only on the distinct count of 2.
  s.partBills = db.Execute(
                      "select count(*) from (select h.l_billid from ta_14 as h"
                      " left join ta_15 as r on r.l_billid = h.l_billid group by h.l_billid"
                      " having count(r.l_id) <> $1 or count(distinct r.l_id) <> $1"
                      " or min(r.l_id) <> 1 or max(r.l_id) <> $1) as p",
                      {rowsPerBill})
                    .Fields(0)
                    .AsInt();
  s.orphanRows = db.Execute(
                       "select count(*) from ta_15 as r"
                       " where not exists (select 1 from ta_14 as h where h.l_billid = r.l_billid)")
                     .Fields(0)
                     .AsInt();
  // The set above swallows a second head with the same id, so repeats are counted here.
  s.repeatedHeads =
      db.Execute("select count(*) - count(distinct l_billid) from ta_14").Fields(0).AsInt();
  s.stock = db.Execute("select coalesce(sum(l_count), 0) from p_item_moves($1) where l_ck = $2",
                       {kProduct, kWarehouse})
                .Fields(0)
                .AsDouble();
  return s;
}

void ExpectWhole(const Stored& s, int rowsPerBill) {
  EXPECT_EQ(s.partBills, 0);
  EXPECT_EQ(s.orphanRows, 0);
  EXPECT_EQ(s.repeatedHeads, 0);
  EXPECT_EQ(s.rows, static_cast<int64_t>(s.bills.size()) * rowsPerBill);
  EXPECT_DOUBLE_EQ(s.stock, static_cast<double>(s.bills.size()) * BillQuantity(rowsPerBill));
}

}  // namespace koval::reliability
