#pragma once
#include "platform/com/Object.h"
#include "server/trees/ITreeQuery.h"

namespace koval {

// A tree query is made whole or not at all: its rows and procedures are written in one
// transaction, their ids taken inside it under the tables' id locks. A run keeps the tree rows
// chosen for it in a TEMP table of its own session (ta_table_<id>), so two workstations running
// one query at the same moment never see each other's choice; every value of a run reaches the
// procedures as a bound argument.
class TreeQuery final : public com::Component<ITreeQuery> {
 public:
  Variant CreateTreeQuery(const std::string& NewTableName, const std::string& TableValue,
                          int32_t tabletype, int32_t tableCols, const std::string& TableValue2,
                          const std::string& CodeName, int32_t TreeTableID,
                          const std::string& Detailacount, int32_t sourceid,
                          const std::string& SQL2, const std::string& SQL3, int32_t Alter,
                          const std::string& IsDoublePrint, const std::string& IsDoublePrintData,
                          const std::string& l_Filter, int32_t l_warn, int32_t ShowDetail,
                          int32_t TREEID, int32_t KJTableID, int32_t KJFliedID,
                          const std::string& TBSTR, const std::string& TreeName,
                          const std::string& grid, const std::string& grid1,
                          int32_t DoubleConditionFieldID) override;
  Variant FillData(int32_t tableID, int32_t cols, const std::string& BTime,
                   const std::string& ETime, int32_t ID1, const std::string& STR) override;
  Variant FillDetailData(int32_t tableID, int32_t cols, const std::string& BTime,
                         const std::string& ETime, int32_t ID, int32_t ID1,
                         const std::string& STR) override;
  Variant SaveData(const std::string& Name, const std::string& externName,
                   const std::string& TreeName, const std::string& grid, const std::string& grid1,
                   int32_t tableID) override;
  Variant FillCreateGrid(int32_t tableID) override;
  Variant AlterTreeQuery(int32_t tableID, const std::string& NewTableName,
                         const std::string& TableValue, int32_t tabletype, int32_t tableCols,
                         const std::string& TableValue2, const std::string& CodeName,
                         int32_t TreeTableID, const std::string& Detailacount, int32_t sourceid,
                         const std::string& SQL2, const std::string& SQL3,
                         const std::string& IsDoublePrint, const std::string& IsDoublePrintData,
                         const std::string& l_Filter, int32_t l_warn, int32_t ShowDetail,
                         const std::string& TreeName, const std::string& grid,
                         const std::string& grid1, int32_t DoubleConditionFieldID) override;
  Variant TreeShowCol(int32_t tableID) override;
  Variant FillGridCPZC(int32_t tableID, int32_t CBID, double SL) override;
  Variant FillData1(int32_t tableID, int32_t cols, const std::string& BTime,
                    const std::string& ETime, int32_t ID1, const std::string& TREEID,
                    int32_t DetailTreeID, const std::string& STR) override;
  Variant FillDataNew(int32_t tableID, int32_t cols, const std::string& BTime,
                      const std::string& ETime, int32_t ID1, const std::string& TREEID,
                      int32_t DetailTreeID, const std::string& STR) override;
  Variant FillDetailDataNew(int32_t tableID, int32_t cols, const std::string& BTime,
                            const std::string& ETime, int32_t ID, int32_t ID1,
                            const std::string& TREEID, int32_t DetailTreeID,
                            const std::string& STR) override;
  Variant FillTBData(int32_t tableID, const std::string& BTime, const std::string& ETime,
                     int32_t ID1, const std::string& TREEID, int32_t DetailTreeID, int32_t type,
                     int32_t Monthtype) override;
};

}  // namespace koval
