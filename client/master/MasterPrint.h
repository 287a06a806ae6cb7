#pragma once
// Print, preview and export of a master-data window's grid. A print goes to Pressroom as one
// IShow::Print call with fourteen arguments: the layout path and print mode, the title, the grid's
// heads and rows, the column kinds; the export writes the grid as tab-separated GBK text that
// spreadsheets open as ".xls".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/shell/ClientSession.h"
#include "platform/com/Variant.h"

namespace koval::client::master {

class GridCells;

// The fourteen arguments of IShow::Print, in order.
struct PrintRequest {
  std::string settingsPath;  // layout path, " -" mode, " -1"
  std::string title;
  std::string heads;  // each followed by TAB
  std::string rows;   // cells each followed by TAB, each row closed by "\t;"
  std::string kinds;  // column alignments joined by ","
  std::string topNote, bottomNote, unused;
  int32_t preview = 0;
  int32_t ztId = 0;
  std::string groups, doubleColumns, labels, values;

  std::vector<Variant> Arguments() const;
};

// "%s/Pelmarix/SysParameter/%d/%d.sam", or "%d_detail.sam" for the product window's details.
std::string LayoutPath(const std::string& installFolder, int32_t ztId, int32_t tableId,
                       bool detail = false);
std::string LayoutFolder(const std::string& installFolder, int32_t ztId);

// Texts of grid row 0, columns 1 to the last, each followed by TAB.
std::string PrintHeads(const GridCells& grid);
// Every row from 1 on: columns 1 to the last, each followed by TAB; the row closed by "\t;".
std::string PrintRows(const GridCells& grid);
// "4" for the number column, then the fields' alignments, joined by ",".
std::string PrintKinds(const std::vector<int32_t>& fieldAligns);

// The export file's text (UTF-8; written as GBK): the title, then every grid row from row 0,
// columns 1 to the last joined by TAB, each line ended by CR LF.
std::string ExportText(const std::string& title, const GridCells& grid);

// Refused while a bill or a composition is being edited elsewhere in the session, with the
// reason for a print or for a preview.
bool PrintAllowedNow(const ClientSession& session, bool preview);

// The preview flag and the checks of every master-data window's print and preview commands
// before the print itself: a bill or composition being edited elsewhere, the print right. The
// preview runs the print with 1; only then is the print a preview.
class PrintCommands {
 public:
  // The print's checks: nullopt when it ends here (the operator has been told why), else
  // whether it is a preview. The flag is down again afterwards on every path.
  std::optional<bool> Print(const ClientSession& session, int preview, int32_t printRight);
  // The preview's checks: true when the print is to run with 1.
  bool Preview(const ClientSession& session, int32_t printRight);

 private:
  int preview_ = 0;
};

// What one print of a window sends.
struct PrintJob {
  std::string layoutPath;
  std::string title;
  std::vector<int32_t> fieldAligns;
  int32_t mode = 1;  // 2: the last body row is a totals row
  bool preview = false;
  std::string pressroomFailure = "创建中间层组件失败";
};

// Whether Pressroom's print object can be created on this workstation. Until it can, the print
// and preview commands are disabled: they tell the operator and do nothing else.
bool PressroomAvailable();

// The print from the rows check on: the waiting program, the empty layout file, Pressroom's
// print window, the log line (in the session's log, the layout under its install folder and
// account set). False when it ended before Pressroom was called; when Pressroom cannot be
// created it ends at once, with the job's creation failure.
bool PrintGrid(ClientSession& session, const GridCells& grid, const PrintJob& job);

enum class ExportOrder { LogThenTell, TellThenLog };

// The export into the file the operator chose: the file, the log line and "导出成功!". A file
// that cannot be created or written is "创建文件失败或文件正被使用!". False when nothing was
// written.
bool ExportGridTo(ClientSession& session, const std::string& path, const GridCells& grid,
                  const std::string& title, ExportOrder order);

}  // namespace koval::client::master
