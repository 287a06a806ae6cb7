// Cases run one after another in one process, as a shard runs them: each of the first leaves the
// copy of the system database it was handed changed in one way; Next tells which copy it was
// handed and checks that it holds what a new copy holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/db/Connection.h"
#include "tests/support/DatabaseSnapshot.h"
#include "tests/support/SystemDatabaseCopy.h"

namespace koval::test {
namespace {

std::shared_ptr<SystemDatabaseCopy> Handed() {
  std::shared_ptr<SystemDatabaseCopy> copy = SystemDatabaseCopy::Shared();
  std::printf("[ copy ] %s\n", copy->name().c_str());
  std::fflush(stdout);
  return copy;
}

// A session of this process left on the copy after its case, as a leaked connection leaves it.
void LeaveSession(const SystemDatabaseCopy& copy, const char* statement) {
  auto* left = new db::Connection;
  copy.Open(*left);
  left->Execute(statement);
}

TEST(KeptSystemDatabase, ChangesRowsAndSequences) {
  const auto copy = Handed();
  copy->Exec("insert into l_CurrUser (l_ZtID, l_ComputerName) values (1, 'LEFT-BEHIND')");
  copy->Exec("insert into TZ_ZtInfo (l_ZtNumber, l_ZtName) values (7, '留下的账套')");
  copy->Exec("update TZ_ZtInfo set l_ZtName = '改过的名字' where l_ZtID = 1");
  copy->Exec("delete from l_Administrator");
}

TEST(KeptSystemDatabase, ChangesADefinition) {
  Handed()->Exec("alter table TZ_ZtInfo alter column l_IsUse set default 1");
}

TEST(KeptSystemDatabase, SwitchesATriggerOff) {
  Handed()->Exec("alter table l_CurrUser disable trigger l_curruser_notice");
}

TEST(KeptSystemDatabase, LeavesALockHeld) {
  LeaveSession(*Handed(), "select pg_advisory_lock(4242)");
}

TEST(KeptSystemDatabase, LeavesATransactionOpen) {
  LeaveSession(*Handed(), "/* opened by statement text */ begin");
}

TEST(KeptSystemDatabase, SetsADatabaseSetting) {
  const auto copy = Handed();
  copy->Exec("alter database " + db::Connection::QuoteIdentifier(copy->name()) +
             " set statement_timeout = 4321");
}

TEST(KeptSystemDatabase, Next) {
  const auto copy = Handed();
  SystemDatabaseCopy fresh;
  db::Connection kept, made;
  copy->Open(kept);
  fresh.Open(made);
  EXPECT_EQ(DatabaseSnapshot(kept), DatabaseSnapshot(made));
  EXPECT_EQ(DefinitionsSnapshot(kept), DefinitionsSnapshot(made));
  for (const char* probe :
       {"select string_agg(tgname || tgenabled::text, ',' order by tgname) from pg_trigger",
        "select coalesce(string_agg(array_to_string(setconfig, ','), ';'), '') from"
        " pg_db_role_setting s join pg_database d on d.oid = s.setdatabase"
        " where d.datname = current_database()",
        "select count(*) from pg_locks l join pg_database d on d.oid = l.database"
        " where d.datname = current_database() and l.locktype = 'advisory'",
        "select count(*) from pg_stat_activity where datname = current_database()"
        " and state <> 'idle' and pid <> pg_backend_pid()"})
    EXPECT_EQ(kept.Execute(probe).Fields(0).AsText(), made.Execute(probe).Fields(0).AsText())
        << probe;
}

}  // namespace
}  // namespace koval::test
