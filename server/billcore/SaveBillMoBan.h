/*
 * Stores bill templates in one table, each writer in its own transaction, and reads them back as
 * grids.
 */
#pragma once
#include "platform/com/Object.h"
#include "server/billcore/ISaveBillMoBan.h"

namespace koval {

class SaveBillMoBan final : public com::Component<ISaveBillMoBan> {
 public:
  // Blank NewValue is stored as 0 in integer columns, such as Order 3.
  Variant AlterBill(int32_t tableID, int32_t billid, int32_t Order,
                    const std::string& NewValue) override;
  // tableID is ignored; billid alone picks the row.
  Variant Delete(int32_t tableID, int32_t billid) override;
  Variant Bill(int32_t tableID) override;
  Variant NewBill(int32_t tableID, int32_t col, const std::string& gridtext,
                  const std::string& l_headText) override;
  Variant MoBanData(int32_t ID) override;
};

}  // namespace koval
