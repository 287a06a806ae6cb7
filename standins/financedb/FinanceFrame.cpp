/*
 * Runs a caller's work on the finance directory or on the finance database of a set and year.
 * RunOn finds the host record, makes a connection target from it, puts in the database name and
 * hands over to server::RunFrameOn. The Answer functions adapt works that take no host record and
 * return the answer itself. RunOnNamedDatabase goes without the host record and takes server, user
 * and database from its caller.
 */
#include "standins/financedb/FinanceFrame.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/system/ComputerName.h"
#include "platform/text/Trim.h"
#include "standins/financedb/FinanceDatabase.h"

namespace koval::financedb {
namespace {

// The finance login of this computer, when the directory knows one.
std::optional<std::string> OnlineDatabase(server::ConnectData& helper,
                                          const server::FrameTarget& target) {
  try {
    db::Connection directory;
    directory.Open(helper.GetConnectString(target.server), target.user, target.password);
    directory.SetDefaultDatabase(FinanceDirectoryName());
    // Computer names match in either case. Nulls are read as 0, so a row with gaps still yields a
    // name; set 7 with a login in 2024 yields FerrowSoft00072024.
    db::Recordset rs = directory.Execute(
        "select coalesce(l_ZtID, 0), coalesce(extract(year from l_LoginTime)::int, 0)"
        " from TA_OnlineInfo where lower(l_ComputerName) = lower($1)",
        {sys::ComputerName()});
    if (rs.IsEOF()) return std::nullopt;
    return FinanceDatabaseName(rs.Fields(0).AsInt(), rs.Fields(1).AsInt());
  } catch (const std::exception&) {
    // No directory on this server (the finance program was never installed here): the client's
    // own account set and year stand for the finance login.
    return std::nullopt;
  }
}

// A work that needs no host record.
server::HostWork WithoutHost(const server::FrameWork& work) {
  // Holds the work by reference, so the result must not outlive the work passed in. The callers
  // use it within a single call.
  return [&work](db::Connection& db, Variant& answer, const HostInfoRecord&) { work(db, answer); };
}

bool RunOn(Variant& answer, const server::FrameOptions& options, const server::HostWork& work,
           bool directory) {
  server::ConnectData helper;
  const std::optional<HostInfoRecord> host = server::FrameHost(helper);
  // Without a host record there is no target to build; the answer has not been touched at this
  // point.
  if (!host) return false;
  server::FrameTarget target = server::HostTarget(helper, *host);
  if (directory) {
    target.database = FinanceDirectoryName();
  } else {
    // The directory's online entry decides first. Otherwise the host record's own set is used,
    // with the number its loginTime starts with as the year.
    target.database =
        OnlineDatabase(helper, target)
            .value_or(FinanceDatabaseName(host->ztId, text::LeadingInt(host->loginTime)));
  }
  return server::RunFrameOn(helper, target, answer, options,
                            [&](db::Connection& db, Variant& result) { work(db, result, *host); });
}

}  // namespace

bool RunOnDirectory(Variant& answer, const server::FrameOptions& options,
                    const server::HostWork& work) {
  return RunOn(answer, options, work, true);
}

bool RunOnFinanceDatabase(Variant& answer, const server::FrameOptions& options,
                          const server::HostWork& work) {
  return RunOn(answer, options, work, false);
}

Variant AnswerOnDirectory(Variant preset, const server::FrameOptions& options,
                          const server::FrameWork& work) {
  // The success flag is dropped: with no host record the caller gets the preset back unchanged.
  RunOn(preset, options, WithoutHost(work), true);
  return preset;
}

Variant AnswerOnFinanceDatabase(Variant preset, const server::FrameOptions& options,
                                const server::FrameWork& work) {
  RunOn(preset, options, WithoutHost(work), false);
  return preset;
}

bool IsFinanceDatabaseName(const std::string& name) {
  constexpr std::string_view kPrefix = "ferrowsoft";
  // Needs at least 8 digits after the prefix and nothing else: "FerrowSoft00072024" passes, while
  // the bare "FerrowSoft" and a name with a letter after the prefix fail.
  const std::string lower = text::AsciiLower(name);
  // The set's number has four digits or more, the year four.
  if (lower.size() < kPrefix.size() + 8 || lower.compare(0, kPrefix.size(), kPrefix) != 0)
    return false;
  return lower.find_first_not_of("0123456789", kPrefix.size()) == std::string::npos;
}

bool RunOnNamedDatabase(Variant& answer, const server::FrameOptions& options,
                        const std::string& server, const std::string& user,
                        const std::string& database, const server::FrameWork& work) {
  // The name comes from the caller, so it is checked before a password is looked up or a
  // connection made; without this the work could run on any database of the server.
  if (!IsFinanceDatabaseName(database)) {
    server::Refuse();
    return false;
  }
  server::ConnectData helper;
  const server::FrameTarget target{server, user, helper.PasswordFor(server, user, ""),
                                   text::AsciiLower(database)};
  return server::RunFrameOn(helper, target, answer, options, work);
}

bool IsAmountText(std::string_view text) {
  if (text.empty()) return false;
  const std::string whole(text);
  char* end = nullptr;
  const double value = std::strtod(whole.c_str(), &end);
  // The number must reach the very end of the text, so "5 " fails, though strtod skips leading
  // blanks and " 5" passes. Infinity and NaN parse but are no amounts.
  return end == whole.c_str() + whole.size() && std::isfinite(value);
}

// PostgreSQL holds this lock until the transaction ends, so call it inside one and before reading
// the last number used; a second caller for the same table then waits for the first to finish.
// Outside a transaction it would be released with the statement. It holds back only those who ask
// for it, and the lower-cased name makes different spellings of a table share one lock.
void LockNumbering(db::Connection& db, const std::string& table) {
  db.Execute("select pg_advisory_xact_lock(hashtextextended($1, 0))",
             {"koval.finance.numbering." + text::AsciiLower(table)});
}

}  // namespace koval::financedb
