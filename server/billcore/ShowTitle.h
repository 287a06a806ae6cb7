#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/com/Object.h"
#include "platform/db/Connection.h"
#include "server/billcore/IShowTitle.h"

namespace koval {

// Module titles (ShowTitle.cpp) and fine rights with the rights tree (ShowTitleRights.cpp).
// Groups come from the account set's p_tilter; a definition belongs to the group its l_extern
// names, compared without regard to letter case and trailing blanks.
class ShowTitle final : public com::Component<IShowTitle> {
 public:
  // Fine rights are numbered from here; GetMaxPurview answers one less when there is none.
  static constexpr int32_t kFirstFineRight = 5000;

  Variant Title() override;
  Variant ChileTitle(const std::string& TitleName) override;
  Variant FillComboxBill(int32_t tag) override;
  Variant SourceTable(int32_t tableID) override;

  Variant SmallPurview(int32_t BigID) override;
  Variant SetPurview(const std::string& PurviewStr, int32_t Flag) override;
  Variant SingleSmallPurview(int32_t BigID, const std::string& PurviewName) override;
  Variant NewTitle() override;
  Variant GetMaxPurview() override;

  // The names of the module groups in display order: the first column of p_tilter's rows.
  static std::vector<std::optional<std::string>> ModuleGroups(db::Connection& db);
};

}  // namespace koval
