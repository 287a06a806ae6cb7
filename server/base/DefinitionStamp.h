#pragma once
// Each definition's version: a value that every transaction changing the definition's rows (its
// ta_tablename row, its fields in ta_tablestruct, its head fields in ta_billstruct, whatever column
// it changes) changes, by trigger, as it writes them (a write that leaves a row as it was changes
// nothing); a login upgrade that changes a definition's
// data table changes it too. What a window or a call is built from is read as one stamp over the
// versions of the definitions it takes (DefinitionVersionSql). A call that keeps something read
// from the definitions between calls (a bill type's save layout, a query's columns) reads that
// stamp in a statement it runs anyway and uses what it kept only while the stamp is still the one
// it was read under; Tradedesk makes a window again when its stamp moved. A definition another
// workstation changed serves the first call that starts after the change committed.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"

namespace koval::server {

// The stamp as read; nullopt where there is no such definition, and then nothing is kept.
using DefinitionStamp = std::optional<int64_t>;

// The stamp of what is built from definition `id` (an SQL expression of an integer), for a
// statement the call runs anyway: the versions of the definition, of the tables beside it (its
// head or detail), of what it is made on (its source bill with head and detail), of what is made
// on it (orders and queries), and of the definitions its fields look up. NULL when the
// definition does not exist.
std::string DefinitionVersionSql(std::string_view id);
// The same stamp as a subquery of the statement itself, for a statement the session keeps
// prepared: planned once with it, where the function's body is planned again at every call.
std::string DefinitionVersionQuery(std::string_view id);

// A stamp over every definition of the set, for a call about definition `id` (NULL when it does
// not exist): it moves whenever any definition's version moves, so it stands wherever `id`'s own
// stamp stands and more often. A tenth of the cost of the definition's own stamp to read, for a
// call that reads it at every run and can afford to read what it keeps again after any
// definition of the set changed.
std::string SetDefinitionVersionQuery(std::string_view id);

// The stamp a statement selected (NULL: none).
DefinitionStamp StampOf(const db::Field& field);

// Where the versions start. A new set's start at 0, so two sets made alike are alike to the byte;
// a set that gains them later starts at random values, since a process may have kept
// definitions of another set that stood under its name (a backup restored over it) at 0.
enum class FirstStamp { NewSet, OlderSet };

// Makes the version table with a row per definition, its functions and its triggers where they are
// missing, and takes away the account set's one stamp of earlier builds; asks the catalogue
// first, so a set that has them is not locked.
void MakeDefinitionVersions(db::Connection& db, FirstStamp first);

// Moves the versions of the definitions, in the caller's transaction, for a change of their data
// tables that writes no definition row. A set without versions yet is left alone: it gains new
// ones anyway.
void MoveDefinitionVersions(db::Connection& db, const std::vector<int32_t>& ids);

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
