#pragma once
#include "platform/com/Object.h"
#include "server/session/ISystem.h"

namespace koval::gatehouse {

// The system-database settings of SysSet.DAT.
class System final : public com::Component<ISystem> {
 public:
  Variant MainDatabase() override;
  // Answers nothing for any trade.
  Variant TradeGlType(int32_t) override { return Variant(); }
};

}  // namespace koval::gatehouse
