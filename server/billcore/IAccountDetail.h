#pragma once
// The detail ledgers of Billcore ("Billcore.AccountDetail"): the designer defines a ledger here,
// and the client's account-book window asks it for the ledger's lines of a period.
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IAccountDetail {
 public:
  static constexpr std::string_view kIid = "IAccountDetail";
  virtual ~IAccountDetail() = default;

  // Writes the ledger's definition rows and its procedures p_<id>, p_<id>_total and
  // p_<id>_detail. Answers nothing (empty) when the ledger was made, the integer 1 when nothing
  // was made.
  virtual Variant CreateDetail(const std::string& NewTableName, const std::string& TableValue,
                               int32_t tabletype, int32_t tableCols, const std::string& TableValue2,
                               const std::string& CodeName, int32_t sourceid) = 0;
  // Ledger tableID written again in place, under its id, with the design platform's layout
  // (TreeName, grid, grid1): what names the id (rights, print settings, column widths) stays
  // with it. Answers as CreateDetail; a tableID that is no ledger is refused.
  virtual Variant AlterDetail(int32_t tableID, const std::string& NewTableName,
                              const std::string& TableValue, int32_t tableCols,
                              const std::string& TableValue2, const std::string& CodeName,
                              int32_t sourceid, const std::string& TreeName,
                              const std::string& grid, const std::string& grid1) = 0;
  // PackedGrid of the ledger's lines from BTime's month to ETime's, cols + 1 columns (the last
  // one the bill number); tag 0 one line per month, 1 one line per bill and date. Empty on
  // failure.
  virtual Variant FillData(int32_t tableID, int32_t cols, const std::string& BTime,
                           const std::string& ETime, int32_t ID1, int32_t tag) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IAccountDetail>()
            .Method("CreateDetail", 1, &IAccountDetail::CreateDetail)
            .Method("FillData", 2, &IAccountDetail::FillData)
            .Method("AlterDetail", 3, &IAccountDetail::AlterDetail)
            .Build();
    return table;
  }
};

}  // namespace koval
