#pragma once
// What the operation-log window CLogDlg computes and does, without widgets: the log lines of the
// last query (all, or those meeting the conditions of the condition dialog) as far as the list
// shows them, marking and deleting the lines shown, and the export and print of every line the
// conditions select, read a page at a time apart from the list. Every action checks its fine
// right of the log function first.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/admin/ExportFile.h"
#include "client/admin/LogPages.h"
#include "client/admin/SearchOptionModel.h"
#include "client/shell/ClientSession.h"

namespace koval::client {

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

// Told as a long run (an export, the reading of a print) goes on: the lines done of all it
// reads, and done of done once it has read them; answering false gives the run up.
using LogProgress = std::function<bool(int32_t done, int32_t all)>;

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
  // The lines an export or a print reads at a time.
  static constexpr int32_t kRunPageLines = 5000;
  // A run over more lines than this says their count and asks first.
  static constexpr int32_t kAskAbove = 2000;
  // The most lines a print or a preview takes (about a hundred A4 sheets): the printing engine
  // lays the whole job out at once.
  static constexpr int32_t kPrintAtMost = 5000;

  // Start-up: the ids of the fine rights.
  void OnInitDialog();
  // The list with the conditions as they are: its first page.
  void RunQuery();
  // The next page of the list; false when none came (the list is complete, or the call failed).
  bool FetchMore();
  // Every line of the list is in, or a call failed.
  bool Complete() const { return !pages_ || pages_->AtEnd(); }
  // 查询: every line.
  bool OnQuery();
  // 刷新: the last conditions again.
  bool OnRefresh();
  // Before the condition dialog (guarded like a query), and its conditions afterwards.
  bool MayQuery() const;
  void SetConditions(const LogSearchRecord& conditions);

  // The lines listed so far, as the grid shows them.
  const std::vector<Row>& Rows() const { return rows_; }
  void ToggleMark(int row);
  // 选择: marks every line listed, or clears them when every one is marked already. Lines
  // listed later (the next pages, a new list) come unmarked.
  bool OnMarkAll();
  // 删除 of the marked lines, after the question that says how many go (and how many recent
  // wrong passwords stay); true when lines were deleted. The list is then read again, the
  // deletion's own line in it.
  bool OnDelete();

  bool MayExport() const;
  // Every line the conditions select into `path`, a page at a time, after the question when
  // there are many; the list stays as it is. A run given up leaves the file as it was.
  bool Export(const std::string& path, const LogProgress& progress = {});

  // Printing (preview 0) and previewing through the printing engine, of every line the
  // conditions select, at most kPrintAtMost of them.
  bool OnPrint(int preview, const LogProgress& progress = {});
  bool OnPreview(const LogProgress& progress = {});
  // "<install>/Pelmarix/SysParameter/<set>/rizhi.sam".
  std::string PrintLayoutPath() const;

  int32_t Previewing = 0;
  int32_t QueryRight = 0;
  int32_t DeleteRight = 0;
  int32_t PrintRight = 0;
  int32_t ExportRight = 0;
  LogSearchRecord Conditions;

 private:
  // How many lines the conditions of the last query select now (none before the first query);
  // nothing when the count failed (the service has told why).
  std::optional<int32_t> SelectedCount() const;
  // The texts of every line the conditions select, numbered from 1, telling `progress`; nothing
  // when a call failed or the run was given up.
  std::optional<std::vector<std::vector<std::string>>> PrintedRows(
      int32_t count, const LogProgress& progress) const;
  bool PrintRows(const std::vector<std::vector<std::string>>& rows, int32_t previewFlag);

  ClientSession& session_;
  std::vector<Row> rows_;
  std::optional<LogPages> pages_;  // the list's, from its query on
};

// What 删除 of the marked rows would do: the lines it removes, and the wrong passwords of the last
// five minutes it keeps (the count of wrong answers still needs them). `databaseNow` is the
// database server's time, "YYYY-MM-DD HH:MM:SS", the clock those lines are stamped by; when it
// is empty (it could not be read) no line is taken for kept.
struct LogDeletionCount {
  int32_t deleted = 0;
  int32_t kept = 0;
};
LogDeletionCount CountLogDeletion(const std::vector<LogModel::Row>& rows,
                                  const std::string& databaseNow);

}  // namespace koval::client
