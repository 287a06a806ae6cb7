/*
 * Fills the eight right ids of a bill type by asking the server for each by its Chinese name.
 */
#include "client/bill/BillRights.h"

#include <iterator>

#include "client/bill/BillServer.h"
#include "server/billcore/IShowTitle.h"

namespace koval::client {

bool BillRights::Read(BillServer& server, const com::Ref<IShowTitle>& title, int32_t tableId) {
  // Both arrays must keep the same order, since names[i] fills *rights[i]; swapping two entries in
  // one of them would guard a command with another's right.
  int32_t* rights[] = {&create, &modify,  &print,     &exportFile,
                       &audit,  &unaudit, &toVoucher, &undoCarry};
  const char* names[] = {"新建", "修改", "打印", "导出", "审核", "反审核", "转凭证", "反结转"};
  for (size_t i = 0; i < std::size(names); ++i) {
    auto id = server.AskInt(title,
                            [&](IShowTitle& t) { return t.SingleSmallPurview(tableId, names[i]); });
    if (!id) return false;
    *rights[i] = *id;
  }
  return true;
}

}  // namespace koval::client
