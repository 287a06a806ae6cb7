/*
 * Reads, extends and prunes TA_Log under the rights of this session's login; HostID is not read.
 * Searches and lists need the window's 查询, deletions its 删除, and IsDataTooMuch checks neither.
 */
#pragma once
#include "platform/com/Object.h"
#include "server/admin/rightsdesk/ILoc.h"

namespace koval::rightsdesk {

// The operation log of the account set of this workstation's login (TA_Log).
class Loc final : public com::Component<ILoc> {
 public:
  Variant AddToComputerCombo(int32_t HostID) override;
  Variant AddToOperatorCombo(int32_t HostID) override;
  Variant AddToLog(int32_t HostID, int32_t OperatorID, const std::string& Operate,
                   const std::string& ComputerName, int32_t Flag) override;
  Variant DeleteLog(int32_t HostID, int32_t LogID) override;
  Variant IsDataTooMuch(int32_t HostID) override;
  // The last character is dropped unseen: "3,17," gives 3 and 17, but "3,17" gives 3 and 1.
  Variant NewDelRecord(int32_t HostID, const std::string& strID) override;
  Variant SearchInfo(int32_t HostID, const Variant& para) override;
  // The seventh column of a page's last row, passed back as After, continues below that line.
  Variant SearchPage(int32_t HostID, const Variant& para, const std::string& After,
                     int32_t Lines) override;
  Variant SearchCount(int32_t HostID, const Variant& para) override;
};

}  // namespace koval::rightsdesk
