#pragma once
// Module titles and fine rights of Billcore ("Billcore.ShowTitle"): the module groups and their
// modules that the client's menus and console and the designers' navigation trees are built
// from, the definitions of one kind for combo boxes, and the fine rights of the modules and
// system functions with the rights tree they hang in.
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IShowTitle {
 public:
  static constexpr std::string_view kIid = "IShowTitle";
  virtual ~IShowTitle() = default;

  // PackedGrid, one column: the module groups in display order.
  virtual Variant Title() = 0;
  // PackedGrid, 14 columns: the visible modules of a group (l_id, l_name, l_type, source table,
  // l_name, double grid head, the two print options, console picture, BOM flag, directory name,
  // alarm flag, order-detail selection, show flag), in definition order.
  virtual Variant ChileTitle(const std::string& TitleName) = 0;
  // PackedGrid l_id, l_name, l_type of the definitions of kind `tag` (5 also lists order details).
  virtual Variant FillComboxBill(int32_t tag) = 0;
  // Integer: the definition's source table, 0 when it has none.
  virtual Variant SourceTable(int32_t tableID) = 0;

  // PackedGrid l_SmallPurivewID, l_Name: the fine rights of a module or system function.
  virtual Variant SmallPurview(int32_t BigID) = 0;
  // Stores fine rights ("id,number,'name',parent;" per right); a non-zero Flag replaces them all.
  // Integer 0 when stored, 1 when nothing was.
  virtual Variant SetPurview(const std::string& PurviewStr, int32_t Flag) = 0;
  // Integer: the id of the fine right of that name under BigID, 0 when there is none.
  virtual Variant SingleSmallPurview(int32_t BigID, const std::string& PurviewName) = 0;
  // PackedGrid l_name, l_ID, l_Grade, l_type: the whole rights tree in pre-order.
  virtual Variant NewTitle() = 0;
  // Integer: the greatest fine-right id, 4999 when there is none.
  virtual Variant GetMaxPurview() = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IShowTitle>()
            .Method("Title", 1, &IShowTitle::Title)
            .Method("ChileTitle", 2, &IShowTitle::ChileTitle)
            .Method("FillComboxBill", 3, &IShowTitle::FillComboxBill)
            .Method("SourceTable", 4, &IShowTitle::SourceTable)
            .Method("SmallPurview", 5, &IShowTitle::SmallPurview)
            .Method("SetPurview", 6, &IShowTitle::SetPurview)
            .Method("SingleSmallPurview", 7, &IShowTitle::SingleSmallPurview)
            .Method("NewTitle", 8, &IShowTitle::NewTitle)
            .Method("GetMaxPurview", 9, &IShowTitle::GetMaxPurview)
            .Build();
    return table;
  }
};

}  // namespace koval
