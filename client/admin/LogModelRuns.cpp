// The log window's long runs: the export and the print of every line the conditions of the last
// query select. They read the lines a page at a time through pages of their own, so the list
// keeps what it shows and can still be scrolled on, and hold no more than a page (a print no more
// than the lines it prints). A run over many lines says their count and asks first, tells its
// progress and can be given up.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "client/admin/FineRight.h"
#include "client/admin/LogModel.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/WaitingProgram.h"
#include "platform/com/CreateObject.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

const char kCannotWrite[] = "创建文件失败或文件正被使用!";

// Whether the operator goes on with a run over `count` lines (`doing`: "导出", "打印",
// "预览"); a short run is not asked about.
bool AgreesToRun(int32_t count, const std::string& doing) {
  if (count <= LogModel::kAskAbove) return true;
  return Prompt("将" + doing + "符合条件的 " + std::to_string(count) + " 条日志,是否继续?",
                MessageIcon::Question, ui::MessageButtons::OkCancel) == ui::MessageResult::Ok;
}

bool Told(const LogProgress& progress, int32_t done, int32_t all) {
  return !progress || progress(done, std::max(done, all));
}

int32_t Printed(const std::vector<std::vector<std::string>>& rows) {
  return static_cast<int32_t>(rows.size());
}

}  // namespace

std::optional<int32_t> LogModel::SelectedCount() const {
  // Before the first query the list holds nothing, as the window shows.
  if (!pages_) return 0;
  return LogPages(Conditions).Count();
}

bool LogModel::MayExport() const {
  return CheckFineRight(session_, ExportRight);
}

bool LogModel::Export(const std::string& path, const LogProgress& progress) {
  const std::optional<int32_t> count = SelectedCount();
  if (!count || !AgreesToRun(*count, "导出")) return false;
  ExportStream file(path);
  if (!file.Opened()) {
    Prompt(kCannotWrite, MessageIcon::Error);
    return false;
  }
  const std::vector<std::string>& h = Headings();
  file.Line({"操作日志"});
  file.Line({h[1], h[2], h[3], h[4]});
  int32_t done = 0;
  if (!Told(progress, done, *count)) return false;
  for (LogPages pages(Conditions); *count > 0 && !pages.AtEnd();) {
    const std::optional<std::vector<LogLine>> page = pages.Next(kRunPageLines);
    // The service has told why; the file stays as it was.
    if (!page) return false;
    for (const LogLine& l : *page) file.Line({l.operatorName, l.operate, l.date, l.computerName});
    done += static_cast<int32_t>(page->size());
    if (!Told(progress, done, *count)) return false;
  }
  Told(progress, done, done);
  if (!file.Finish()) {
    Prompt(kCannotWrite, MessageIcon::Error);
    return false;
  }
  Prompt("导出成功!", MessageIcon::Information);
  return true;
}

bool LogModel::OnPreview(const LogProgress& progress) {
  if (auto refusal = EditStateRefusal(session_.EditState(), true)) {
    Prompt(*refusal, MessageIcon::Warning);
    return false;
  }
  Previewing = 1;
  if (!CheckFineRight(session_, PrintRight)) {
    Previewing = 0;
    return false;
  }
  return OnPrint(1, progress);
}

bool LogModel::OnPrint(int preview, const LogProgress& progress) {
  if (auto refusal = EditStateRefusal(session_.EditState(), false)) {
    Prompt(*refusal, MessageIcon::Warning);
    return false;
  }
  const int32_t previewFlag = Previewing == 1 ? preview : 0;
  Previewing = 0;
  if (!CheckFineRight(session_, PrintRight)) return false;
  const std::optional<int32_t> count = SelectedCount();
  if (!count) return false;
  if (*count > kPrintAtMost) {
    Prompt("符合条件的日志有 " + std::to_string(*count) + " 条,打印和预览最多 " +
               std::to_string(kPrintAtMost) + " 条(约100页)。\n请用条件缩小范围,或者导出后再打印!",
           MessageIcon::Warning);
    return false;
  }
  if (*count > 0 && !AgreesToRun(*count, previewFlag ? "预览" : "打印")) return false;
  const std::optional<std::vector<std::vector<std::string>>> rows = PrintedRows(*count, progress);
  if (!rows) return false;
  if (rows->empty()) {
    Prompt("没有打印数据!", MessageIcon::Warning);
    return false;
  }
  return PrintRows(*rows, previewFlag);
}

std::optional<std::vector<std::vector<std::string>>> LogModel::PrintedRows(
    int32_t count, const LogProgress& progress) const {
  std::vector<std::vector<std::string>> rows;
  if (count == 0) return rows;
  if (!Told(progress, 0, count)) return std::nullopt;
  // Lines written since the count come too, up to the most a print takes.
  for (LogPages pages(Conditions); !pages.AtEnd() && Printed(rows) < kPrintAtMost;) {
    const std::optional<std::vector<LogLine>> page =
        pages.Next(std::min(kRunPageLines, kPrintAtMost - Printed(rows)));
    if (!page) return std::nullopt;
    for (const LogLine& l : *page)
      rows.push_back(
          {std::to_string(rows.size() + 1), l.operatorName, l.operate, l.date, l.computerName});
    if (!Told(progress, Printed(rows), count)) return std::nullopt;
  }
  Told(progress, Printed(rows), Printed(rows));
  return rows;
}

bool LogModel::PrintRows(const std::vector<std::vector<std::string>>& rows, int32_t previewFlag) {
  WaitingProgram waiting("装载数据");
  // Pressroom finds its page setups beside an empty layout file of the log's own.
  const std::string layout = PrintLayoutPath();
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(layout).parent_path(), ignored);
  if (!std::ofstream(layout, std::ios::trunc)) {
    waiting.End();
    Prompt(layout + "\nopen file failed.", MessageIcon::Warning);
    return false;
  }
  const std::vector<std::string> headings(Headings().begin(), Headings().begin() + 5);
  const LogPrintTexts texts = LogPrintTextsOf(headings, rows);
  com::ObjectPtr show = com::CreateObject("Pressroom.Show");
  waiting.End();
  if (!show) {
    Prompt("创建中间层组件失败", MessageIcon::Error);
    return false;
  }
  const int32_t ztId = session_.ZtId();
  try {
    show->Dispatch().Invoke(
        *show, "Print",
        {Variant::Text(layout + " -1"), Variant::Text("操作日志"), Variant::Text(texts.heads),
         Variant::Text(texts.body), Variant::Text(texts.widths), Variant::Text(""),
         Variant::Text(""), Variant::Text(""), Variant::Int(previewFlag), Variant::Int(ztId),
         Variant::Text(""), Variant::Text(""), Variant::Text(""), Variant::Text("")});
  } catch (const com::DispatchError&) {
    // A printing engine that offers no such call cannot print the log.
    Prompt("创建中间层组件失败", MessageIcon::Error);
    return false;
  }
  return true;
}

}  // namespace koval::client
