#pragma once
// The fine rights every account set has, as the delivered set is built with them and the rights
// window makes them again: the 19 fixed rights of the system functions (ids 5000 to 5018), then
// per module the rights of its kind, numbered 1, 2, … under it, ids counted on from 5019.
#include <cstdint>
#include <span>
#include <string_view>

namespace koval::fineright {

struct SystemRight {
  int32_t id = 0;
  int32_t number = 0;  // its place under its system function
  std::string_view name;
  int32_t parent = 0;  // the system function (10000 to 10005)
};
std::span<const SystemRight> SystemRights();

inline constexpr int32_t kFirstModuleRight = 5019;

// The names of the rights of a module of `moduleKind`; none for kinds without rights.
std::span<const std::string_view> NamesOfKind(int32_t moduleKind);

}  // namespace koval::fineright
