// The change of a source key of the bill on screen (a partner or contract the body was filled
// for): the body starts again empty once the operator agrees.
#include "client/bill/BillWindowModel.h"
#include "client/widgets/Prompt.h"

namespace koval::client {

int BillWindowModel::ConfirmSourceChange(int32_t newKey, int32_t oldKey) {
  if (newKey == 0 || newKey == oldKey) {
    bill.CloseEditor();
    return 1;
  }
  if (Prompt("来源已经改变，一旦改变数据将重新填写!是否继续?", ui::MessageIcon::Question,
             ui::MessageButtons::YesNo) != ui::MessageResult::Yes)
    return 0;
  bill.lookupIds.Clear();
  // The per-row source and discount records belong to the rows that go.
  bill.rowBills.clear();
  bill.rowNumbers.clear();
  bill.undiscounted.clear();
  Sheet().SetRows(FirstDataRow() + 1);
  for (int c = 1; c < Sheet().Cols(); ++c) SetCell(FirstDataRow(), c, "");
  bill.SetTotalCaption(FirstDataRow());
  OnAdd();
  bill.CloseEditor();
  return 1;
}

}  // namespace koval::client
