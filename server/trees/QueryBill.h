#pragma once
#include "platform/com/Object.h"
#include "server/trees/IQueryBill.h"

namespace koval {

// The list statements are built from the definitions: field ids name columns through the quoting
// helper, and every value the client sends (dates, recorder, bill numbers, the values of the
// head conditions) is bound. The four list readers run without a transaction, QueryHead and
// DWKC_ShowDanJu in one; a failed call answers empty.
class QueryBill final : public com::Component<IQueryBill> {
 public:
  Variant FillData(const std::string& BTime, const std::string& ETime, const std::string& SName,
                   int32_t BID, int32_t EID, int32_t tableID, const std::string& HeadFilter,
                   const std::string& HeadeID, const std::string& GridID) override;
  Variant FillDataPage(const std::string& BTime, const std::string& ETime, const std::string& SName,
                       int32_t BID, int32_t EID, int32_t tableID, const std::string& HeadFilter,
                       const std::string& HeadeID, const std::string& GridID,
                       const std::string& After, int32_t Lines) override;
  Variant FillDataTotals(const std::string& BTime, const std::string& ETime,
                         const std::string& SName, int32_t BID, int32_t EID, int32_t tableID,
                         const std::string& HeadFilter, const std::string& HeadeID,
                         const std::string& GridID, const std::string& Columns) override;
  Variant FillFirstPage(const std::string& BTime, const std::string& ETime,
                        const std::string& SName, int32_t BID, int32_t EID, int32_t tableID,
                        const std::string& HeadFilter, const std::string& HeadeID,
                        const std::string& GridID, int32_t Lines, int32_t OperatorID,
                        const std::string& Operate, const std::string& ComputerName) override;
  Variant QueryHead(int32_t tableID) override;
  Variant FillDataDW(const std::string& BTime, const std::string& ETime, const std::string& SName,
                     int32_t BID, int32_t EID, int32_t tableID, const std::string& HeadFilter,
                     const std::string& HeadeID, const std::string& GridID) override;
  Variant FillDataID(const std::string& BTime, const std::string& ETime, const std::string& SName,
                     int32_t BID, int32_t EID, int32_t tableID,
                     const std::string& HeadFilter) override;
  Variant FillDataIDDW(const std::string& BTime, const std::string& ETime, const std::string& SName,
                       int32_t BID, int32_t EID, int32_t tableID,
                       const std::string& HeadFilter) override;
  Variant DWKC_ShowDanJu(int32_t tag, int32_t CPID, const std::string& BTime,
                         const std::string& ETime, int32_t CKID) override;
};

}  // namespace koval
