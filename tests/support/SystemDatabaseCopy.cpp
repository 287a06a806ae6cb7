#include "tests/support/SystemDatabaseCopy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "common/serverframe/HeldSessionRows.h"
#include "common/serverframe/MethodFrame.h"
#include "delivered/gatehouse/SystemDatabase.h"
#include "platform/db/ConnectionString.h"
#include "tests/support/Catalogue.h"
#include "tests/support/DatabaseSnapshot.h"
#include "tests/support/PooledSessions.h"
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

// What a case could change in a database beyond its tables' rows and the definitions the
// snapshots read, each as lines: columns' defaults and constraints, triggers switched off,
// relations, schemas, types and routines anywhere outside the system's own schemas (with their
// owners and rights), policies, rules, extensions, event triggers, large objects, the database's
// own settings and rights, and objects of the kinds no line names, by their number.
constexpr const char* kCatalogue =
    "select 'column ' || a.attrelid::regclass || '.' || a.attname || ' ' || a.attnotnull || ' '"
    " || a.attidentity::text || a.attgenerated::text || ' ' || coalesce(pg_get_expr(d.adbin, d.adrelid), '')"
    " from pg_attribute a join pg_class c on c.oid = a.attrelid"
    " left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum"
    " where a.attnum > 0 and not a.attisdropped and c.relpersistence <> 't'"
    " and c.relnamespace not in ('pg_catalog'::regnamespace, 'information_schema'::regnamespace)"
    " union all select 'trigger state ' || tgrelid::regclass || ' ' || tgname || ' ' || tgenabled::text"
    " from pg_trigger"
    " union all select 'relation ' || c.oid::regclass || ' ' || c.relkind::text || ' '"
    " || c.relowner::regrole || ' ' || coalesce(c.relacl::text, '') || ' ' || c.relrowsecurity"
    " || c.relforcerowsecurity || ' ' || coalesce(array_to_string(c.reloptions, ','), '')"
    " from pg_class c where c.relpersistence <> 't'"
    " and c.relnamespace not in ('pg_catalog'::regnamespace, 'information_schema'::regnamespace,"
    " 'pg_toast'::regnamespace)"
    " union all select 'schema ' || nspname || ' ' || nspowner::regrole || ' '"
    " || coalesce(nspacl::text, '') from pg_namespace"
    " where nspname not like 'pg\\_temp\\_%' and nspname not like 'pg\\_toast\\_temp\\_%'"
    " union all select 'type ' || t.oid::regtype || ' ' || t.typtype::text from pg_type t"
    " join pg_namespace n on n.oid = t.typnamespace where n.nspname not in ('pg_catalog',"
    " 'information_schema', 'pg_toast') and n.nspname not like 'pg\\_temp\\_%'"
    " and n.nspname not like 'pg\\_toast\\_temp\\_%'"
    " union all select 'routine ' || p.oid::regprocedure || ' ' || md5(p.prosrc) || ' '"
    " || p.proowner::regrole || ' ' || coalesce(p.proacl::text, '') from pg_proc p"
    " where p.pronamespace not in ('pg_catalog'::regnamespace, 'information_schema'::regnamespace)"
    " union all select 'policy ' || polrelid::regclass || ' ' || polname || ' ' || polcmd::text || ' '"
    " || coalesce(pg_get_expr(polqual, polrelid), '') || ' '"
    " || coalesce(pg_get_expr(polwithcheck, polrelid), '') from pg_policy"
    " union all select 'rule ' || schemaname || '.' || tablename || ' ' || rulename || ' '"
    " || md5(definition) from pg_rules where schemaname <> 'pg_catalog'"
    " union all select 'extension ' || extname || ' ' || extversion from pg_extension"
    " union all select 'event trigger ' || evtname || ' ' || evtenabled::text from pg_event_trigger"
    " union all select 'large objects ' || count(*) from pg_largeobject_metadata"
    " union all select 'database ' || datallowconn || ' ' || datconnlimit || ' '"
    " || coalesce(datacl::text, '') || ' ' || datistemplate || ' ' || datdba::regrole"
    " from pg_database where datname = current_database()"
    " union all select 'setting ' || setrole || ' ' || array_to_string(setconfig, ',')"
    " from pg_db_role_setting s join pg_database d on d.oid = s.setdatabase"
    " where d.datname = current_database()"
    " union all select 'object ' || k || ' ' || o from (select 'cast' k, oid o from pg_cast"
    " union all select 'operator', oid from pg_operator union all select 'collation', oid"
    " from pg_collation union all select 'conversion', oid from pg_conversion"
    " union all select 'operator class', oid from pg_opclass union all select 'access method',"
    " oid from pg_am union all select 'text search', oid from pg_ts_config"
    " union all select 'statistics', oid from pg_statistic_ext union all select 'default rights',"
    " oid from pg_default_acl union all select 'foreign server', oid from pg_foreign_server"
    " union all select 'publication', oid from pg_publication union all select 'language', oid"
    " from pg_language union all select 'transform', oid from pg_transform) objects"
    " where o >= 16384"
    " order by 1";

// Everything the copy holds but where its sequences stand.
std::vector<std::string> StateOf(db::Connection& db) {
  std::vector<std::string> lines;
  for (std::string& line : DatabaseSnapshot(db))
    if (!line.starts_with("sequence ")) lines.push_back(std::move(line));
  for (std::string& line : DefinitionsSnapshot(db)) lines.push_back(std::move(line));
  for (std::string& line : Rows(db, kCatalogue)) lines.push_back(std::move(line));
  return lines;
}

// Each sequence: "name|last value or unused|start|cache".
std::vector<std::string> SequencesOf(db::Connection& db) {
  return Rows(db,
              "select format('%I.%I', schemaname, sequencename),"
              " coalesce(last_value::text, 'unused'), start_value, cache_size from pg_sequences"
              " order by 1");
}

// The TCP ports of the connections this process holds open.
std::set<int> OwnPorts() {
  std::set<std::string> sockets;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    std::error_code unread;
    const std::string target = std::filesystem::read_symlink(entry.path(), unread).string();
    if (target.starts_with("socket:[") && target.ends_with("]"))
      sockets.insert(target.substr(8, target.size() - 9));
  }
  std::set<int> ports;
  for (const char* table : {"/proc/self/net/tcp", "/proc/self/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // the headings
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
      fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
          timeout >> inode;
      if (sockets.count(inode) && local.find(':') != std::string::npos)
        ports.insert(std::stoi(local.substr(local.rfind(':') + 1), nullptr, 16));
    }
  }
  return ports;
}

// Whether every other session on the database is this process's own and idle (in no
// transaction), and no session holds an advisory lock there or left a prepared transaction.
bool OnlyOwnIdleSessions(db::Connection& db, const std::string& name) {
  const std::set<int> own = OwnPorts();
  for (const std::string& row :
       Rows(db,
            "select coalesce(client_port, -1), coalesce(state, '') from pg_stat_activity"
            " where datname = $1 and pid <> pg_backend_pid()",
            {name})) {
    const std::vector<std::string> cells = Cells(row);
    if (cells.size() != 2 || !own.count(std::stoi(cells[0])) || cells[1] != "idle") return false;
  }
  return Rows(db,
              "select 1 from pg_locks l join pg_database d on d.oid = l.database"
              " where d.datname = $1 and l.locktype = 'advisory'"
              " union all select 1 from pg_prepared_xacts where database = $1",
              {name})
      .empty();
}

db::Login ServerLogin() {
  const TestServer& s = TestServer::Get();
  return {db::ParseConnectionString(s.ConnectionString()), s.user, s.password};
}

// The copy the process keeps between its cases, and what it held when it was new: its state,
// its sequences and each table's rows (as row texts, in the order they lie in the table).
struct KeptCopy {
  std::string name;
  std::vector<std::string> state;
  std::vector<std::string> sequences;
  std::map<std::string, std::vector<std::string>> rows;
};

constexpr std::string_view kTableLine = "table ", kRowsLine = "rows ";

// The table a "table t: ..." or "rows t: ..." line of the state names.
std::string TableOf(const std::string& line, std::string_view kind) {
  return line.substr(kind.size(), line.find(": ") - kind.size());
}

KeptCopy NewKeptCopy(db::Connection& db, std::string name) {
  KeptCopy copy{std::move(name), StateOf(db), SequencesOf(db), {}};
  for (const std::string& line : copy.state)
    if (line.starts_with(kTableLine)) {
      const std::string table = TableOf(line, kTableLine);
      copy.rows[table] = Rows(db, "select t::text from " + db::Connection::QuoteIdentifier(table) +
                                      " t order by t.ctid");
    }
  return copy;
}

// Puts the rows of the tables whose rows differ back as they were and the sequences where they
// stood, when nothing else differs: false when something else does.
bool PutBack(db::Connection& db, const KeptCopy& copy) {
  const std::vector<std::string> state = StateOf(db);
  if (state.size() != copy.state.size()) return false;
  std::vector<std::string> changed;
  for (size_t i = 0; i < state.size(); ++i) {
    if (state[i] == copy.state[i]) continue;
    if (!state[i].starts_with(kRowsLine) || !copy.state[i].starts_with(kRowsLine) ||
        TableOf(state[i], kRowsLine) != TableOf(copy.state[i], kRowsLine))
      return false;
    changed.push_back(TableOf(state[i], kRowsLine));
  }
  if (!changed.empty()) {
    db.BeginTrans();
    // Neither the tables' own triggers nor the checks of their references run meanwhile: the
    // rows come back as they were.
    db.Execute("set local session_replication_role = replica");
    for (const std::string& table : changed) {
      const std::string quoted = db::Connection::QuoteIdentifier(table);
      db.Execute("delete from " + quoted);
      for (const std::string& row : copy.rows.at(table))
        db.Execute("insert into " + quoted + " overriding system value select ($1::" + quoted +
                       ").*",
                   {row});
    }
    db.CommitTrans();
  }
  const std::vector<std::string> sequences = SequencesOf(db);
  if (sequences.size() != copy.sequences.size()) return false;
  for (size_t i = 0; i < sequences.size(); ++i) {
    const std::vector<std::string> was = Cells(copy.sequences[i]);
    // Values a session drew ahead would outlive a put-back.
    if (was.at(3) != "1" || Cells(sequences[i]).at(0) != was.at(0)) return false;
    if (sequences[i] == copy.sequences[i]) continue;
    const bool used = was.at(1) != "unused";
    db.Execute("select setval($1::regclass, $2::bigint, $3)",
               {was.at(0), used ? was.at(1) : was.at(2), used});
  }
  return changed.empty() || StateOf(db) == copy.state;
}

// Whether the kept copy is again as it was new, for the process's next user: the rows a case
// changed and the sequences are put back; the pooled sessions this process keeps on it are made
// clean and the process forgets the login it read there and its listening there.
bool MadeAsNew(const KeptCopy& copy) {
  if (!server::RowsHeldHere().empty()) return false;
  try {
    ResetIdleSessions(ServerLogin(), copy.name);
    {
      db::Connection db;
      TestServer::Get().Open(db, copy.name);
      if (!OnlyOwnIdleSessions(db, copy.name) || !PutBack(db, copy)) return false;
    }
    ResetIdleSessions(ServerLogin(), copy.name);
  } catch (const std::exception&) {
    return false;  // what could not be looked at or put back is not taken for clean
  }
  // The listening session would have heard this case's changes on a copy a new one never
  // listened to: the process starts listening anew, as with a new copy.
  server::ForgetFrameHostPlace();
  return true;
}

// Drops the kept copy when the program's cases have ended.
class KeptCopyDropped : public ::testing::EmptyTestEventListener {
 public:
  explicit KeptCopyDropped(std::optional<KeptCopy>& kept, std::mutex& mutex)
      : kept_(kept), mutex_(mutex) {}
  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    std::lock_guard lock(mutex_);
    if (kept_) TestServer::Get().DropDatabase(kept_->name);
    kept_.reset();
  }

 private:
  std::optional<KeptCopy>& kept_;
  std::mutex& mutex_;
};

}  // namespace

SystemDatabaseCopy::SystemDatabaseCopy() : name_(NewCopyName()) {
  TestServer::Get().CreateDatabase(name_, Template());
  Name();
}

SystemDatabaseCopy::SystemDatabaseCopy(Kept, std::string name)
    : name_(std::move(name)), kept_(true) {
  Name();
}

void SystemDatabaseCopy::Name() {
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
  if (!kept_) TestServer::Get().DropDatabase(name_);
}

std::shared_ptr<SystemDatabaseCopy> SystemDatabaseCopy::Shared() {
  static std::mutex mutex;
  static std::weak_ptr<SystemDatabaseCopy> shared;
  static std::optional<KeptCopy> kept;
  std::lock_guard lock(mutex);
  std::shared_ptr<SystemDatabaseCopy> copy = shared.lock();
  if (copy) return copy;
  if (kept && !MadeAsNew(*kept)) {
    TestServer::Get().DropDatabase(kept->name);
    kept.reset();
  }
  if (!kept) {
    static const bool droppedAtTheEnd = [] {
      ::testing::UnitTest::GetInstance()->listeners().Append(new KeptCopyDropped(kept, mutex));
      return true;
    }();
    (void)droppedAtTheEnd;
    const std::string name = NewCopyName();
    TestServer::Get().CreateDatabase(name, Template());
    try {
      db::Connection db;
      TestServer::Get().Open(db, name);
      kept = NewKeptCopy(db, name);
    } catch (const std::exception&) {
      TestServer::Get().DropDatabase(name);
      throw;
    }
  }
  copy = std::shared_ptr<SystemDatabaseCopy>(new SystemDatabaseCopy(Kept{}, kept->name));
  shared = copy;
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
