#pragma once
// Gatehouse's login defaults and data-version upgrade ("Gatehouse.CLoginInfo").
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class ICLoginInfo {
 public:
  static constexpr std::string_view kIid = "ICLoginInfo";
  virtual ~ICLoginInfo() = default;

  virtual Variant LoginInfo(const std::string& computer) = 0;
  virtual Variant MainDatabase() = 0;
  // 1 when the computer's row was written, 0 otherwise.
  virtual Variant AddToLoginInfo(const std::string& computer, const std::string& ztName,
                                 const std::string& userName, const std::string& date) = 0;
  // 0 when both databases carry the client's data version.
  virtual Variant Ver(int32_t ztId, int32_t version) = 0;
  // 1 done, 0 failed.
  virtual Variant UpdateData(int32_t ztId) = 0;
  virtual Variant UpdateSystemData() = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<ICLoginInfo>()
            .Method("LoginInfo", 1, &ICLoginInfo::LoginInfo)
            .Method("MainDatabase", 2, &ICLoginInfo::MainDatabase)
            .Method("AddToLoginInfo", 3, &ICLoginInfo::AddToLoginInfo)
            .Method("Ver", 4, &ICLoginInfo::Ver)
            .Method("UpdateData", 7, &ICLoginInfo::UpdateData)
            .Method("UpdateSystemData", 8, &ICLoginInfo::UpdateSystemData)
            .Build();
    return table;
  }
};

}  // namespace koval
