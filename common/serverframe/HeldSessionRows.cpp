/*
 * A process-wide map from row id to computer and lock ties the life of a database lock to its
 * entry: HoldSessionRow adds one, LetGoSessionRows takes them out by computer, and RowsHeldHere
 * and HoldsSessionRow look them up. One mutex guards the map. The noted host row is kept per
 * thread and the count of waits is atomic, so neither needs the mutex.
 */
#include "common/serverframe/HeldSessionRows.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "common/serverframe/ConnectData.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/HeldLock.h"
#include "platform/text/Trim.h"

namespace koval::server {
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

thread_local std::optional<int32_t> hostRow;
std::atomic<int> waitsForRetake{0};

}  // namespace

void HoldSessionRow(int32_t rowId, const std::string& computer) {
  ConnectData helper;
  const std::optional<FrameTarget> system = SystemTarget(helper);
  // Without a target for the system database the row stays unheld, and the caller is not told.
  if (!system) return;
  auto lock = std::make_unique<db::HeldLock>(TargetConnectString(helper, *system), system->user,
                                             system->password, kSessionLockKey, rowId,
                                             "select 1 from l_CurrUser where l_ID = $1");
  // Taken only once the lock object is built, so other threads do not wait for that.
  std::lock_guard guard(heldMutex);
  Holds()[rowId] = Held{computer, std::move(lock)};
}

void LetGoSessionRows(const std::string& computer) {
  // The locks are let go outside the mutex: each is a statement on the server.
  std::map<int32_t, Held> gone;
  // Declared after `gone`, so it is destroyed first: the mutex is free again when the locks in
  // `gone` are destroyed.
  std::lock_guard guard(heldMutex);
  for (auto it = Holds().begin(); it != Holds().end();) {
    if (text::EqualsNoCase(text::Trim(it->second.computer), text::Trim(computer)))
      gone.insert(Holds().extract(it++));
    else
      ++it;
  }
}

std::vector<int32_t> RowsHeldHere() {
  std::vector<int32_t> ids;
  std::lock_guard guard(heldMutex);
  for (const auto& [id, held] : Holds()) ids.push_back(id);
  return ids;
}

bool HoldsSessionRow(int32_t rowId) {
  std::lock_guard guard(heldMutex);
  return Holds().contains(rowId);
}

void NoteWaitForRetake() {
  ++waitsForRetake;
}

int WaitsForRetake() {
  return waitsForRetake.load();
}

void NoteHostRow(std::optional<int32_t> rowId) {
  hostRow = rowId;
}

std::optional<int32_t> HostRow() {
  return hostRow;
}

}  // namespace koval::server
