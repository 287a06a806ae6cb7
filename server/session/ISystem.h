/*
 * Declares the two settings calls as a pure interface and maps them to names and dispatch numbers,
 * so that a caller holding only the table reaches the implementing object.
 */
#pragma once
// Gatehouse's system-database settings ("Gatehouse.System").
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class ISystem {
 public:
  static constexpr std::string_view kIid = "ISystem";
  virtual ~ISystem() = default;

  virtual Variant MainDatabase() = 0;
  virtual Variant TradeGlType(int32_t tradeId) = 0;

  static const com::DispatchTable& DispatchInfo() {
    // Built once, on first use; callers bound by number depend on 1 and 2 staying as they are.
    static const com::DispatchTable table = com::DispatchBuilder<ISystem>()
                                                .Method("MainDatabase", 1, &ISystem::MainDatabase)
                                                .Method("TradeGlType", 2, &ISystem::TradeGlType)
                                                .Build();
    return table;
  }
};

}  // namespace koval
