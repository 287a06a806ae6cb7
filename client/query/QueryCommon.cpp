/*
 * Turns lookup answers from the server into plain lists and items, and holds the rights checks,
 * width saving and export that the query windows have in common. An answer of the wrong shape
 * gives an empty result rather than an error. Rights read by ReadFineRights are meant to be kept
 * by a window and passed to CheckRight before a guarded command. An export goes from AskExportPath
 * to ExportGrid, which leaves the writing to WriteExportFile and adds the message and the log
 * entry.
 */
#include "client/query/QueryCommon.h"

#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "client/query/LayoutFiles.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "platform/text/Gbk.h"
#include "platform/text/Trim.h"
#include "server/billcore/IShowTitle.h"

namespace koval::client::query {

// Starts from a fresh object, so a reload also drops what the operator had chosen. Each row adds
// one entry to every list, which keeps index k pointing at the same field in all of them.
void HeadFieldList::Load(const Variant& answer) {
  *this = HeadFieldList{};
  auto grid = PackedGrid::FromVariant(answer);
  if (!grid) return;
  for (int r = 0; r < grid->Rows(); ++r) {
    auto cell = [&](int c) { return grid->CellString(r, c); };
    auto number = [&](int c) { return text::LeadingInt(grid->Cell(r, c)); };
    ids.push_back(number(0));
    states.push_back(number(1));
    names.push_back(cell(2));
    kinds.push_back(cell(3));
    sourceTables.push_back(number(4));
    sourceFields.push_back(number(5));
    // An answer of seven columns or fewer has no data name; an empty text is added in its place so
    // that this list stays as long as the others.
    dataNames.push_back(grid->Columns() > 7 ? cell(7) : std::string());
    chosenIds.push_back(0);
    chosenDetail.push_back(0);
    texts.emplace_back();
  }
}

std::optional<HelpCodeItem> ReadHelpCode(const Variant& answer) {
  if (!answer.isString() || answer.str().empty()) return std::nullopt;
  const std::string& text = answer.str();
  HelpCodeItem item;
  const size_t first = text.find('\t');
  // "12\tSteel\t1" gives id 12, name "Steel" and detail 1. With no TAB `first` is npos, the whole
  // text is read as the id, and name and detail keep their defaults.
  item.id = text::LeadingInt(std::string_view(text).substr(0, first));
  if (first != std::string::npos) {
    const size_t second = text.find('\t', first + 1);
    item.name = text.substr(first + 1, second == std::string::npos ? second : second - first - 1);
    if (second != std::string::npos) item.detail = text::LeadingInt(text.substr(second + 1));
  }
  return item;
}

std::vector<std::pair<int32_t, std::string>> ReadComboRows(const Variant& answer) {
  std::vector<std::pair<int32_t, std::string>> rows;
  auto grid = PackedGrid::FromVariant(answer);
  // Both an id and a text column are needed, so a narrower grid counts as no rows.
  if (!grid || grid->Columns() < 2) return rows;
  for (int r = 0; r < grid->Rows(); ++r)
    rows.emplace_back(text::LeadingInt(grid->Cell(r, 0)), grid->CellString(r, 1));
  return rows;
}

bool CheckRight(const ClientSession& session, int32_t rightId) {
  // kRightUnread is -1 and not 0, so a right that could not be read isn't taken for a free one and
  // has to pass HoldsRight.
  if (rightId == 0 || session.HoldsRight(rightId)) return true;
  Prompt(std::string(kNoRight), ui::MessageIcon::Warning);
  return false;
}

FineRights ReadFineRights(int32_t tableId) {
  FineRights rights;
  const ServerAsk<IShowTitle> titles("Billcore.ShowTitle");
  if (!titles) return rights;
  auto read = [&](const char* name) {
    const std::optional<Variant> answer =
        titles([&](IShowTitle& t) { return t.SingleSmallPurview(tableId, name); });
    // A failed call and an answer that isn't an integer both end as kRightUnread, and each right
    // is read on its own, so one failure leaves the other two intact.
    return !answer || !answer->isInt() ? kRightUnread : answer->asInt();
  };
  rights.query = read("查询");
  rights.print = read("打印");
  rights.exportFile = read("导出");
  return rights;
}

bool SaveWidthFile(const std::string& path, const std::vector<int>& widths,
                   const std::string& failure) {
  if (WriteFile(path, WriteItems(widths))) return true;
  Prompt(failure, ui::MessageIcon::Error);
  return false;
}

std::string EditStateRefusal(int editState, std::string_view action) {
  const std::string tail = "只有保存后才能" + std::string(action) + "!";
  switch (editState) {
    case 1:
      return "您正在增加单据," + tail;
    case 3:
      return "您正在修改单据," + tail;
    case 2:
      return "您正在对物料组成进行改动," + tail;
    default:
      return {};
  }
}

bool WriteExportFile(const std::string& path, std::string_view title, std::string_view start,
                     std::string_view end, const GridRows& rows, int firstCol) {
  // Opening empties a file already at this path, so its former content is gone even if a later
  // write fails. Binary mode keeps the "\r\n" from being changed on Windows.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  auto put = [&](const std::string& line) { file << text::Utf8ToGbk(line + "\r\n"); };
  put(std::string(title));
  put(std::string(start) + "\t" + std::string(end) + "\t");
  // Testing the stream as well ends the loop at the first failed write instead of formatting the
  // remaining rows for nothing.
  for (int r = 0; r < rows.Rows() && file; ++r) {
    std::string line;
    // A cell goes out as it reads: the blanks a grid keeps beside the texts of every other line
    // (so that equal cells of neighbouring lines stay apart) are no part of it.
    for (int c = firstCol; c < rows.Cols(); ++c) {
      if (c > firstCol) line += '\t';
      line += text::Trim(rows.Text(r, c));
    }
    put(line);
  }
  // Closing flushes what is still buffered, so a full disk may show only now. The stream is
  // therefore tested after the close, and a partial file is removed.
  file.close();
  if (!file) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return false;
  }
  return true;
}

bool ExportGrid(ClientSession& session, const std::string& path, const std::string& title,
                std::string_view start, std::string_view end, const GridRows& rows, int firstCol,
                bool failureIsError) {
  // The operation log gets an entry only for an export that was written; a failure is told to the
  // operator and not logged.
  if (!WriteExportFile(path, title, start, end, rows, firstCol)) {
    Prompt("创建文件失败或文件正被使用!",
           failureIsError ? ui::MessageIcon::Error : ui::MessageIcon::Warning);
    return false;
  }
  Prompt("导出成功!", ui::MessageIcon::Information);
  session.WriteOperationLog("执行导出" + title + "操作");
  return true;
}

std::string AskExportPath(QWidget* parent) {
  const QString path =
      QFileDialog::getSaveFileName(parent, QStringLiteral("存放文件夹"), QStringLiteral("*.xls"),
                                   QStringLiteral("Text files(*.xls)"));
  if (path.isEmpty()) return {};
  QString chosen = path;
  if (!chosen.contains('.')) chosen += QStringLiteral(".xls");
  return chosen.toStdString();
}

}  // namespace koval::client::query
