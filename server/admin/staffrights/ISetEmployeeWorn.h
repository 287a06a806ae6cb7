#pragma once
// Which alarm tables each operator of an account set sees ("Staffrights.SetEmployeeWorn"): the
// AlarmTableList ";" followed by "%d;" per table id, kept as given in l_EmployeeWorn.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class ISetEmployeeWorn {
 public:
  static constexpr std::string_view kIid = "ISetEmployeeWorn";
  virtual ~ISetEmployeeWorn() = default;

  // PackedGrid l_id, l_name of every table that can raise alarms (l_warn = 1).
  virtual Variant FillWornTable() = 0;
  // PackedGrid of one column: the operator's AlarmTableList (no row for an unknown operator).
  virtual Variant EmployeeWorn(int32_t EmployeeID) = 0;
  // Stores the operator's AlarmTableList as given. No answer.
  virtual Variant SaveEmployeeWorm(int32_t EmployeeID, const std::string& WormID) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<ISetEmployeeWorn>()
            .Method("FillWornTable", 1, &ISetEmployeeWorn::FillWornTable)
            .Method("EmployeeWorn", 2, &ISetEmployeeWorn::EmployeeWorn)
            .Method("SaveEmployeeWorm", 3, &ISetEmployeeWorn::SaveEmployeeWorm)
            .Build();
    return table;
  }
};

}  // namespace koval
