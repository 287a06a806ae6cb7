#pragma once
// The account set's definition stamp: a value that every transaction writing the definition
// tables (ta_tablename, ta_tablestruct, ta_billstruct) changes, by trigger, as it writes them. A
// call that keeps something read from the definitions between calls (a bill type's save layout,
// a query's columns) reads the stamp in a statement it runs anyway and uses what it kept only
// while the stamp is still the one it was read under: a definition another workstation changed
// serves the first call that starts after the change committed, at no round trip of its own.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/db/Connection.h"

namespace koval::server {

// The stamp as read; nullopt where the set has none, and then nothing is kept.
using DefinitionStamp = std::optional<int64_t>;

// The stamp as an SQL expression, for a statement the call runs anyway.
inline constexpr std::string_view kDefinitionStampSql =
    "(select l_stamp from ta_DefinitionStamp limit 1)";

// The stamp a statement selected (NULL: none).
DefinitionStamp StampOf(const db::Field& field);

// Where a stamp starts. A new set starts at 0, so two sets made alike are alike to the byte; a set
// that gains it later starts at a random value, since a process may have kept definitions of
// another set that stood under its name (a backup restored over it) at 0.
enum class FirstStamp { NewSet, OlderSet };

// Makes the stamp table, its row, its function and its triggers where they are missing; asks the
// catalogue first, so a set that has them is not locked.
void MakeDefinitionStamp(db::Connection& db, FirstStamp first);

// What the calls of this process keep of an account set's definitions, per database and key,
// each value with the stamp it was read under. Any thread may use it.
template <class Key, class Value>
class DefinitionCache {
 public:
  // The value kept for the key on the connection's database, if it was read under `stamp`;
  // otherwise read(), kept under `stamp` (when there is one).
  template <class Read>
  std::shared_ptr<const Value> Get(const db::Connection& db, const Key& key, DefinitionStamp stamp,
                                   Read&& read) {
    if (std::shared_ptr<const Value> kept = Find(db, key, stamp)) return kept;
    auto value = std::make_shared<const Value>(read());
    Keep(db, key, stamp, value);
    return value;
  }

  // The value kept for the key, if it was read under `stamp`.
  std::shared_ptr<const Value> Find(const db::Connection& db, const Key& key,
                                    DefinitionStamp stamp) const {
    if (!stamp) return nullptr;
    std::lock_guard lock(mutex_);
    auto found = kept_.find({db.Place(), key});
    if (found == kept_.end() || found->second.first != *stamp) return nullptr;
    return found->second.second;
  }

  // The value last kept for the key, with the stamp it was read under, whatever the stamp is now:
  // for a call that learns the stamp only from the statement it runs with the value.
  struct Kept {
    int64_t stamp = 0;
    std::shared_ptr<const Value> value;
  };
  std::optional<Kept> Latest(const db::Connection& db, const Key& key) const {
    std::lock_guard lock(mutex_);
    auto found = kept_.find({db.Place(), key});
    if (found == kept_.end()) return std::nullopt;
    return Kept{found->second.first, found->second.second};
  }

  void Keep(const db::Connection& db, const Key& key, DefinitionStamp stamp,
            std::shared_ptr<const Value> value) {
    if (!stamp) return;
    std::lock_guard lock(mutex_);
    kept_[{db.Place(), key}] = {*stamp, std::move(value)};
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, Key>, std::pair<int64_t, std::shared_ptr<const Value>>> kept_;
};

}  // namespace koval::server
