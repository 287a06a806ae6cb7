#include "server/session/HostRecordCache.h"

#include <mutex>

namespace koval::gatehouse {
namespace {

struct Entry {
  HostRecordCache::Key key;
  uint64_t sessionRowChanges = 0;
  Variant record;
};

std::mutex mutex;
std::optional<Entry> last;

}  // namespace

std::optional<Variant> HostRecordCache::Find(const Key& key, uint64_t sessionRowChanges) {
  std::lock_guard lock(mutex);
  if (!last || last->key != key || last->sessionRowChanges != sessionRowChanges)
    return std::nullopt;
  return last->record;
}

void HostRecordCache::Store(const Key& key, uint64_t sessionRowChanges, const Variant& record) {
  std::lock_guard lock(mutex);
  last = Entry{key, sessionRowChanges, record};
}

}  // namespace koval::gatehouse
