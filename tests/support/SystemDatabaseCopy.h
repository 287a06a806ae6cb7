#pragma once
// A system database of a test's own: a copy of the delivered one, made from a template database
// that is built once per test server (whoever needs it first builds it, under a lock). While a
// copy lives, KOVAL_SYSTEM_DATABASE names it, so Gatehouse works on it.
#include <memory>
#include <string>

#include "platform/db/Connection.h"

namespace koval::test {

class SystemDatabaseCopy {
 public:
  SystemDatabaseCopy();
  // Drops the copy and restores KOVAL_SYSTEM_DATABASE.
  ~SystemDatabaseCopy();
  SystemDatabaseCopy(const SystemDatabaseCopy&) = delete;
  SystemDatabaseCopy& operator=(const SystemDatabaseCopy&) = delete;

  // The copy every workstation of this process shares while any of them lives: workstations of
  // one installation share its system database. Once none lives, the process keeps the copy with
  // its sessions for the next case, and hands it out again only as a new copy would be: nothing
  // in it changed (rows, sequences, definitions, rights, settings), no session on it but this
  // process's own idle ones, which are made as clean as new, no lock held, no session row held
  // here. Anything else, or a doubt, and it is dropped and a new copy made.
  static std::shared_ptr<SystemDatabaseCopy> Shared();

  const std::string& name() const { return name_; }
  void Open(db::Connection& connection) const;
  // Runs statements on the copy outside any method.
  void Exec(const std::string& sql, const db::Params& params = {}) const;

 private:
  struct Kept {};
  // Names the process's kept copy while it lives; does not drop it.
  SystemDatabaseCopy(Kept, std::string name);
  void Name();

  std::string name_;
  std::string previousName_;
  bool hadName_ = false;
  bool kept_ = false;
};

}  // namespace koval::test
