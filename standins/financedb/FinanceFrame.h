#pragma once
// The frames of the finance program's services (the stand-ins of its servers). They run on the
// database server of this workstation's login, with the password of its settings file:
// - on the finance directory;
// - on the finance database this computer works in: the one its finance login names (the set
//   and the year of the accounting period in its online record), or, before any finance login,
//   that of the client's account set and login year.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/serverframe/HostFrame.h"

namespace koval::financedb {

bool RunOnDirectory(Variant& answer, const server::FrameOptions& options,
                    const server::HostWork& work);
bool RunOnFinanceDatabase(Variant& answer, const server::FrameOptions& options,
                          const server::HostWork& work);

inline const server::FrameOptions kInTransaction{.transaction = true};

// The answer of a service there: what its work set once the call completed, the preset
// otherwise (frame::Run's rule).
Variant AnswerOnDirectory(Variant preset, const server::FrameOptions& options,
                          const server::FrameWork& work);
Variant AnswerOnFinanceDatabase(Variant preset, const server::FrameOptions& options,
                                const server::FrameWork& work);

// The same on a finance database a caller names (a name made by the rule of
// FinanceDatabaseName), on the server and login the caller names; no password travels in a
// call: it comes from the settings file. A name of any other shape is refused.
bool RunOnNamedDatabase(Variant& answer, const server::FrameOptions& options,
                        const std::string& server, const std::string& user,
                        const std::string& database, const server::FrameWork& work);

// Whether a text is the name of a finance database of a set and year.
bool IsFinanceDatabaseName(const std::string& name);

// Whether a text is a decimal amount, whole and finite: the database's numeric type would take
// "NaN" too.
bool IsAmountText(std::string_view text);

// Ids and numbers of the finance databases are taken as the largest plus one; the writers of
// one table take their turns under this transaction-scoped lock.
void LockNumbering(db::Connection& db, const std::string& table);

}  // namespace koval::financedb
