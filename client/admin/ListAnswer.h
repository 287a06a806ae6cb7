#pragma once
// A list a window asks a server for: the rows of its PackedGrid answer, none when the call
// failed (the server has told the operator) or answered no grid.
#include <optional>

#include "common/PackedGrid.h"
#include "platform/com/Variant.h"

namespace koval::client {

inline std::optional<PackedGrid> ListAnswer(const Variant& answer, bool failed) {
  if (failed || !answer.isString()) return std::nullopt;
  return PackedGrid::FromVariant(answer);
}
// The same of an asked answer (client/widgets/ServerAsk.h), nothing when the call failed.
inline std::optional<PackedGrid> ListAnswer(const std::optional<Variant>& answer) {
  return answer ? ListAnswer(*answer, false) : std::nullopt;
}

}  // namespace koval::client
