#include "server/session/SessionHolds.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "common/serverframe/ConnectData.h"
#include "common/serverframe/HeldSessionRows.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/HeldLock.h"
#include "platform/text/Trim.h"

namespace koval::gatehouse {
namespace {

struct Held {
  std::string computer;
  std::unique_ptr<db::HeldLock> lock;
};

std::mutex heldMutex;
// Never destroyed: the locks' session ends with the process.
std::map<int32_t, Held>& Holds() {
  static auto* holds = new std::map<int32_t, Held>;
  return *holds;
}

}  // namespace

void HoldSessionRow(int32_t rowId, const std::string& computer) {
  server::ConnectData helper;
  const std::optional<server::FrameTarget> system = server::SystemTarget(helper);
  if (!system) return;
  auto lock = std::make_unique<db::HeldLock>(server::TargetConnectString(helper, *system),
                                             system->user, system->password, kSessionLockKey, rowId,
                                             "select 1 from l_CurrUser where l_ID = $1");
  std::lock_guard guard(heldMutex);
  Holds()[rowId] = Held{computer, std::move(lock)};
  server::NoteSessionRowHeld(computer, true);
}

void LetGoSessionRows(const std::string& computer) {
  std::map<int32_t, Held> gone;
  {
    std::lock_guard guard(heldMutex);
    for (auto it = Holds().begin(); it != Holds().end();) {
      if (text::EqualsNoCase(text::TrimRight(it->second.computer), text::TrimRight(computer))) {
        gone.insert(Holds().extract(it++));
      } else {
        ++it;
      }
    }
  }
  server::NoteSessionRowHeld(computer, false);
}

std::vector<int32_t> RowsHeldHere() {
  std::vector<int32_t> ids;
  std::lock_guard guard(heldMutex);
  for (const auto& [id, held] : Holds()) ids.push_back(id);
  return ids;
}

std::string ServingSession(std::string_view alias, std::string_view heldHere) {
  const std::string a(alias);
  return "(" + a + ".l_ID = ANY(" + std::string(heldHere) + ") OR " + LiveSession(alias) +
         " OR pg_postmaster_start_time() > now() - interval '" + std::to_string(kRetakeSeconds) +
         " seconds')";
}

std::string LiveSession(std::string_view alias) {
  const std::string a(alias);
  return "exists (select 1 from pg_locks as h where h.locktype = 'advisory' and h.granted"
         " and h.database = (select oid from pg_database where datname = current_database())"
         " and h.classid = " +
         std::to_string(kSessionLockKey) + " and h.objid = " + a + ".l_ID::oid and h.objsubid = 2)";
}

db::Recordset WorkstationsIn(db::Connection& db, int32_t ztId) {
  return db.Execute(
      "SELECT DISTINCT trim(l_ComputerName::text) FROM l_CurrUser AS s WHERE l_ZtID = $1 AND " +
          LiveSession("s") + " ORDER BY 1",
      {ztId});
}

}  // namespace koval::gatehouse
