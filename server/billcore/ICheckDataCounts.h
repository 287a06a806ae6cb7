/*
 * Declares one argument-less call answering a Variant, and the table binding its name and number
 * to it.
 */
#pragma once
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class ICheckDataCounts {
 public:
  static constexpr std::string_view kIid = "ICheckDataCounts";
  virtual ~ICheckDataCounts() = default;

  virtual Variant CheckData() = 0;

  static const com::DispatchTable& DispatchInfo() {
    // Built once, on the first call, even when threads race; later calls share it.
    static const com::DispatchTable table =
        com::DispatchBuilder<ICheckDataCounts>()
            .Method("CheckData", 1, &ICheckDataCounts::CheckData)
            .Build();
    return table;
  }
};

}  // namespace koval
