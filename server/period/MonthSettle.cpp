// Month settlement: the settlement records of ta_MonthSettle, the check for unaudited bills, and
// the settling runs that drive the cost engines period by period.
#include "server/period/MonthSettle.h"

#include <optional>
#include <vector>

#include "common/DateParam.h"
#include "common/serverframe/HostFrame.h"
#include "common/serverframe/MethodFrame.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/db/Error.h"
#include "server/base/ColumnRoom.h"
#include "server/base/FrameAnswers.h"
#include "server/base/HeldRights.h"
#include "server/period/MonthSettlePeriods.h"

namespace koval {
namespace {

using period::CostingMode;
using period::CostMonth;
using period::Period;

// The month-end window's rule, kept by the service too, so no caller leaves a settled month
// without the balances it was costed from.
constexpr std::string_view kSettleOrder = "必须按月进行结账!";
constexpr std::string_view kCostOrder = "必须按月进行计算成本!";
constexpr std::string_view kReverseOrder = "必须按月进行反结账!";
// Settling, reversing and costing are the month-end window's, each under its 结帐 right.
constexpr std::string_view kSettleRight = "结帐";

// Settling and reversing may take long: their statements run without a time limit, and they wait
// longer than a save for what other workstations hold.
constexpr int kNoTimeLimit = 0;
const server::FrameOptions kSettling{.lockWait = server::kLongWorkLockWait,
                                     .lockWaitScope = db::LockWaitScope::Statement,
                                     .work = server::Work::Settlement,
                                     .commandTimeout = kNoTimeLimit};
const server::FrameOptions kReversing{.transaction = true,
                                      .lockWait = server::kLongWorkLockWait,
                                      .lockWaitScope = db::LockWaitScope::Statement,
                                      .work = server::Work::Settlement,
                                      .commandTimeout = kNoTimeLimit};

constexpr std::string_view kSettlementLock = "koval.monthsettle";

// Stops a settling run whose failure has been shown already.
struct RunStopped {};

// One settling or reversing run at a time per account set (advisory locks are per database):
// a second workstation waits here for the first as long as it waits for any lock. The lock spans
// the run's period transactions; should the unlock not run, resetting the pooled session releases
// it.
class SettlementLock {
 public:
  explicit SettlementLock(db::Connection& db) : db_(db) {
    db_.MarkSessionState();
    db_.Execute("select pg_advisory_lock(hashtextextended($1, 0))", {kSettlementLock});
  }
  ~SettlementLock() {
    try {
      if (!db_.InTransaction())
        db_.Execute("select pg_advisory_unlock(hashtextextended($1, 0))", {kSettlementLock});
    } catch (const std::exception&) {
      // The session is reset or closed on release; the lock goes with it.
    }
  }
  SettlementLock(const SettlementLock&) = delete;
  SettlementLock& operator=(const SettlementLock&) = delete;

 private:
  db::Connection& db_;
};

std::vector<Period> SettledPeriods(db::Connection& db) {
  std::vector<Period> periods;
  for (db::Recordset rs = db.Execute(
           "select coalesce(l_year, 0), coalesce(l_month, 0) from ta_MonthSettle where l_tag = 1");
       !rs.IsEOF(); rs.MoveNext())
    periods.push_back({rs.Fields(0).AsInt(), rs.Fields(1).AsInt()});
  return periods;
}

std::vector<Period> PeriodsOf(int32_t year, const Variant& monthVar) {
  std::vector<Period> periods;
  for (int32_t number : period::ReadMonthVar(monthVar))
    periods.push_back(period::PeriodOf(year, number));
  return periods;
}

// The production-cost amount as a typed figure is read ("1,234.5"; a blank is 0). A text that is
// no figure, or one beyond the figures' bound, is refused naming it: no month is costed with an
// amount the operator did not give.
double AmountOf(const std::string& text) {
  return server::CheckedFigure(text, [] { return std::string("生产成本金额"); });
}

// A period's record replaces any earlier one: settled, now, with the production-cost amount as
// it was given, or none.
void RecordPeriod(db::Connection& db, const Period& period, const db::Param& amount) {
  db.Execute("delete from ta_MonthSettle where l_Year = $1 and l_Month = $2",
             {period.year, period.month});
  db.Execute(
      "insert into ta_MonthSettle (l_Year, l_Month, l_tag, l_money, l_SettleDate)"
      " values ($1, $2, 1, $3::double precision, localtimestamp)",
      {period.year, period.month, amount});
}

// The periods JudgeIsCanSettle looks at.
struct UnauditedQuestion {
  std::string startDate;
  int32_t year = 0;
  bool opening = false;
  std::vector<int32_t> months;
};

// Whether a head table holds a bill whose audit flag is 0 in the periods.
bool HasUnauditedBills(db::Connection& db, int32_t head, const UnauditedQuestion& question) {
  static constexpr std::string_view kUnaudited = R"(
    select exists (
      select 1 from {head}
       where l_aid = 0
         and ((l_date < $1::timestamp and $2::boolean)
              or (extract(year from l_date) = $3 and extract(month from l_date) = any($4::int[]))))
  )";
  return db.Execute(period::FillSlots(kUnaudited, {{"head", period::Table(head)}}),
                    {question.startDate, question.opening ? "true" : "false", question.year,
                     db::Param::IntArray(question.months)})
             .Fields(0)
             .AsText() == "t";
}

}  // namespace

struct MonthSettle::Run {
  bool reprice = false;
  bool production = false;
  // The production-cost amount as the caller typed it.
  std::string amount;
  bool record = true;
  std::string_view orderMessage;
  // Every period in one transaction: a failure leaves every period as it was.
  bool whole = false;
};

Variant MonthSettle::State(int32_t Year, int32_t Month) {
  const Period period = period::PeriodOf(Year, Month);
  return server::frame::GridAnswer(
      "select coalesce(l_tag, 0), coalesce(l_money, 0) from ta_MonthSettle"
      " where l_year = $1 and l_month = $2",
      {period.year, period.month}, 2);
}

Variant MonthSettle::Money(int32_t Year, int32_t Month) {
  const Period period = period::PeriodOf(Year, Month);
  return server::frame::GridAnswer(
      "select coalesce(l_money, 0) from ta_MonthSettle where l_year = $1 and l_month = $2",
      {period.year, period.month}, 1);
}

Variant MonthSettle::IsCanEnter(int32_t Year) {
  return server::frame::AnswerIfCompleted(
      {.transaction = true},
      [&](db::Connection& db, Variant& answer) {
        db::Recordset rs = db.Execute(
            "select coalesce(l_tag, 0) from ta_MonthSettle where l_year = $1 and l_month = 12",
            {static_cast<int64_t>(Year) - 1});
        answer = Variant::Int(rs.IsEOF() ? 0 : rs.Fields(0).AsInt());
      },
      Variant::Int(0));
}

Variant MonthSettle::CanBuildBill(int32_t Year, int32_t Month) {
  return server::frame::AnswerIfCompleted(
      {.transaction = true},
      [&](db::Connection& db, Variant& answer) {
        db::Recordset rs = db.Execute(
            "select 1 from ta_MonthSettle where l_year = $1 and l_month = $2 and l_tag = 1",
            {Year, Month});
        answer = Variant::Int(rs.IsEOF() ? 0 : 1);
      },
      Variant::Int(0));
}

// Every bill and order type, for the months asked (the opening period: the bills dated before
// the start date).
Variant MonthSettle::JudgeIsCanSettle(int32_t Year, const Variant& MonthVar,
                                      const std::string& Date) {
  return server::frame::AnswerIfCompleted(
      {},
      [&](db::Connection& db, Variant& answer) {
        UnauditedQuestion question{.startDate = DateParam(Date).text(), .year = Year};
        for (int32_t number : period::ReadMonthVar(MonthVar)) {
          // A period that is none (month 13, a year 0) is refused, not found empty.
          period::CostMonthOf(period::PeriodOf(Year, number), question.startDate);
          if (number == 0)
            question.opening = true;
          else
            question.months.push_back(number);
        }
        std::vector<int32_t> heads;
        for (db::Recordset rs =
                 db.Execute("select l_id from ta_tablename where l_type in (4, 11) order by l_id");
             !rs.IsEOF(); rs.MoveNext())
          heads.push_back(rs.Fields(0).AsInt());
        for (int32_t head : heads) {
          if (!HasUnauditedBills(db, head, question)) continue;
          answer = Variant::Int(0);
          return;
        }
        answer = Variant::Int(1);
      },
      Variant::Int(0));
}

Variant MonthSettle::Settle(int32_t Year, const Variant& MonthVar, int32_t Version) {
  return RunSettlement({.reprice = Version == 1, .orderMessage = kSettleOrder}, Year, MonthVar);
}

Variant MonthSettle::Settle_FillCB(int32_t Year, const Variant& MonthVar, const std::string&,
                                   int32_t Version) {
  return RunSettlement({.reprice = Version == 1, .record = false, .orderMessage = kCostOrder}, Year,
                       MonthVar);
}

Variant MonthSettle::SettleWhole(int32_t Year, const Variant& MonthVar, int32_t Version,
                                 int32_t Record) {
  return RunSettlement({.reprice = Version == 1,
                        .record = Record != 0,
                        .orderMessage = Record != 0 ? kSettleOrder : kCostOrder,
                        .whole = true},
                       Year, MonthVar);
}

Variant MonthSettle::SettleDW(int32_t Year, const Variant& MonthVar, const std::string& Money) {
  return RunSettlement({.production = true, .amount = Money, .orderMessage = kSettleOrder}, Year,
                       MonthVar);
}

Variant MonthSettle::SettleDW_FillCB(int32_t Year, const Variant& MonthVar,
                                     const std::string& Money) {
  return RunSettlement(
      {.production = true, .amount = Money, .record = false, .orderMessage = kCostOrder}, Year,
      MonthVar);
}

// Period by period, in the order asked. Each period is one transaction: its repricing, its
// costing and its record commit together, so a failure ends the run with the answer 1 and leaves
// that period, and every period after it, as it was; the periods before it stay settled. A whole
// run is one transaction for all of them.
Variant MonthSettle::RunSettlement(const Run& run, int32_t Year, const Variant& MonthVar) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld(Variant::Int(1));
  return server::frame::RunForHost(
      Variant::Int(1), kSettling,
      [&](db::Connection& db, Variant& answer, const HostInfoRecord& host) {
        server::RequireFineRight(db, server::Held(held), server::kMonthEndFunction, kSettleRight);
        const std::vector<Period> periods = PeriodsOf(Year, MonthVar);
        const double amount = run.production ? AmountOf(run.amount) : 0;
        SettlementLock lock(db);
        period::CheckOrder(periods, SettledPeriods(db), host.startDate, period::Direction::Settle,
                           run.orderMessage);
        const CostingMode mode = GetCostType();
        if (run.whole) db.BeginTrans();
        for (const Period& period : periods) {
          const CostMonth month = period::CostMonthOf(period, host.startDate);
          if (!run.whole) db.BeginTrans();
          // The opening period has no rows to reprice. In a whole run a failed
          // repricing fails the run like any other step.
          if (run.reprice && !period.IsOpening()) {
            if (run.whole)
              RepriceBills(db, month);
            else
              RepriceFirst(db, month);
          }
          if (run.production)
            SettleCostMonthDW(db, mode, month, amount);
          else
            SettleCostMonth(db, mode, month);
          if (run.record)
            RecordPeriod(db, period, run.production ? db::Param(amount) : db::Param::Null());
          // The work tables go with each period, as its commit would take them.
          if (run.whole)
            db.Execute("discard temp");
          else
            db.CommitTrans();
        }
        if (run.whole) db.CommitTrans();
        answer = Variant::Int(0);
      });
}

// Repricing opens the period's transaction. Its failure is shown, undone, and the costing goes
// on with the prices as they stand, in the transaction begun anew.
void MonthSettle::RepriceFirst(db::Connection& db, const CostMonth& month) {
  try {
    RepriceBills(db, month);
    return;
  } catch (const db::Error& e) {
    server::ReportDatabaseError(db.DefaultDatabase(), e);
  } catch (...) {
    // Shown by nobody, as any failure other than the database's.
  }
  db.RollbackTrans();
  db.BeginTrans();
}

// All or nothing: the cost rows from each period on go, and the periods are marked reversed.
// The cost columns of the bill rows stay; the next costing of their month writes them again.
Variant MonthSettle::UnSettle(int32_t Year, const Variant& MonthVar) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld(Variant::Int(1));
  return server::frame::RunForHost(
      Variant::Int(1), kReversing,
      [&](db::Connection& db, Variant& answer, const HostInfoRecord& host) {
        server::RequireFineRight(db, server::Held(held), server::kMonthEndFunction, kSettleRight);
        const std::vector<Period> periods = PeriodsOf(Year, MonthVar);
        db.Execute("select pg_advisory_xact_lock(hashtextextended($1, 0))", {kSettlementLock});
        period::CheckOrder(periods, SettledPeriods(db), host.startDate, period::Direction::Reverse,
                           kReverseOrder);
        for (const Period& period : periods) {
          period::ClearCostRows(db, period::CostMonthOf(period, host.startDate));
          db.Execute("update ta_MonthSettle set l_tag = 0 where l_year = $1 and l_month = $2",
                     {period.year, period.month});
        }
        answer = Variant::Int(0);
      });
}

void MonthSettle::SettleCostMonth(db::Connection& db, CostingMode mode, const CostMonth& month) {
  period::CostRun run(db, mode, month);
  run.ClearFromMonth();
  run.RecordReceipts();
  run.AverageCosts();
  run.MoveTransfers();
  run.CostIssues();
  run.ValueCostedTables();
  run.CarryForward();
}

// Read from the account set's directory row in the system database, on a connection of its own.
// A mode that cannot be read stops the run (its message has been shown): costing in a mode the
// account set may not have is no settlement.
CostingMode MonthSettle::GetCostType() {
  Variant mode = Variant::Int(0);
  const bool read = server::RunFrameForHost(
      mode, {.transaction = true},
      [](const HostInfoRecord&) { return server::SystemDatabaseName(); },
      [](db::Connection& db, Variant& answer, const HostInfoRecord& host) {
        for (db::Recordset rs = db.Execute(
                 "select coalesce(l_cbtype, 0) from tz_ztinfo where l_ztid = $1", {host.ztId});
             !rs.IsEOF(); rs.MoveNext())
          answer = Variant::Int(rs.Fields(0).AsInt());
      });
  if (!read) throw RunStopped{};
  return mode.asInt() == 1 ? CostingMode::PerWarehouse : CostingMode::PerProduct;
}

}  // namespace koval
