#pragma once
#include <cstdint>

#include "platform/com/Object.h"
#include "server/billcore/IAlterData.h"

namespace koval {

// Every method is one transaction: a new row and its ta_ID entry, or a deleted row and its
// entry, go together or not at all.
class AlterData final : public com::Component<IAlterData> {
 public:
  Variant Alter(int32_t tableID, const std::string& TableName, int32_t ColID, int32_t RowID,
                const std::string& NewStr, int32_t type) override;
  Variant AlterStamped(int32_t tableID, const std::string& TableName, int32_t ColID, int32_t RowID,
                       const std::string& NewStr, int32_t type, int32_t ReadStamp) override;
  Variant RowStamps(int32_t tableID) override;
  Variant NewRow(int32_t tableID, int32_t tabletype) override;
  Variant DeleteRow(int32_t tableID, int32_t RowID) override;
  Variant DeleteRowStamped(int32_t tableID, int32_t RowID, int32_t ReadStamp) override;
  Variant CheckRowStamp(int32_t tableID, int32_t RowID, int32_t ReadStamp) override;
  Variant RQ_GC(int32_t GCID, int32_t XMID, const std::string& RWID) override;
  Variant RQ_GC_CHECK(int32_t GCID) override;
};

namespace server {

// The row id that follows the largest id of a list or tree table (0 for an empty table): a
// multiple of 10000, so the rows below a tree node can take the ids after it. m below 10000
// gives m × 10000 (an empty table 10000), otherwise the next multiple of 10000 above m. Throws
// db::Error when that is beyond the 32-bit ids.
int32_t TreeNodeId(int32_t largestId);

}  // namespace server
}  // namespace koval
