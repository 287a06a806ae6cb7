#pragma once
// Saved bill templates ("Billcore.SaveBillMoBan"): the bill window keeps a bill's head and body
// texts as a template and fills a new bill from it; the template list names and numbers them.
// The texts are stored and answered as the bill window wrote them.
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class ISaveBillMoBan {
 public:
  static constexpr std::string_view kIid = "ISaveBillMoBan";
  virtual ~ISaveBillMoBan() = default;

  // Sets one column of template billid, chosen by Order: 0 l_ID, 1 l_Number, 2 l_Name, 3 l_col,
  // 4 l_gridText, 5 l_headText; NewValue loses its trailing white space. The writers answer
  // nothing (empty) when done and the integer 1 when nothing was stored.
  virtual Variant AlterBill(int32_t tableID, int32_t billid, int32_t Order,
                            const std::string& NewValue) = 0;
  virtual Variant Delete(int32_t tableID, int32_t billid) = 0;
  // PackedGrid l_id, l_tableID, l_name, l_col of the templates of a bill type.
  virtual Variant Bill(int32_t tableID) = 0;
  // A new template without a name.
  virtual Variant NewBill(int32_t tableID, int32_t col, const std::string& gridtext,
                          const std::string& l_headText) = 0;
  // PackedGrid l_id, l_tableID, l_name, l_col, l_headText, l_gridText of one template.
  virtual Variant MoBanData(int32_t ID) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table = com::DispatchBuilder<ISaveBillMoBan>()
                                                .Method("AlterBill", 1, &ISaveBillMoBan::AlterBill)
                                                .Method("Delete", 2, &ISaveBillMoBan::Delete)
                                                .Method("Bill", 3, &ISaveBillMoBan::Bill)
                                                .Method("NewBill", 4, &ISaveBillMoBan::NewBill)
                                                .Method("MoBanData", 5, &ISaveBillMoBan::MoBanData)
                                                .Build();
    return table;
  }
};

}  // namespace koval
