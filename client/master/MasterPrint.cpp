/*
 * Builds the texts that a print or export of a grid sends out, decides whether a print may run,
 * and carries it out. PrintCommands comes first, its Preview raising a flag that the following
 * Print consumes; PrintGrid then checks the workstation and the grid, empties the layout file,
 * fills a PrintRequest and hands its arguments to Pressroom. ExportGridTo takes a separate path
 * into a GBK text file. A job that gets through on either path is entered in the session's
 * operation log.
 */
#include "client/master/MasterPrint.h"

#include <filesystem>
#include <fstream>

#include "client/master/GridCells.h"
#include "client/master/MasterRights.h"
#include "client/master/MasterText.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/WaitingProgram.h"
#include "platform/com/CreateObject.h"
#include "platform/text/Gbk.h"

namespace koval::client::master {
namespace {

// Pressroom derives its page-setup files from the layout path; the file itself stays empty.
bool MakeEmptyLayoutFile(const std::string& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  return static_cast<bool>(file);
}

}  // namespace

std::vector<Variant> PrintRequest::Arguments() const {
  return {Variant::Text(settingsPath), Variant::Text(title),  Variant::Text(heads),
          Variant::Text(rows),         Variant::Text(kinds),  Variant::Text(topNote),
          Variant::Text(bottomNote),   Variant::Text(unused), Variant::Int(preview),
          Variant::Int(ztId),          Variant::Text(groups), Variant::Text(doubleColumns),
          Variant::Text(labels),       Variant::Text(values)};
}

std::string LayoutFolder(const std::string& installFolder, int32_t ztId) {
  return installFolder + "/Pelmarix/SysParameter/" + std::to_string(ztId);
}

std::string LayoutPath(const std::string& installFolder, int32_t ztId, int32_t tableId,
                       bool detail) {
  // With ztId 3, tableId 12 and detail set, the path ends in "SysParameter/3/12_detail.sam".
  return LayoutFolder(installFolder, ztId) + "/" + std::to_string(tableId) +
         (detail ? "_detail.sam" : ".sam");
}

std::string PrintHeads(const GridCells& grid) {
  std::string heads;
  for (int c = 1; c < grid.Cols(); ++c) heads += grid.Text(0, c) + "\t";
  return heads;
}

std::string PrintRows(const GridCells& grid) {
  std::string rows;
  for (int r = 1; r < grid.Rows(); ++r) {
    for (int c = 1; c < grid.Cols(); ++c) rows += grid.Text(r, c) + "\t";
    // Cells a and b become a, TAB, b, TAB, TAB, ";", because the last cell's own TAB precedes the
    // closing one.
    rows += "\t;";
  }
  return rows;
}

std::string PrintKinds(const std::vector<int32_t>& fieldAligns) {
  // Alignments 0 and 2 give "4,0,2"; an empty list gives "4" alone.
  std::string kinds = "4";
  for (int32_t align : fieldAligns) kinds += "," + std::to_string(align);
  return kinds;
}

std::string ExportText(const std::string& title, const GridCells& grid) {
  std::string text = title + "\r\n";
  for (int r = 0; r < grid.Rows(); ++r) {
    for (int c = 1; c < grid.Cols(); ++c) text += (c > 1 ? "\t" : "") + grid.Text(r, c);
    text += "\r\n";
  }
  return text;
}

bool PrintAllowedNow(const ClientSession& session, bool preview) {
  const char* action = preview ? "预览!" : "打印!";
  std::string refusal;
  // States 1, 2 and 3 refuse with their own reason; any other value lets the command go on without
  // a message.
  switch (session.EditState()) {
    case 1:
      refusal = "您正在增加单据,只有保存后才能";
      break;
    case 3:
      refusal = "您正在修改单据,只有保存后才能";
      break;
    case 2:
      refusal = "您正在对物料组成进行改动,只有保存后才能";
      break;
    default:
      return true;
  }
  Prompt(refusal + action, ui::MessageIcon::Warning);
  return false;
}

std::optional<bool> PrintCommands::Print(const ClientSession& session, int preview,
                                         int32_t printRight) {
  if (!PrintAllowedNow(session, false)) return std::nullopt;
  // Both conditions are needed: a Print called with 0 is an ordinary print even when Preview has
  // left the flag up.
  const bool asPreview = preview_ == 1 && preview != 0;
  // Cleared before the right is tested, so a refusal there does not turn a later print into a
  // preview.
  preview_ = 0;
  if (!RequireRight(session, printRight)) return std::nullopt;
  return asPreview;
}

bool PrintCommands::Preview(const ClientSession& session, int32_t printRight) {
  if (!PrintAllowedNow(session, true)) return false;
  // On success the flag stays up for the Print that follows; a refused right takes it down again.
  preview_ = 1;
  if (RequireRight(session, printRight)) return true;
  preview_ = 0;
  return false;
}

bool PressroomAvailable() {
  return com::CreateObject("Pressroom.Show") != nullptr;
}

bool PrintGrid(ClientSession& session, const GridCells& grid, const PrintJob& job) {
  if (!PressroomAvailable()) {
    Prompt(job.pressroomFailure, ui::MessageIcon::Error);
    return false;
  }
  // Row 0 holds the heads, so fewer than two rows means there is no body row to print.
  if (grid.Rows() < 2) {
    Prompt("没有打印数据!", ui::MessageIcon::Warning);
    return false;
  }
  WaitingProgram waiting("装载数据");
  std::error_code ignored;
  // A folder that cannot be made is not reported here; opening the layout file below then fails
  // and tells the operator.
  std::filesystem::create_directories(LayoutFolder(session.SoftPath(), session.ZtId()), ignored);
  if (!MakeEmptyLayoutFile(job.layoutPath)) {
    waiting.End();
    Prompt(job.layoutPath + "\nopen file failed.", ui::MessageIcon::Warning);
    return false;
  }
  // PressroomAvailable did not keep the object it made, so creation is tried again and can still
  // fail.
  com::ObjectPtr show = com::CreateObject("Pressroom.Show");
  if (!show) {
    waiting.End();
    Prompt(job.pressroomFailure, ui::MessageIcon::Error);
    return false;
  }
  PrintRequest request;
  // With mode 2, "x.sam" becomes "x.sam -2 -1".
  request.settingsPath = job.layoutPath + " -" + std::to_string(job.mode) + " -1";
  request.title = job.title;
  request.kinds = PrintKinds(job.fieldAligns);
  request.heads = PrintHeads(grid);
  request.rows = PrintRows(grid);
  request.preview = job.preview ? 1 : 0;
  request.ztId = session.ZtId();
  waiting.End();
  try {
    show->Dispatch().Invoke(*show, "Print", request.Arguments());
  } catch (const std::exception&) {
    // What Pressroom does with the job is its own; the window goes on as after any print.
  }
  show.reset();
  session.WriteOperationLog(Fill(job.preview ? "执行预览%s操作" : "执行打印%s操作", job.title));
  return true;
}

bool ExportGridTo(ClientSession& session, const std::string& path, const GridCells& grid,
                  const std::string& title, ExportOrder order) {
  {
    // Binary mode keeps the CR LF line ends exactly as ExportText wrote them.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) {
      const std::string bytes = text::Utf8ToGbk(ExportText(title, grid));
      file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      file.close();
    }
    // Catches a failed open as well as a failed write or close, since each leaves the stream in a
    // failed state.
    if (!file) {
      Prompt("创建文件失败或文件正被使用!", ui::MessageIcon::Error);
      return false;
    }
  }
  const std::string line = Fill("执行导出%s操作", title);
  if (order == ExportOrder::LogThenTell) session.WriteOperationLog(line);
  Prompt("导出成功!", ui::MessageIcon::Information);
  if (order == ExportOrder::TellThenLog) session.WriteOperationLog(line);
  return true;
}

}  // namespace koval::client::master
