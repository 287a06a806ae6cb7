#include "tests/support/SystemDatabaseCopy.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>

#include "delivered/gatehouse/SystemDatabase.h"
#include "tests/support/TestServer.h"

namespace koval::test {
namespace {

// Named after the delivered SQL, so an edited schema never meets an older template.
std::string TemplateName() {
  char name[64];
  std::snprintf(name, sizeof name, "koval_gatehouse_tpl_%016zx",
                std::hash<std::string_view>{}(delivered::SystemDatabaseSql()));
  return name;
}

const std::string& Template() {
  static const std::string name = [] {
    const TestServer& s = TestServer::Get();
    delivered::CreateSystemDatabase({s.ConnectionString(), s.user, s.password}, TemplateName());
    return TemplateName();
  }();
  return name;
}

std::string NewCopyName() {
  static std::atomic<int> counter{0};
  return "gatehouse_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

}  // namespace

SystemDatabaseCopy::SystemDatabaseCopy() : name_(NewCopyName()) {
  TestServer::Get().CreateDatabase(name_, Template());
  if (const char* old = std::getenv("KOVAL_SYSTEM_DATABASE")) {
    hadName_ = true;
    previousName_ = old;
  }
  setenv("KOVAL_SYSTEM_DATABASE", name_.c_str(), 1);
}

SystemDatabaseCopy::~SystemDatabaseCopy() {
  if (hadName_)
    setenv("KOVAL_SYSTEM_DATABASE", previousName_.c_str(), 1);
  else
    unsetenv("KOVAL_SYSTEM_DATABASE");
  TestServer::Get().DropDatabase(name_);
}

std::shared_ptr<SystemDatabaseCopy> SystemDatabaseCopy::Shared() {
  static std::mutex mutex;
  static std::weak_ptr<SystemDatabaseCopy> shared;
  std::lock_guard lock(mutex);
  std::shared_ptr<SystemDatabaseCopy> copy = shared.lock();
  if (!copy) {
    copy = std::make_shared<SystemDatabaseCopy>();
    shared = copy;
  }
  return copy;
}

void SystemDatabaseCopy::Open(db::Connection& connection) const {
  TestServer::Get().Open(connection, name_);
}

void SystemDatabaseCopy::Exec(const std::string& sql, const db::Params& params) const {
  db::Connection connection;
  Open(connection);
  connection.Execute(sql, params);
}

}  // namespace koval::test
