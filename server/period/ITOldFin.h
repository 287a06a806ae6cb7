#pragma once
// The older finance program's voucher export ("Billcore.TOldFin"): one two-line voucher written
// into the program's ledger file of an account set and year, numbered after the highest voucher
// of its month.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class ITOldFin {
 public:
  static constexpr std::string_view kIid = "ITOldFin";
  virtual ~ITOldFin() = default;

  // Path: the ledger file; Content: two records each closed by TAB ";", of seven TAB-separated
  // fields (date, summary, subject code, amount, "借" or another direction, operator, and the
  // supervisor: the rest of the record); Month: 1 to 12. Answers nothing when both lines were
  // written, the integer 0 when none was.
  virtual Variant SavePz(const std::string& Path, const std::string& Content, int32_t Month) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<ITOldFin>().Method("SavePz", 1, &ITOldFin::SavePz).Build();
    return table;
  }
};

}  // namespace koval
