#include "platform/db/Error.h"

#include "platform/db/ErrorText.h"

namespace koval::db {

Error Error::FromServer(const std::string& text, const std::string& sqlState) {
  // P0001 is a procedure's own RAISE, in our own words.
  const ErrorOrigin origin = SessionLost(sqlState) ? ErrorOrigin::Connection
                             : sqlState == "P0001" ? ErrorOrigin::System
                                                   : ErrorOrigin::Database;
  // A procedure's refusal is its message; where in the procedure it was raised is no news to
  // the operator.
  if (origin == ErrorOrigin::System)
    return Error(text.substr(0, text.find("\nCONTEXT:")), sqlState, origin);
  return Error(text, sqlState, origin);
}

}  // namespace koval::db
