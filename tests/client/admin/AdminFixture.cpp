/*
 * Reserves an account-set number through a PostgreSQL advisory lock, which the object's own
 * connection holds for its lifetime. A number whose database already exists is unlocked and passed
 * over. The destructor drops the database before the connection closes, so the number is still
 * locked meanwhile.
 */
#include "tests/client/admin/AdminFixture.h"

#include <unistd.h>

#include "common/serverframe/ConnectData.h"
#include "platform/text/Trim.h"
#include "server/admin/vaultkeep/DatabaseDump.h"
#include "tests/support/TestServer.h"

namespace koval::client {

// The same lock space as the account-set creation's own tests, so the two never meet.
ReservedSetNumber::ReservedSetNumber() {
  test::TestServer::Get().Open(lock_);
  lock_.MarkSessionState();
  // Starts between 1000 and 8999 by process id, so parallel processes seldom try the same numbers;
  // after 9999 it goes on at 1.
  for (int32_t n = 1000 + getpid() % 8000;; n = n % 9999 + 1) {
    if (lock_.Execute("select pg_try_advisory_lock(7243, $1)", {n}).Fields(0).AsText() != "t")
      continue;
    number_ = n;
    if (!vaultkeep::DatabaseExists(lock_, Database())) return;
    lock_.Execute("select pg_advisory_unlock(7243, $1)", {n});
  }
}

ReservedSetNumber::~ReservedSetNumber() {
  test::TestServer::Get().DropDatabase(Database());
}

std::string ReservedSetNumber::Database() const {
  return text::AsciiLower(server::AccountSetDatabaseName(number_));
}

}  // namespace koval::client
