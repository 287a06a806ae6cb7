#pragma once
// The super user: operator id 0, who has no operator row (its password is the system database's
// l_Administrator), and the name and rights every login of it carries.
#include <cstdint>
#include <string_view>

namespace koval {

inline constexpr int32_t kSuperUserId = 0;
inline constexpr std::string_view kSuperUserName = "超级用户";
inline constexpr std::string_view kSuperUserRights = "10000,10001,10002,10003,10004,10005,";

}  // namespace koval
