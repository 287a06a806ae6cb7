#pragma once
// An account set of a test's own: a copy of the delivered account-set database, made from a
// template database that is built once per test server (whoever needs it first builds it, under
// a lock). Its name is what "Nadrel%04d" gives for ztId, in lower case, so the methods called on
// a workstation logged in to ztId reach it. Dropped when the test ends.
#include <string>

#include "platform/db/Connection.h"

namespace koval::test {

class AccountSet {
 public:
  AccountSet();
  ~AccountSet();
  AccountSet(const AccountSet&) = delete;
  AccountSet& operator=(const AccountSet&) = delete;

  int ztId() const { return ztId_; }
  const std::string& name() const { return name_; }
  void Open(db::Connection& connection) const;
  // Runs a statement on the account set outside any method.
  void Exec(const std::string& sql, const db::Params& params = {}) const;

  // The template every copy is made from.
  static const std::string& TemplateName();

 private:
  int ztId_;
  std::string name_;
};

}  // namespace koval::test
