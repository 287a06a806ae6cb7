#pragma once
// The fine rights of a bill type (新建, 修改, 打印 …): each the id of the right an operator must
// hold, read once when the window opens. A right not read refuses, so a window whose rights could
// not be read allows nothing it guards.
#include <cstdint>

#include "platform/com/Object.h"

namespace koval {
class IShowTitle;
}

namespace koval::client {

class BillServer;

struct BillRights {
  // No operator holds this id.
  static constexpr int32_t kNotRead = -1;

  int32_t create = kNotRead;      // 新建
  int32_t modify = kNotRead;      // 修改
  int32_t print = kNotRead;       // 打印
  int32_t exportFile = kNotRead;  // 导出
  int32_t audit = kNotRead;       // 审核
  int32_t unaudit = kNotRead;     // 反审核
  int32_t toVoucher = kNotRead;   // 转凭证
  int32_t undoCarry = kNotRead;   // 反结转

  // Reads the rights of bill type `tableId` through `title`; false when a question failed (that
  // right and the ones after it stay refused).
  bool Read(BillServer& server, const com::Ref<IShowTitle>& title, int32_t tableId);
};

}  // namespace koval::client
