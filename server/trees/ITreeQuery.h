#pragma once
// The tree queries of Billcore ("Billcore.TreeQuery"): the design platform defines a tree query
// here (its column rows and the PL/pgSQL bodies of its procedures) with its own layout of it;
// the client runs the procedures for a period and a selection of tree nodes.
//
// A procedure runs with the owner's rights, so no caller's code is ever installed: the creation
// and the alteration are also sent the designer's grids (TreeName, grid, grid1 as the layout holds
// them, and the designer's second-condition field), make the texts from them with the designers'
// own generator (server/treequerysql) and refuse the call when a text sent differs from what the
// generator makes (a body sent empty makes no procedure, as ever; a chart body is never made).
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class ITreeQuery {
 public:
  static constexpr std::string_view kIid = "ITreeQuery";
  virtual ~ITreeQuery() = default;

  // Writes the definition under the next free id with its column rows (TableValue), its head
  // field (a copy of head field sourceid), for kinds 8 and 9 the procedures p_<id>,
  // p_<id>_detail and p_<id>_TB (TableValue2, Detailacount, TBSTR) and p_<id>_noQQ,
  // p_<id>_noQQ_detail (SQL2, SQL3), and the layout under that id, all or nothing. TreeTableID is
  // the design's tree. Answers an empty text when it was made, the integer 1 when nothing was
  // made. Alter is not read.
  virtual Variant CreateTreeQuery(
      const std::string& NewTableName, const std::string& TableValue, int32_t tabletype,
      int32_t tableCols, const std::string& TableValue2, const std::string& CodeName,
      int32_t TreeTableID, const std::string& Detailacount, int32_t sourceid,
      const std::string& SQL2, const std::string& SQL3, int32_t Alter,
      const std::string& IsDoublePrint, const std::string& IsDoublePrintData,
      const std::string& l_Filter, int32_t l_warn, int32_t ShowDetail, int32_t TREEID,
      int32_t KJTableID, int32_t KJFliedID, const std::string& TBSTR, const std::string& TreeName,
      const std::string& grid, const std::string& grid1, int32_t DoubleConditionFieldID) = 0;

  // TreeQueryRows (every cell followed by TAB, each row closed by TAB ";") of the first cols
  // fields of the summary procedure (p_<id>, or p_<id>_noQQ when ID1 > 0), zero values blank.
  // STR, when not empty, is passed as one more argument. Empty on failure.
  virtual Variant FillData(int32_t tableID, int32_t cols, const std::string& BTime,
                           const std::string& ETime, int32_t ID1, const std::string& STR) = 0;
  // The same of the detail procedure for the summary row ID.
  virtual Variant FillDetailData(int32_t tableID, int32_t cols, const std::string& BTime,
                                 const std::string& ETime, int32_t ID, int32_t ID1,
                                 const std::string& STR) = 0;

  // Stores the design platform's layout of definition tableID, never of "the newest one": 0 is
  // refused. Answers nothing.
  virtual Variant SaveData(const std::string& Name, const std::string& externName,
                           const std::string& TreeName, const std::string& grid,
                           const std::string& grid1, int32_t tableID) = 0;
  // PackedGrid of 13 columns: the layout row with the definition's display options, then the
  // double-condition field the layout was created or altered with (0 for none).
  virtual Variant FillCreateGrid(int32_t tableID) = 0;

  // Rebuilds tree query tableID in place, with its layout, keeping its id and its definition row
  // (TreeTableID its tree; the print options, filter, alarm and detail flags are not written); a
  // definition of any other kind (or none) is refused and left alone. Answers nothing.
  virtual Variant AlterTreeQuery(
      int32_t tableID, const std::string& NewTableName, const std::string& TableValue,
      int32_t tabletype, int32_t tableCols, const std::string& TableValue2,
      const std::string& CodeName, int32_t TreeTableID, const std::string& Detailacount,
      int32_t sourceid, const std::string& SQL2, const std::string& SQL3,
      const std::string& IsDoublePrint, const std::string& IsDoublePrintData,
      const std::string& l_Filter, int32_t l_warn, int32_t ShowDetail, const std::string& TreeName,
      const std::string& grid, const std::string& grid1, int32_t DoubleConditionFieldID) = 0;

  // The select item of a tree item's display name for the generated procedures: the tree-show
  // columns of table tableID joined by a backslash, named l_name.
  virtual Variant TreeShowCol(int32_t tableID) = 0;

  // TreeQueryRows of ten cells: the components of bill-of-materials item CBID times SL, and their
  // total.
  virtual Variant FillGridCPZC(int32_t tableID, int32_t CBID, double SL) = 0;

  // The summary and detail runs with a selection of tree rows: TREEID lists ids of table
  // ta_<DetailTreeID>; the procedures find the listed ids that the table holds in the run's work
  // table ta_table_<tableID>. Zero values are kept. FillData1 also passes the days before BTime
  // and ETime.
  virtual Variant FillData1(int32_t tableID, int32_t cols, const std::string& BTime,
                            const std::string& ETime, int32_t ID1, const std::string& TREEID,
                            int32_t DetailTreeID, const std::string& STR) = 0;
  virtual Variant FillDataNew(int32_t tableID, int32_t cols, const std::string& BTime,
                              const std::string& ETime, int32_t ID1, const std::string& TREEID,
                              int32_t DetailTreeID, const std::string& STR) = 0;
  virtual Variant FillDetailDataNew(int32_t tableID, int32_t cols, const std::string& BTime,
                                    const std::string& ETime, int32_t ID, int32_t ID1,
                                    const std::string& TREEID, int32_t DetailTreeID,
                                    const std::string& STR) = 0;
  // PackedGrid of three columns (period, sum, largest sum) of the chart procedure p_<id>_TB;
  // Monthtype 0 by day, 1 week, 2 month, 3 quarter, 4 year.
  virtual Variant FillTBData(int32_t tableID, const std::string& BTime, const std::string& ETime,
                             int32_t ID1, const std::string& TREEID, int32_t DetailTreeID,
                             int32_t type, int32_t Monthtype) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<ITreeQuery>()
            .Method("CreateTreeQuery", 1, &ITreeQuery::CreateTreeQuery)
            .Method("FillData", 2, &ITreeQuery::FillData)
            .Method("FillDetailData", 3, &ITreeQuery::FillDetailData)
            .Method("SaveData", 4, &ITreeQuery::SaveData)
            .Method("FillCreateGrid", 5, &ITreeQuery::FillCreateGrid)
            .Method("AlterTreeQuery", 6, &ITreeQuery::AlterTreeQuery)
            .Method("TreeShowCol", 7, &ITreeQuery::TreeShowCol)
            .Method("FillGridCPZC", 8, &ITreeQuery::FillGridCPZC)
            .Method("FillData1", 9, &ITreeQuery::FillData1)
            .Method("FillDataNew", 10, &ITreeQuery::FillDataNew)
            .Method("FillDetailDataNew", 11, &ITreeQuery::FillDetailDataNew)
            .Method("FillTBData", 12, &ITreeQuery::FillTBData)
            .Build();
    return table;
  }
};

}  // namespace koval
