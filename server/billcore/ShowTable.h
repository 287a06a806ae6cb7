#pragma once
#include "platform/com/Object.h"
#include "server/billcore/IShowTable.h"

namespace koval {

// Grid heads, table contents and the choices of lookup fields, read from the definitions. The
// readers run without a transaction; GridHead, DeleteBill, ISUse, TableInfo and FillFormula in
// one. Every answer is written after the last row was read, so a failed call answers empty.
class ShowTable final : public com::Component<IShowTable> {
 public:
  Variant GridHead(int32_t tableID, int32_t tabletype) override;
  Variant FillGrid(int32_t tableID, int32_t tabletype, int32_t firstID) override;
  Variant FillCombobox(int32_t tableID, int32_t fliedid) override;
  Variant DeleteBill(int32_t tableID, int32_t billid) override;
  Variant ISUse(int32_t ID, int32_t tableID) override;
  Variant TableInfo(const std::string& TableName) override;
  Variant DefinitionStamp(int32_t tableID) override;
  Variant FillComboboxFilter(int32_t tableID, int32_t fliedid, int32_t CurTableID,
                             int32_t tag) override;
  Variant FillFormula(int32_t tableID) override;
  Variant ShowZJF(int32_t tableID, const std::string& ZJF) override;
  Variant G_FillComboboxFilter(int32_t tableID, int32_t fliedid, int32_t CurTableID, int32_t BMID,
                               int32_t tag) override;
  Variant G_ShowZJF(int32_t tableID, const std::string& ZJF, int32_t BMID, int32_t tag) override;
  Variant RQ_FillComboboxFilter(int32_t tableID, int32_t fliedid, int32_t CurTableID, int32_t XM,
                                int32_t tag) override;
  Variant RQ_ShowZJF(int32_t tableID, const std::string& ZJF, int32_t XMID, int32_t tag) override;
};

}  // namespace koval
