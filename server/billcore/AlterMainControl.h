#pragma once
#include "platform/com/Object.h"
#include "server/billcore/IAlterMainControl.h"

namespace koval {

// The console pictures of the modules: l_picture of their definition rows, 0 for none.
class AlterMainControl final : public com::Component<IAlterMainControl> {
 public:
  // The picture the client shows for a module that is not on the console; stored as 0.
  static constexpr int32_t kNoConsolePicture = 479;

  Variant AlterPic(const Variant& PicID, const Variant& ModuleID) override;
};

}  // namespace koval
