#pragma once
// The main console's pictures of the modules ("Billcore.AlterMainControl"), stored when the
// operator saves the console settings.
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IAlterMainControl {
 public:
  static constexpr std::string_view kIid = "IAlterMainControl";
  virtual ~IAlterMainControl() = default;

  // PicID and ModuleID are lists of integers of equal length (an integer list, or a string of
  // little-endian 32-bit values): module ModuleID[i] gets picture PicID[i]; the picture of a
  // module that is not on the console stores 0. Integer 0 when stored, 1 when nothing was.
  virtual Variant AlterPic(const Variant& PicID, const Variant& ModuleID) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table = com::DispatchBuilder<IAlterMainControl>()
                                                .Method("AlterPic", 1, &IAlterMainControl::AlterPic)
                                                .Build();
    return table;
  }
};

}  // namespace koval
