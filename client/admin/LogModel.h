#pragma once
// What the operation-log window CLogDlg computes and does, without widgets: the log lines of the
// last query (all, or those meeting the conditions of the condition dialog), marking and
// deleting lines, the export, and the texts handed to the printer. Every action checks its fine
// right of the log function first.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/admin/ExportFile.h"
#include "client/admin/SearchOptionModel.h"
#include "client/shell/ClientSession.h"
#include "common/PackedGrid.h"

namespace koval::client {

// One log line: its id and the texts of the operator, the action, the time and the workstation.
struct LogLine {
  int32_t id = 0;
  std::string operatorName;
  std::string operate;
  std::string date;
  std::string computerName;
};

// The rows of ILoc::SearchPage's (or SearchInfo's) answer (l_ID, operator name, l_Operate, l_Date,
// l_ComputerName, operator id); the super user (operator 0) shows as "超级用户".
std::vector<LogLine> LogLinesOf(const PackedGrid& answer);

// The ids of the lines to delete, each followed by ",".
std::string LogDeleteIds(const std::vector<int32_t>& ids);

// What IShow::Print gets for the log: the headings and the rows of columns 0 to 4 (序号 to
// 站点名称), each cell followed by TAB and each row closed by "\t;", and six widths of 4.
struct LogPrintTexts {
  std::string heads;
  std::string body;
  std::string widths;
};
LogPrintTexts LogPrintTextsOf(const std::vector<std::string>& headings,
                              const std::vector<std::vector<std::string>>& rows);

// The message that refuses printing (or previewing) while another window edits; nullopt when
// nothing is being edited.
std::optional<std::string> EditStateRefusal(int32_t editState, bool preview);

class LogModel {
 public:
  explicit LogModel(ClientSession& session) : session_(session) {}

  // 序号, 操作员, 执行内容, 执行时间, 站点名称, 选择.
  static const std::vector<std::string>& Headings();

  struct Row {
    LogLine line;
    bool marked = false;
  };

  // The lines a page brings: the first screen and more as the grid is scrolled.
  static constexpr int32_t kPageLines = 200;

  // Start-up: the ids of the fine rights.
  void OnInitDialog();
  // The list with the conditions as they are: its first page.
  void RunQuery();
  // The next page of the list; false when none came (the list is complete, or the call failed).
  bool FetchMore();
  // Every line of the list that is still to come.
  void FetchAll();
  // Every line of the list is in, or a call failed.
  bool Complete() const { return complete_; }
  // 查询: every line.
  bool OnQuery();
  // 刷新: the last conditions again.
  bool OnRefresh();
  // Before the condition dialog (guarded like a query), and its conditions afterwards.
  bool MayQuery() const;
  void SetConditions(const LogSearchRecord& conditions);

  const std::vector<Row>& Rows() const { return rows_; }
  void ToggleMark(int row);
  // 选择: marks every line listed, then at the next use clears every one.
  bool OnMarkAll();
  // 删除 of the marked lines, after the question; true when lines were deleted.
  bool OnDelete();

  bool MayExport() const;
  // The title "操作日志", the headings and the lines, without number and mark (Export and
  // printing read the whole list first).
  ExportRowTexts ExportTexts() const;
  bool Export(const std::string& path);

  // Printing (preview 0) and previewing through the printing engine.
  bool OnPrint(int preview);
  bool OnPreview();
  // "<install>/Pelmarix/SysParameter/<set>/rizhi.sam".
  std::string PrintLayoutPath() const;

  int32_t Previewing = 0;
  int32_t QueryRight = 0;
  int32_t DeleteRight = 0;
  int32_t PrintRight = 0;
  int32_t ExportRight = 0;
  bool AllMarked = false;
  LogSearchRecord Conditions;

 private:
  // Asks for `lines` lines (every one left when 0) after the last one listed.
  bool FetchPage(int32_t lines);

  ClientSession& session_;
  std::vector<Row> rows_;
  std::string after_;  // the place of the last line listed
  bool complete_ = true;
};

}  // namespace koval::client
