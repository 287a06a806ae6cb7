#pragma once
// The stocktaking terminal's exchange ("Billcore.OperatPanDianJi"): the product list of a
// category written into the exchange file data.dbf of the install folder's Pelmarix folder (the
// product window then sends it to the terminal), and the terminal's counts fetched as data1.dbf
// and counted per product and weight into the rows of a stocktaking bill's body.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IOperatPanDianJi {
 public:
  static constexpr std::string_view kIid = "IOperatPanDianJi";
  virtual ~IOperatPanDianJi() = default;

  // Writes the products of the leaf categories whose code begins with Code into data.dbf, a new
  // copy of the template data/data.dbf. tableID and Sort are not read. Answers nothing.
  virtual Variant AddData(int32_t tableID, int32_t Sort, const std::string& Code) = 0;
  // PackedGrid of the counted rows in the body layout of bill table tableID (36 and 40: 23
  // cells, 46 and 48: 24, 32 and 34: 21); nothing when the counts could not be had.
  virtual Variant ReadData(int32_t tableID) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table = com::DispatchBuilder<IOperatPanDianJi>()
                                                .Method("AddData", 1, &IOperatPanDianJi::AddData)
                                                .Method("ReadData", 2, &IOperatPanDianJi::ReadData)
                                                .Build();
    return table;
  }
};

}  // namespace koval
