/*
 * Answers questions about vouchers and their types with one read-only query per call on the
 * finance database this computer works in, and exports both classes as the Ledgerpost library. No
 * state is kept between calls.
 */
#include "standins/financedb/ledgerpost/Ledgerpost.h"

#include "common/CellText.h"
#include "platform/com/ServerModule.h"
#include "standins/financedb/FinanceFrame.h"

namespace koval::ledgerpost {

Variant VoucherType::FillVoucherType(int32_t) {
  return financedb::AnswerOnFinanceDatabase(Variant(), {}, [](db::Connection& db, Variant& result) {
    db::Recordset rs = db.Execute(
        "select l_id, coalesce(l_code, ''), coalesce(l_name, '')"
        " from TA_VoucherType order by l_id");
    result = GridFromRecordset(rs, 3, CellRule::Billcore);
  });
}

Variant CheckVoucher::VoucherInfo(int32_t, int32_t VoucherID) {
  Variant answer;
  const bool ran = financedb::RunOnFinanceDatabase(
      answer, {}, [&](db::Connection& db, Variant& result, const HostInfoRecord&) {
        // The left join keeps a voucher whose type row is missing; its text then starts with an
        // empty type name instead of the voucher passing for one that does not exist.
        db::Recordset rs = db.Execute(
            "select coalesce(t.l_name, '') || ' 第' || lpad(v.l_number::text, 4, '0') || '号 '"
            " || to_char(v.l_date, 'YYYY-MM-DD')"
            " from TA_Voucher v left join TA_VoucherType t on t.l_id = v.l_typeid"
            " where v.l_id = $1",
            {VoucherID});
        if (!rs.IsEOF()) result = Variant::Text(rs.Fields(0).AsText());
      });
  // Work that did not run is answered with an empty Variant as it stands. Work that ran but left
  // the answer empty found no voucher, and only that case is refused here.
  if (!ran) return Variant();
  return answer.isEmpty() ? server::Refuse() : answer;
}

// A missing voucher and one whose l_audited is null or not 1 both give no row, hence 0. An empty
// Variant means the query did not complete, which a caller must not take for "not audited".
Variant CheckVoucher::IsAudited(int32_t, int32_t VoucherID) {
  return financedb::AnswerOnFinanceDatabase(
      Variant(), {}, [&](db::Connection& db, Variant& result) {
        db::Recordset rs =
            db.Execute("select 1 from TA_Voucher where l_id = $1 and l_audited = 1", {VoucherID});
        result = Variant::Int(rs.IsEOF() ? 0 : 1);
      });
}

namespace {

const com::ServerModule& LedgerpostModule() {
  static const com::ServerModule module{
      "Ledgerpost",
      {com::Class<VoucherType>("VoucherType"), com::Class<CheckVoucher>("CheckVoucher")}};
  return module;
}

}  // namespace
}  // namespace koval::ledgerpost

KOVAL_SERVER_EXPORTS(koval::ledgerpost::LedgerpostModule)
