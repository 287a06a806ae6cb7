#pragma once
// The operation log of an account set, TA_Log ("Rightsdesk.Loc"): the client's log writer adds
// lines, the log viewer lists, counts and deletes them.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class ILoc {
 public:
  static constexpr std::string_view kIid = "ILoc";
  virtual ~ILoc() = default;

  // PackedGrid of one column: every workstation name of the log.
  virtual Variant AddToComputerCombo(int32_t HostID) = 0;
  // PackedGrid operator id, operator name of the log's operators; the lines of operators without
  // an operator row (the super user among them) fold into one row with no id and "无名氏".
  virtual Variant AddToOperatorCombo(int32_t HostID) = 0;
  // Adds one line stamped with this workstation's time, naming the operator and computer of this
  // workstation's login (OperatorID and ComputerName are not read). No answer.
  virtual Variant AddToLog(int32_t HostID, int32_t OperatorID, const std::string& Operate,
                           const std::string& ComputerName, int32_t Flag) = 0;
  // Deletes one line. No answer.
  virtual Variant DeleteLog(int32_t HostID, int32_t LogID) = 0;
  // Warns on the workstation when the log holds more than 5000 lines. No answer.
  virtual Variant IsDataTooMuch(int32_t HostID) = 0;
  // Deletes the lines whose ids strID lists, each followed by ",". No answer.
  virtual Variant NewDelRecord(int32_t HostID, const std::string& strID) = 0;
  // PackedGrid l_ID, operator name, l_Operate, l_Date, l_ComputerName, l_EmployeeID of the lines
  // that meet the conditions of the LogQueryRecord in para, newest first.
  virtual Variant SearchInfo(int32_t HostID, const Variant& para) = 0;
  // One page of SearchInfo's lines: at most Lines of them (every one when 0) after the line the
  // place After names (from the newest when empty), each with its place as a seventh column.
  virtual Variant SearchPage(int32_t HostID, const Variant& para, const std::string& After,
                             int32_t Lines) = 0;
  // Integer: how many lines meet the conditions, as SearchInfo would list them.
  virtual Variant SearchCount(int32_t HostID, const Variant& para) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<ILoc>()
            .Method("AddToComputerCombo", 1, &ILoc::AddToComputerCombo)
            .Method("AddToOperatorCombo", 2, &ILoc::AddToOperatorCombo)
            .Method("AddToLog", 3, &ILoc::AddToLog)
            .Method("DeleteLog", 4, &ILoc::DeleteLog)
            .Method("IsDataTooMuch", 5, &ILoc::IsDataTooMuch)
            .Method("NewDelRecord", 6, &ILoc::NewDelRecord)
            .Method("SearchInfo", 7, &ILoc::SearchInfo)
            .Method("SearchPage", 8, &ILoc::SearchPage)
            .Method("SearchCount", 9, &ILoc::SearchCount)
            .Build();
    return table;
  }
};

}  // namespace koval
