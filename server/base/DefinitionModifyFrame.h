#pragma once
// The frame of the designers' modifications in place (CreateTable's and CreateDD's): one
// transaction, whose answer is the writer's report as a PackedGrid of three columns: "1" and a
// refusal's message; "2", what loses data and the number of stored rows holding it; "3" and why an
// apply changed nothing (it would lose more than was agreed), first, before the losses it would
// take now. The answer counts only when the call completed.
#include <functional>

#include "platform/com/Variant.h"
#include "server/base/DefinitionWriter.h"

namespace koval::server {

// The text of the "3" row.
inline constexpr char kLossesGrewText[] = "确认之后要删除的数据又增加了,请重新确认!";

// What an apply (Apply other than 0) agreed to lose: the "2" rows of `agreed`, the answer the
// question gave (anything else agrees to no loss); nullopt for a question.
AgreedLosses AgreedOf(int32_t apply, const Variant& agreed);

Variant ModifyDefinition(
    const std::function<ModifyReport(DefinitionWriter& writer, db::Connection& db)>& work);

}  // namespace koval::server
