#pragma once
// The lists of row ids a master-data window keeps: the rows it added and has not saved yet, and
// the rows its operator added, which they may change without the right to modify.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace koval::client::master {

inline bool Contains(const std::vector<int32_t>& ids, int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The first entry of the id goes.
inline void RemoveFirst(std::vector<int32_t>& ids, int32_t id) {
  if (auto it = std::find(ids.begin(), ids.end(), id); it != ids.end()) ids.erase(it);
}

}  // namespace koval::client::master
