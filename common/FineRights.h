#pragma once
// The fine rights every account set has, as the delivered set is built with them and the rights
// window makes them again: the 19 fixed rights of the system functions (ids 5000 to 5018), then
// per module the rights of its kind, numbered 1, 2, … under it, ids counted on from 5019.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Variant.h"

namespace koval::fineright {

struct SystemRight {
  int32_t id = 0;
  int32_t number = 0;  // its place under its system function
  std::string_view name;
  int32_t parent = 0;  // the system function (10000 to 10005)
};
std::span<const SystemRight> SystemRights();

// The system functions the rights window lists under 系统设置, in its order, by their fixed ids.
struct SystemFunction {
  std::string_view name;
  int32_t id = 0;
};
std::span<const SystemFunction> SystemFunctions();
// A system function's name; empty for an id that is none.
std::string_view SystemFunctionName(int32_t id);

inline constexpr int32_t kFirstModuleRight = 5019;
// The first fine right and the first id after the system functions' rights.
inline constexpr int32_t kFirstFineRight = 5000;
inline constexpr int32_t kFirstSystemFunction = 10000;

// The names of the rights of a module of `moduleKind`; none for kinds without rights.
std::span<const std::string_view> NamesOfKind(int32_t moduleKind);

// What a login holds, as the session row keeps it: l_Right, the ids each followed by ",", and
// l_Property. The client reads it at its login and the middle tier for the changes it guards, by
// one rule.
struct SessionHolding {
  std::string rightsText;
  int32_t property = 0;
  std::vector<int32_t> ids;
};

// The holding of Gatehouse's getNewOutInfo1 answer (l_Right and l_Property of the computer's
// session rows that serve as its login; the first row's, the one the host record is made of, when
// there are several; none without a row); nullopt when the answer is no list.
std::optional<SessionHolding> HoldingOf(const Variant& answer);

// The ids a rights text lists, of its first 5999 characters: only an id followed by "," counts.
std::vector<int32_t> HeldIdsOf(std::string_view rightsText);

// Whether a login holding `held` may use a command guarded by right `rightId`: 0 is a command
// whose module defines no such right, which everyone may use.
bool Allows(int32_t rightId, const std::vector<int32_t>& held);

// An operator's rights text without fine-right ids (5000 to 9999): after a whole-set subdivision
// those ids name other rights than the ones the operator was given.
std::string WithoutFineRights(std::string_view rightsText);

}  // namespace koval::fineright
