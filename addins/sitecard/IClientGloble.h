#pragma once
// Sitecard's global-info object ("Sitecard.ClientGloble"): what the programs of a workstation
// learn of its installation and of the login its client published.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

// The named mappings, as the client, Sitecard and the receiving program share them.
inline constexpr std::string_view kLoginMapping = "ERP-3.0-ENTER";
inline constexpr size_t kLoginMappingSize = 1024;
inline constexpr std::string_view kRequestMapping = "ERP-3.0-MS";
inline constexpr size_t kRequestBlockSize = 1284;

class IClientGloble {
 public:
  static constexpr std::string_view kIid = "IClientGloble";
  virtual ~IClientGloble() = default;

  // The int32 at the start of "ERP-3.0-ENTER" (1 after a login), -1 when no client keeps it.
  virtual Variant GetHostID() = 0;
  // Gatehouse's IDataBase::HostInfo, unchanged: the 848-byte host record as a string, or an
  // integer when this workstation has no login row; empty when Gatehouse cannot be created.
  virtual Variant GetGlobleInfo() = 0;
  // Relays a 1284-byte request through "ERP-3.0-MS" and answers the block found there after it;
  // empty for a para that is no string of at least 1284 bytes.
  virtual Variant GetData(int32_t Type, const Variant& para) = 0;
  // The install folder (registry FilePath, one trailing separator removed) when it names an
  // existing folder, else an empty text.
  virtual Variant GetSoftPath() = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IClientGloble>()
            .Method("GetHostID", 1, &IClientGloble::GetHostID)
            .Method("GetGlobleInfo", 2, &IClientGloble::GetGlobleInfo)
            .Method("GetData", 3, &IClientGloble::GetData)
            .Method("GetSoftPath", 4, &IClientGloble::GetSoftPath)
            .Build();
    return table;
  }
};

}  // namespace koval
