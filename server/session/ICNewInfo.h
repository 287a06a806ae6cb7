#pragma once
// Gatehouse's session rows and heartbeats ("Gatehouse.CNewInfo").
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class ICNewInfo {
 public:
  static constexpr std::string_view kIid = "ICNewInfo";
  virtual ~ICNewInfo() = default;

  virtual Variant GetTextInfo(const std::string& windowText) = 0;
  virtual Variant MainDatabase() = 0;
  virtual Variant getNewOutInfo(const std::string& computer) = 0;
  // 1 when at least one row was deleted, else 0.
  virtual Variant DelInfo(const std::string& computerName) = 0;
  virtual Variant OutInfo() = 0;
  // Stores the GlobalInfoBlock as this workstation's session row: 1 when inserted, else 0.
  virtual Variant AddInfo(const Variant& var) = 0;
  virtual Variant IsDataBaseHas(const std::string& serverName, const std::string& userName,
                                const std::string& password) = 0;
  virtual Variant IsCanEnter(const std::string& windowText, const std::string& serverIp,
                             const std::string& user, const std::string& password) = 0;
  virtual Variant CurrentComputerName(int32_t userId) = 0;
  virtual Variant getNewOutInfo1(const std::string& computer) = 0;
  virtual Variant IsHaveUser(const std::string& computerName, int32_t id) = 0;
  virtual Variant UpdateDateTime(const std::string& computerName, int32_t id) = 0;
  // The workstation other than computerName where operator id is logged in to account set
  // ztId (the one logged in first); empty text when there is none.
  virtual Variant OtherComputerOfUser(const std::string& computerName, int32_t id,
                                      int32_t ztId) = 0;
  // The workstations working in account set ztId: those whose session row is held by a program
  // still running. A PackedGrid of one column, the computer names in order.
  virtual Variant WorkingComputers(int32_t ztId) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<ICNewInfo>()
            .Method("GetTextInfo", 1, &ICNewInfo::GetTextInfo)
            .Method("MainDatabase", 2, &ICNewInfo::MainDatabase)
            .Method("getNewOutInfo", 3, &ICNewInfo::getNewOutInfo)
            .Method("DelInfo", 4, &ICNewInfo::DelInfo)
            .Method("OutInfo", 5, &ICNewInfo::OutInfo)
            .Method("AddInfo", 6, &ICNewInfo::AddInfo)
            .Method("IsDataBaseHas", 7, &ICNewInfo::IsDataBaseHas)
            .Method("IsCanEnter", 8, &ICNewInfo::IsCanEnter)
            .Method("CurrentComputerName", 9, &ICNewInfo::CurrentComputerName)
            .Method("getNewOutInfo1", 10, &ICNewInfo::getNewOutInfo1)
            .Method("IsHaveUser", 11, &ICNewInfo::IsHaveUser)
            .Method("UpdateDateTime", 12, &ICNewInfo::UpdateDateTime)
            .Method("OtherComputerOfUser", 13, &ICNewInfo::OtherComputerOfUser)
            .Method("WorkingComputers", 14, &ICNewInfo::WorkingComputers)
            .Build();
    return table;
  }
};

}  // namespace koval
