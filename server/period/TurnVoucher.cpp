// The voucher templates live in TA_TurnVoucherSet, one row per line of a bill type's template.
// Sums and stamps read the bill type's head table ta_<billid> and its rows ta_<billid + 1>; a
// row belongs to a voucher while its l_VoucherID is not 0.
#include "server/period/TurnVoucher.h"

#include <cstdio>
#include <optional>
#include <set>
#include <vector>

#include "common/CellText.h"
#include "common/DateParam.h"
#include "common/PackedGrid.h"
#include "common/TabRowText.h"
#include "common/serverframe/HostFrame.h"
#include "platform/db/Error.h"
#include "server/base/ChangeStamp.h"
#include "server/base/DefinitionNames.h"
#include "server/base/FrameAnswers.h"

namespace koval {
namespace {

// The finance program's lists may take long on a large ledger: no time limit to speak of.
constexpr int kFinanceCommandTimeout = 1000000;
// The VoucherID that takes a bill's stamp off instead of stamping it.
constexpr int32_t kReversal = -1;

using server::quoted::Table;

// Where the outside finance program keeps an account set's year.
std::string FinanceDatabaseName(int32_t ztId, int32_t year) {
  char name[48];
  std::snprintf(name, sizeof name, "FerrowSoft%04d%04d", ztId, year);
  return name;
}

// The login date the sums and stamps run up to.
std::string LoginDate(const HostInfoRecord& host) {
  return DateParam(host.loginTime).text();
}

// A list of the finance database of the login's account set and `year`, read whole.
Variant FinanceList(int32_t year, std::string_view sql, int columns) {
  return server::frame::RunForHost(
      Variant(), {.commandTimeout = kFinanceCommandTimeout},
      [&](db::Connection& db, Variant& grid, const HostInfoRecord&) {
        db::Recordset rs = db.Execute(sql);
        grid = GridFromRecordset(rs, columns, CellRule::Billcore);
      },
      [year](const HostInfoRecord& host) { return FinanceDatabaseName(host.ztId, year); });
}

// The methods on the account set: their answer counts only once their work committed.
const server::FrameOptions kOnAccountSet{.transaction = true};

struct TemplateLine {
  int32_t debitField = 0;
  int32_t creditField = 0;
};

std::vector<TemplateLine> ReadTemplate(db::Connection& db, int32_t billid) {
  db::Recordset rs = db.Execute(
      "select coalesce(l_DebitColID, 0), coalesce(l_LoanColID, 0) from TA_TurnVoucherSet"
      " where l_billid = $1 order by l_number",
      {billid});
  std::vector<TemplateLine> lines;
  for (; !rs.IsEOF(); rs.MoveNext()) lines.push_back({rs.Fields(0).AsInt(), rs.Fields(1).AsInt()});
  return lines;
}

// The rows r of a bill type a voucher can take: not yet in one, dated up to the login date ($1),
// of an audited bill when asked, of one bill (the parameter named) when one is named.
std::string VoucherRows(int32_t billid, bool auditedOnly, std::string_view oneBill) {
  std::string rows = " coalesce(r.l_VoucherID, 0) = 0 and r.l_date <= $1::timestamp";
  if (auditedOnly)
    rows += " and r.l_billid in (select h.l_billid from " + Table(billid) + " h where h.l_Aid = 1)";
  if (!oneBill.empty()) rows += " and r.l_billid = " + std::string(oneBill);
  return rows;
}

// One line's sums: its amount column over the rows r that `rows` names, on its side, 0 on the
// other. A line without a column of either side names the column of field 0, which no table
// has: the template is refused as a database error.
std::string LineSumSql(int32_t billid, const TemplateLine& line, const std::string& rows) {
  const bool debit = line.debitField != 0;
  const std::string sum =
      "coalesce(sum(r." +
      server::SqlName(server::FieldColumnName(debit ? line.debitField : line.creditField)) +
      "), 0)::float8";
  return "select " + (debit ? sum + ", 0::float8" : "0::float8, " + sum) + " from " +
         Table(billid + 1) + " r where" + rows;
}

// The sums of the template's lines over the rows `rows` names, a grid row per line.
Variant TemplateSums(db::Connection& db, int32_t billid, const std::string& rows,
                     const db::Params& params) {
  PackedGridWriter sums(2);
  for (const TemplateLine& line : ReadTemplate(db, billid)) {
    db::Recordset rs = db.Execute(LineSumSql(billid, line, rows), params);
    sums.AddCell(CellText(rs.Fields(0), CellRule::Billcore));
    sums.AddCell(CellText(rs.Fields(1), CellRule::Billcore));
  }
  return sums.Finish();
}

// The head rows (h) of the bills a voucher takes: audited, with rows not yet in a voucher dated
// up to the login date ($1).
std::string VoucherBillHeads(int32_t billid) {
  return "select h.l_id, h.l_billid from " + Table(billid) +
         " h where h.l_Aid = 1 and exists (select 1 from " + Table(billid + 1) +
         " r where r.l_billid = h.l_billid and" + VoucherRows(billid, false, "") + ")";
}

// The rows of the bills whose head rows are listed ($2) that a voucher takes.
std::string RowsOfListedBills(int32_t billid) {
  return VoucherRows(billid, false, "") + " and r.l_billid in (select h.l_billid from " +
         Table(billid) + " h where h.l_id = any($2))";
}

// Said when a bill listed for a voucher was changed, stamped or taken back meanwhile.
constexpr const char* kBillsChanged = "单据已被修改、反审核或转过凭证,请重新转凭证!";

std::vector<int32_t> ListedBills(const Variant& bills) {
  const std::set<int32_t> distinct(bills.intList().begin(), bills.intList().end());
  return {distinct.begin(), distinct.end()};
}

// Every listed bill must still be one a voucher takes.
void RequireVoucherBills(db::Connection& db, int32_t billid, const std::vector<int32_t>& bills,
                         const std::string& loginDate) {
  const int64_t still =
      db.Execute("select count(*) from (" + VoucherBillHeads(billid) + ") b where b.l_id = any($2)",
                 {loginDate, db::Param::IntArray(bills)})
          .Fields(0)
          .AsInt();
  if (still != static_cast<int64_t>(bills.size())) throw db::Error(kBillsChanged);
}

// The head rows and rows (aliased r) of a bill type that `where` names, bound to `params`, set to
// `stamp` (a voucher and its text, or none): a change of each bill it writes, as the bill's other
// changes are, so a window that read the bill before is told instead of acting on what it read
// (withdrawing the audit the voucher rests on, saving the stamp away). The bills' marks are held
// before their heads and rows, in the order of their numbers; each bill written moves on once.
struct VoucherStamp {
  int32_t voucher = 0;
  std::optional<std::string> information;  // none: the text stays
};
void WriteStamps(db::Connection& db, int32_t billid, const std::string& where,
                 const db::Params& params, const VoucherStamp& stamp,
                 const server::ChangeAuthor& author) {
  std::vector<int32_t> bills;
  for (db::Recordset rs = db.Execute("select r.l_billid from " + Table(billid) + " r where" +
                                         where + " union select r.l_billid from " +
                                         Table(billid + 1) + " r where" + where + " order by 1",
                                     params);
       !rs.IsEOF(); rs.MoveNext())
    bills.push_back(rs.Fields(0).AsInt());
  server::HoldChangeMarks(db, billid, bills);
  db::Params values = params;
  values.push_back(stamp.voucher);
  std::string set = " set l_VoucherID = $" + std::to_string(values.size());
  if (stamp.information) {
    values.push_back(*stamp.information);
    set += ", l_pzInformation = $" + std::to_string(values.size());
  }
  std::vector<int32_t> changed;
  for (int32_t table : {billid, billid + 1})
    for (db::Recordset rs = db.Execute(
             "update " + Table(table) + " r" + set + " where" + where + " returning l_billid",
             values);
         !rs.IsEOF(); rs.MoveNext())
      changed.push_back(rs.Fields(0).AsInt());
  server::MoveChangeMarks(db, billid, changed, author);
}

// Rows without a stamp are left as they are.
void ClearStamp(db::Connection& db, int32_t billid, int32_t bill,
                const server::ChangeAuthor& author) {
  WriteStamps(db, billid, " r.l_billid = $1 and coalesce(r.l_VoucherID, 0) <> 0", {bill}, {},
              author);
}

// Stamps head and rows: of a whole bill type exactly the bills JSData sums; of one bill (the
// cashier hands over one bill whether audited or not) that bill when it is not yet in a voucher
// and dated up to the login date.
void Stamp(db::Connection& db, int32_t billid, int32_t bill, int32_t voucherId,
           const std::string& information, const std::string& loginDate,
           const server::ChangeAuthor& author) {
  db::Params params{loginDate};
  if (bill != 0) params.push_back(bill);
  WriteStamps(db, billid, VoucherRows(billid, bill == 0, bill != 0 ? "$2" : ""), params,
              {voucherId, information}, author);
}

}  // namespace

Variant TurnVoucher::TurnVoucherData(int32_t /*ZTID*/, int32_t /*Year*/, int32_t /*Month*/,
                                     const std::string& /*VoucherData*/,
                                     const std::string& /*VoucherDetach*/,
                                     int32_t /*VoucherTypeID*/) {
  return Variant();
}

Variant TurnVoucher::ZGName(int32_t /*ZTID*/, int32_t Year) {
  return FinanceList(Year, "select l_employeeID, l_Name from TA_employee order by l_employeeID", 2);
}

Variant TurnVoucher::Subject(int32_t /*ZTID*/, int32_t Year) {
  return FinanceList(Year,
                     "select l_subjectid, l_subjectcode || ' ' || l_subjectdescription,"
                     " l_subjectdescription from TA_Subject where l_IsDetail = 1"
                     " order by l_subjectcode",
                     3);
}

Variant TurnVoucher::SaveData(int32_t billid, int32_t ZGID, int32_t ID, const std::string& Data) {
  server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant&) {
    db.Execute("delete from TA_TurnVoucherSet where l_billid = $1", {billid});
    TabRowReader rows(Data);
    while (rows.NextRow()) {
      const int32_t number = rows.NextInt();
      const std::string brief(rows.NextCell());
      const std::string subjectCode(rows.NextCell());
      const std::string subjectName(rows.NextCell());
      const int32_t subjectId = rows.NextInt();
      const int32_t debitField = rows.NextInt();
      const int32_t creditField = rows.NextInt();
      const std::string chargerName(rows.NextCell());
      const std::string makerName(rows.NextCell());
      db.Execute(
          "insert into TA_TurnVoucherSet (l_billid, l_number, l_Charger, l_MakeBiller, L_Brief,"
          " L_SubjectID, l_SubjectCode, l_SubjectName, l_DebitColID, l_LoanColID,"
          " l_Chargername, l_MakeBillername)"
          " values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12)",
          {billid, number, ZGID, ID, brief, subjectId, subjectCode, subjectName, debitField,
           creditField, chargerName, makerName});
    }
  });
  return Variant();
}

Variant TurnVoucher::FillGrid(int32_t billid) {
  return server::frame::GridAnswer(
      "select v.l_billid, v.l_number, coalesce(v.l_Charger, 0), coalesce(v.l_MakeBiller, 0),"
      " coalesce(v.L_Brief, ''), coalesce(v.L_SubjectID, 0), coalesce(v.l_SubjectCode, ''),"
      " coalesce(v.l_SubjectName, ''), coalesce(v.l_DebitColID, 0),"
      " (select f.l_FliedName from ta_tablestruct f where f.l_id = v.l_DebitColID limit 1),"
      " coalesce(v.l_LoanColID, 0),"
      " (select f.l_FliedName from ta_tablestruct f where f.l_id = v.l_LoanColID limit 1),"
      " coalesce(v.l_Chargername, ''), coalesce(v.l_MakeBillername, '')"
      " from TA_TurnVoucherSet v where v.l_billid = $1 order by v.l_number",
      {billid}, 14);
}

Variant TurnVoucher::JSData(int32_t billid, int32_t type) {
  return server::frame::RunForHost(
      Variant(), kOnAccountSet,
      [&](db::Connection& db, Variant& answer, const HostInfoRecord& host) {
        const db::Params params =
            type != 0 ? db::Params{LoginDate(host), type} : db::Params{LoginDate(host)};
        answer = TemplateSums(db, billid, VoucherRows(billid, true, type != 0 ? "$2" : ""), params);
      });
}

Variant TurnVoucher::UpdateVoucherID(int32_t billid, int32_t type, int32_t VoucherID,
                                     const std::string& PzInformation) {
  return server::frame::RunForHost(
      Variant(), kOnAccountSet,
      [&](db::Connection& db, Variant& answer, const HostInfoRecord& host) {
        const server::ChangeAuthor author = server::ThisSessionAuthor();
        if (VoucherID == kReversal)
          ClearStamp(db, billid, type, author);
        else
          Stamp(db, billid, type, VoucherID, PzInformation, LoginDate(host), author);
        answer = Variant::Int(1);
      });
}

Variant TurnVoucher::VoucherBills(int32_t billid, int32_t type) {
  return server::frame::RunForHost(
      Variant(), kOnAccountSet,
      [&](db::Connection& db, Variant& answer, const HostInfoRecord& host) {
        db::Params params{LoginDate(host)};
        std::string sql = "select b.l_id from (" + VoucherBillHeads(billid) + ") b";
        if (type != 0) {
          sql += " where b.l_billid = $2";
          params.push_back(type);
        }
        std::vector<int32_t> heads;
        for (db::Recordset rs = db.Execute(sql + " order by b.l_billid", params); !rs.IsEOF();
             rs.MoveNext())
          heads.push_back(rs.Fields(0).AsInt());
        answer = Variant::IntList(std::move(heads));
      });
}

Variant TurnVoucher::SumBills(int32_t billid, const Variant& Bills) {
  if (!Bills.isIntList()) return server::Refuse();
  const std::vector<int32_t> bills = ListedBills(Bills);
  return server::frame::RunForHost(
      Variant(), kOnAccountSet,
      [&](db::Connection& db, Variant& answer, const HostInfoRecord& host) {
        RequireVoucherBills(db, billid, bills, LoginDate(host));
        answer = TemplateSums(db, billid, RowsOfListedBills(billid),
                              {LoginDate(host), db::Param::IntArray(bills)});
      });
}

// The bills' head rows are locked first, so none of them can be taken back while it is stamped.
Variant TurnVoucher::StampBills(int32_t billid, const Variant& Bills, int32_t VoucherID,
                                const std::string& PzInformation) {
  if (!Bills.isIntList() || Bills.intList().empty() || VoucherID == kReversal)
    return server::Refuse();
  const std::vector<int32_t> bills = ListedBills(Bills);
  return server::frame::RunForHost(
      Variant(), kOnAccountSet,
      [&](db::Connection& db, Variant& answer, const HostInfoRecord& host) {
        const server::ChangeAuthor author = server::ThisSessionAuthor();
        // The bills' marks before their heads, as every change of a bill holds them.
        std::vector<int32_t> numbers;
        for (db::Recordset rs = db.Execute("select distinct l_billid from " + Table(billid) +
                                               " where l_id = any($1) order by 1",
                                           {db::Param::IntArray(bills)});
             !rs.IsEOF(); rs.MoveNext())
          numbers.push_back(rs.Fields(0).AsInt());
        server::HoldChangeMarks(db, billid, numbers);
        db.Execute("select l_id from " + Table(billid) + " where l_id = any($1) for update",
                   {db::Param::IntArray(bills)});
        RequireVoucherBills(db, billid, bills, LoginDate(host));
        WriteStamps(db, billid, RowsOfListedBills(billid),
                    {LoginDate(host), db::Param::IntArray(bills)}, {VoucherID, PzInformation},
                    author);
        answer = Variant::Int(1);
      });
}

}  // namespace koval
