#pragma once
// The frame of the designers' modifications in place (CreateTable's and CreateDD's): one
// transaction, whose answer is the writer's report as a PackedGrid of three columns, "1" and a
// refusal's message or "2", what loses data and the number of stored rows holding it. The answer
// counts only when the call completed.
#include <functional>

#include "platform/com/Variant.h"
#include "server/base/DefinitionWriter.h"

namespace koval::server {

Variant ModifyDefinition(
    const std::function<ModifyReport(DefinitionWriter& writer, db::Connection& db)>& work);

}  // namespace koval::server
