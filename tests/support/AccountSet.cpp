#include "tests/support/AccountSet.h"

#include <unistd.h>

#include <atomic>

#include "common/serverframe/ConnectData.h"
#include "delivered/account/AccountSetDatabase.h"
#include "platform/text/Trim.h"
#include "tests/support/TestServer.h"

namespace koval::test {

const std::string& AccountSet::TemplateName() {
  static const std::string name = [] {
    const TestServer& s = TestServer::Get();
    // Named after what the builder makes, so an edited bill set never meets an older template.
    const std::string templateName = "koval_account_tpl_" + delivered::AccountSetFingerprint();
    delivered::CreateAccountSetDatabase({s.ConnectionString(), s.user, s.password}, templateName);
    return templateName;
  }();
  return name;
}

AccountSet::AccountSet() {
  // Unique across the processes ctest runs in parallel, and apart from the scratch databases; a
  // process running a shard of cases does not take a number again before its hundredth set, so no
  // case meets what the process kept of an earlier case's set.
  static std::atomic<int> counter{0};
  ztId_ = 2000000 + (static_cast<int>(getpid()) % 90000) * 100 + counter++ % 100;
  name_ = text::AsciiLower(server::AccountSetDatabaseName(ztId_));
  TestServer::Get().CreateDatabase(name_, TemplateName());
}

AccountSet::~AccountSet() {
  TestServer::Get().DropDatabase(name_);
}

void AccountSet::Open(db::Connection& connection) const {
  TestServer::Get().Open(connection, name_);
}

void AccountSet::Exec(const std::string& sql, const db::Params& params) const {
  db::Connection connection;
  Open(connection);
  connection.Execute(sql, params);
}

}  // namespace koval::test
