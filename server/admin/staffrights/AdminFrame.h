#pragma once
// The frames of the operator services' methods (Staffrights and Rightsdesk). Their answers, as
// every frame's, count only once the call completed (common/serverframe/MethodFrame.h): a call that
// stopped answers its preset, never what the work had set before the stop.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/CellText.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/com/Variant.h"

namespace koval::admin {

inline const server::FrameOptions kInTransaction{.transaction = true};
inline const server::FrameOptions kNoTransaction{};

// Every row of one statement, `columns` cells each by the rule, as a PackedGrid.
Variant Grid(db::Connection& db, std::string_view sql, const db::Params& params, int columns,
             CellRule rule);

// The same in a transaction of its own on the login's account set; nothing when that failed.
Variant GridOfAccountSet(std::string_view sql, const db::Params& params, int columns,
                         CellRule rule);

// One statement in a transaction of its own on the login's account set; answers nothing, done or
// not (a failure shows the server's message).
Variant ExecuteOnAccountSet(std::string_view sql, const db::Params& params);

// The words for a code that chooses none of a change's columns: "<code>" and the codes there are
// (`choices`, each with the column it chooses).
std::string UnknownCode(int32_t code, std::string_view choices);

// A server address with the login to use on it, as the caller passed them: the login dialog's
// methods are given these, so they work before anyone has logged in.
struct DatabaseLogin {
  std::string server;
  std::string user;
  std::string password;
};

// On `database` of the login's server.
Variant OnDatabase(const DatabaseLogin& login, const std::string& database, Variant preset,
                   const server::FrameOptions& options, const server::FrameWork& work);

}  // namespace koval::admin
