#pragma once
#include <stdexcept>
#include <string>

namespace koval::db {

// A database error carrying the server's (or the client library's) own message text, as the
// provider's error description was shown to the operator.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message, std::string sqlState = {})
      : std::runtime_error(message), sqlState_(std::move(sqlState)) {}
  const std::string& sqlState() const { return sqlState_; }

 private:
  std::string sqlState_;
};

}  // namespace koval::db
