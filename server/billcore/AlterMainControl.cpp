#include "server/billcore/AlterMainControl.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "server/base/HeldRights.h"

namespace koval {
namespace {

// A list of integers as the client sends it: an integer list, or a string whose bytes are
// little-endian 32-bit values (a remainder of fewer than four bytes is dropped). An empty
// argument is an empty list; anything else is refused.
std::vector<int32_t> ReadPackedIntList(const Variant& list) {
  if (list.isEmpty()) return {};
  if (list.isIntList()) return list.intList();
  if (!list.isString()) throw db::Error("整数列表参数的类型不正确");
  const std::string& bytes = list.str();
  std::vector<int32_t> values(bytes.size() / 4);
  for (size_t i = 0; i < values.size(); ++i) {
    uint32_t value = 0;
    for (int b = 3; b >= 0; --b)
      value = (value << 8) | static_cast<unsigned char>(bytes[i * 4 + static_cast<size_t>(b)]);
    values[i] = static_cast<int32_t>(value);
  }
  return values;
}

}  // namespace

// 0 only once every picture is committed; the preset 1 for anything less.
Variant AlterMainControl::AlterPic(const Variant& PicID, const Variant& ModuleID) {
  // The rights window's 控制台设置, whoever calls.
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld(Variant::Int(1));
  return server::frame::WithTransaction(Variant::Int(1), [&](db::Connection& db, Variant& answer) {
    server::RequireFineRight(db, server::Held(held), server::kRightsFunction, "控制台设置");
    const std::vector<int32_t> pictures = ReadPackedIntList(PicID);
    const std::vector<int32_t> modules = ReadPackedIntList(ModuleID);
    // Surplus pictures are ignored; a module without its picture would store a made-up one.
    if (pictures.size() < modules.size()) throw db::Error("主控台图片的个数少于模块的个数");
    for (size_t i = 0; i < modules.size(); ++i) {
      const int32_t picture = pictures[i] == kNoConsolePicture ? 0 : pictures[i];
      db.Execute("update ta_tablename set l_picture = $1 where l_id = $2", {picture, modules[i]});
    }
    answer = Variant::Int(0);
  });
}

}  // namespace koval
