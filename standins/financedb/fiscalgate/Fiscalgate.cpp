// Online records and last logins are kept per computer, its name compared without regard to
// case; a record replaces the computer's earlier one in one transaction.
#include "standins/financedb/fiscalgate/Fiscalgate.h"

#include "common/CellText.h"
#include "common/DateParam.h"
#include "common/GlobalInfoBlock.h"
#include "common/PackedGrid.h"
#include "standins/financedb/FinanceFrame.h"

namespace koval::fiscalgate {

// The answer 0 stands for a refused block as well as for database work that did not complete; 1 is
// set only after both statements have run.
Variant ToKovalNewInfo::AddOnlineInfo(const Variant& Block) {
  // A Variant that is no string and bytes that FromBytes turns down both end as an empty optional,
  // so the one test below covers them.
  const std::optional<GlobalInfoBlock> block =
      Block.isString() ? GlobalInfoBlock::FromBytes(Block.str()) : std::nullopt;
  // The computer name is the key by which the other calls find the record; stored without one, it
  // could not be told from that of another nameless computer.
  if (!block || block->computerName.empty()) return server::Refuse(Variant::Int(0));
  return financedb::AnswerOnDirectory(
      Variant::Int(0), financedb::kInTransaction, [&](db::Connection& db, Variant& answer) {
        // The delete comes first so that one record per computer remains. Sharing a transaction
        // with the insert, it is undone when the insert fails, and the computer keeps its earlier
        // record.
        db.Execute("delete from TA_OnlineInfo where lower(l_ComputerName) = lower($1)",
                   {block->computerName});
        // The placeholders follow the order of the column list, so a new column needs its place in
        // both lists and in the parameters. l_Time comes from the database's clock, while
        // l_LoginTime is what the block says.
        db.Execute(
            "insert into TA_OnlineInfo (l_ComputerName, l_ZtID, l_UserID, l_ManagerID, l_Property,"
            " l_LoginTime, l_UserName, l_ZtName, l_Server, l_ServerUser, l_StartDate, "
            "l_PayBillDate,"
            " l_Right, l_ManagerName, l_Bwb, l_TradeName, l_Extern, l_Time)"
            " values ($1, $2, $3, $4, $5, $6::date, $7, $8, $9, $10, $11::date, $12::date, $13, "
            "$14,"
            " $15, $16, $17, localtimestamp)",
            {block->computerName, block->ztId, block->userId, block->managerId, block->property,
             DateParam(block->loginTime, db::Param::Null()), block->userName, block->ztName,
             block->server, block->serverUser, DateParam(block->startDate, db::Param::Null()),
             DateParam(block->payBillDate, db::Param::Null()), block->rights, block->managerName,
             block->bwb, block->tradeName, block->extern_});
        answer = Variant::Int(1);
      });
}

// Nobody counts the deleted rows, so a computer without a record also gets 1. The empty preset is
// left for a call that did not complete.
Variant ToKovalNewInfo::RemoveOnlineInfo(const std::string& ComputerName) {
  return financedb::AnswerOnDirectory(
      Variant(), financedb::kInTransaction, [&](db::Connection& db, Variant& answer) {
        db.Execute("delete from TA_OnlineInfo where lower(l_ComputerName) = lower($1)",
                   {ComputerName});
        answer = Variant::Int(1);
      });
}

// An empty text and an empty Variant mean different things here: the first says the query ran and
// found no record or no name, the second that the work did not complete.
Variant ToKovalNewInfo::OnlineInfo(const std::string& ComputerName) {
  return financedb::AnswerOnDirectory(Variant(), {}, [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(
        "select coalesce(l_ZtName, '') from TA_OnlineInfo where lower(l_ComputerName) = lower($1)",
        {ComputerName});
    answer = Variant::Text(rs.IsEOF() ? std::string() : rs.Fields(0).AsText());
  });
}

Variant ToKovalEnter::AccountSets() {
  return financedb::AnswerOnDirectory(Variant(), {}, [](db::Connection& db, Variant& answer) {
    // Callers read the cells by position. The 14 expressions here, the writer's width and the loop
    // bound below must change together, and the constant '' holds the fifth place.
    db::Recordset rs = db.Execute(
        "select coalesce(l_Code, 0), coalesce(l_Name, ''), coalesce(l_Server, ''),"
        " coalesce(l_ServerUser, ''), '', l_Number, coalesce(to_char(l_StartDate, 'YYYY-MM-DD'),"
        " ''), coalesce(to_char(l_PayBillDate, 'YYYY-MM-DD'), ''), coalesce(l_DatabaseName, ''),"
        " coalesce(l_Bwb, ''), coalesce(l_Property, 0), coalesce(l_Extern, ''),"
        " coalesce(l_TradeName, ''), coalesce(l_Listed, 0)"
        " from TA_FinanceZt order by l_Number");
    PackedGridWriter grid(14);
    for (; !rs.IsEOF(); rs.MoveNext())
      for (int column = 0; column < 14; ++column)
        grid.AddCell(CellText(rs.Fields(column), CellRule::Billcore));
    // No account set is a null string to the caller.
    answer = grid.Rows() == 0 ? Variant::Text("") : grid.Finish();
  });
}

// The answer's type tells the cases apart: a grid for a known computer, the integer 0 for one
// without a login, an empty Variant when the work did not complete.
Variant ToKovalLoginfo::LastLoginInfo(const std::string& ComputerName) {
  return financedb::AnswerOnDirectory(Variant(), {}, [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(
        "select l_ComputerName, coalesce(l_ZtName, ''), coalesce(l_UserName, ''),"
        " coalesce(to_char(l_PeriodDate, 'YYYY-MM-DD'), '')"
        " from TA_LoginInfo where lower(l_ComputerName) = lower($1) order by l_Time",
        {ComputerName});
    if (rs.IsEOF()) {
      answer = Variant::Int(0);
      return;
    }
    answer = GridFromRecordset(rs, 4, CellRule::Billcore);
  });
}

// Replaces the row as AddOnlineInfo does, with the same lower() comparison, so a name that comes
// back in other letter case still replaces the old row instead of adding a second one.
Variant ToKovalLoginfo::WriteLoginInfo(const std::string& ComputerName, const std::string& ZtName,
                                       const std::string& UserName, const std::string& PeriodDate) {
  return financedb::AnswerOnDirectory(
      Variant::Int(0), financedb::kInTransaction, [&](db::Connection& db, Variant& answer) {
        db.Execute("delete from TA_LoginInfo where lower(l_ComputerName) = lower($1)",
                   {ComputerName});
        db.Execute(
            "insert into TA_LoginInfo (l_ComputerName, l_ZtName, l_UserName, l_PeriodDate, l_Time)"
            " values ($1, $2, $3, $4::date, localtimestamp)",
            {ComputerName, ZtName, UserName, DateParam(PeriodDate, db::Param::Null())});
        answer = Variant::Int(1);
      });
}

}  // namespace koval::fiscalgate
