#pragma once
// The finance side's chart of accounts ("Acctchart.Subject"): the accounting subjects of the
// logged-in account set's finance database with their code levels, for the client's subject
// list.
#include <cstdint>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class ISubject {
 public:
  static constexpr std::string_view kIid = "ISubject";
  virtual ~ISubject() = default;

  // PackedGrid of 13 columns, one row per subject whose level count lies between FirstLevel and
  // LastLevel (0: no last level), parents before their children: level count, subject id, the six
  // level codes, the parent's id, the code, the subject's own name, the level widths (one digit per
  // level), the detail flag.
  virtual Variant FillSubjectTree(int32_t FirstLevel, int32_t LastLevel) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<ISubject>()
            .Method("FillSubjectTree", 1, &ISubject::FillSubjectTree)
            .Build();
    return table;
  }
};

}  // namespace koval
