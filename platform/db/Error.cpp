#include "platform/db/Error.h"

namespace koval::db {

Error Error::FromServer(const std::string& text, const std::string& sqlState) {
  // Class 08 is the connection's; 57P01-57P03 a server shutting down or starting; 53300 a server
  // that takes no more sessions now. P0001 is a procedure's own RAISE, in our own words.
  const bool lost = sqlState.rfind("08", 0) == 0 || sqlState == "57P01" || sqlState == "57P02" ||
                    sqlState == "57P03" || sqlState == "53300";
  const ErrorOrigin origin = lost                  ? ErrorOrigin::Connection
                             : sqlState == "P0001" ? ErrorOrigin::System
                                                   : ErrorOrigin::Database;
  // A procedure's refusal is its message; where in the procedure it was raised is no news to
  // the operator.
  if (origin == ErrorOrigin::System)
    return Error(text.substr(0, text.find("\nCONTEXT:")), sqlState, origin);
  return Error(text, sqlState, origin);
}

}  // namespace koval::db
