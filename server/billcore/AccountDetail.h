#pragma once
#include "platform/com/Object.h"
#include "server/billcore/IAccountDetail.h"

namespace koval {

// A ledger is made whole or not at all: its definition rows and its three procedures are written
// in one transaction, their ids taken inside it under the tables' id locks. A ledger run keeps
// its work tables as TEMP tables of its own session, so two runs of one ledger never meet.
class AccountDetail final : public com::Component<IAccountDetail> {
 public:
  Variant CreateDetail(const std::string& NewTableName, const std::string& TableValue,
                       int32_t tabletype, int32_t tableCols, const std::string& TableValue2,
                       const std::string& CodeName, int32_t sourceid) override;
  Variant AlterDetail(int32_t tableID, const std::string& NewTableName,
                      const std::string& TableValue, int32_t tableCols,
                      const std::string& TableValue2, const std::string& CodeName, int32_t sourceid,
                      const std::string& TreeName, const std::string& grid,
                      const std::string& grid1) override;
  Variant FillData(int32_t tableID, int32_t cols, const std::string& BTime,
                   const std::string& ETime, int32_t ID1, int32_t tag) override;
};

}  // namespace koval
